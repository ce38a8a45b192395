#pragma once

#include <future>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "devices/desktop/Font.h"
#include "devices/desktop/Gl.h"
#include "engine/render/Pictures.h"
#include "engine/ui/UiDrawList.h"

namespace bt {

class Log;

// Draws the widgets over the 3D view: panels, pictures (drawn procedurally by
// name, see Pictures.h) and texts, in list order, batched by texture so a HUD is
// a handful of draws.
class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(Log& log, std::string* error);
  void Draw(const std::vector<UiDrawItem>& items, int width, int height, GlStats& stats);

  FontLibrary& Fonts() { return fonts_; }
  // Draws every named picture on a thread of its own (started before the window
  // and its GL driver, which take longest): a widget naming one that is ready
  // gets it sent to the GPU; one not ready yet is drawn then, as without this.
  void DrawPicturesAhead();

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
  };
  struct Texture {
    GLuint id = 0;
    bool hasWhiteTexel = false;
    float whiteU = 0, whiteV = 0;
  };

  const Texture& PictureTexture(const std::string& name);
  const Texture& FontTexture(const BakedFont& font);
  void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            const Color& c);
  void Flush(GlStats& stats);

  Log* log_ = nullptr;
  bool ready_ = false;
  GLuint program_ = 0, vao_ = 0, buffer_ = 0;
  FontLibrary fonts_;
  Texture white_;
  std::unordered_map<std::string, Texture> pictures_;
  std::future<std::vector<std::pair<std::string, Picture>>> ahead_;
  std::unordered_map<std::string, Picture> drawnAhead_;
  std::unordered_map<int, Texture> fontTextures_;
  std::unordered_set<std::string> warned_;
  std::vector<Vertex> vertices_;
  std::vector<GlyphQuad> glyphs_;
  GLuint batchTexture_ = 0;
  const Texture* current_ = nullptr;
  int width_ = 1, height_ = 1;
};

}  // namespace bt
