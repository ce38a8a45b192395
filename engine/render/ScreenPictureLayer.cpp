/*
 * Answers whether screen pictures are drawn: no only when a main camera exists and its layer is
 * disabled.
 */
#include "engine/render/ScreenPictureLayer.h"

#include "engine/render/Camera.h"

namespace bt {

bool ScreenPictureLayer::PicturesShown(Scene& scene) {
  Camera* main = Camera::Main(scene);
  if (!main) return true;
  ScreenPictureLayer* layer = main->GetObject().GetComponent<ScreenPictureLayer>();
  return !layer || layer->Enabled();
}

}  // namespace bt
