/*
 * Makes the render components known to the engine: component types are registered with the fields
 * a scene file may set, and name catalogs supply the test and the list of valid names for fields
 * that hold a name. The catalogs ask through callbacks, so a material answer follows what the
 * library holds at the moment of the question. Apart from that, the pixel size the cameras draw at
 * is stored as a service of the runtime.
 */
#include "engine/render/RenderModule.h"

#include <memory>

#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Pictures.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/ScreenPictureLayer.h"

namespace bt {

namespace {

// The two callbacks of a catalog must agree: a name the first one rejects is answered with
// suggestions picked from the second one's list.
void DefineRenderCatalogs() {
  auto& catalogs = NameCatalogs::Instance();
  // Index 0 is a real material, so only a negative result of Find means an unknown name.
  catalogs.Define(catalog::kMaterial,
                  {"material", [](std::string_view name) { return Materials::Find(name) >= 0; },
                   [] {
                     std::vector<std::string> names;
                     for (int i = 0; i < Materials::Count(); ++i) {
                       names.push_back(Materials::At(i).name);
                     }
                     return names;
                   }});
  catalogs.Define(catalog::kPicture,
                  {"picture", [](std::string_view name) { return IsPictureName(name); },
                   [] { return PictureNames(); }});
  // ParticleKind::Count serves both as the parser's answer for an unknown name and as the end of
  // the loop, so it must stay last and the kinds before it must run from 0 without gaps.
  catalogs.Define(
      catalog::kParticleKind,
      {"particle kind",
       [](std::string_view name) { return ParseParticleKind(name) != ParticleKind::Count; },
       [] {
         std::vector<std::string> names;
         for (int i = 0; i < static_cast<int>(ParticleKind::Count); ++i) {
           names.push_back(ParticleKindName(static_cast<ParticleKind>(i)));
         }
         return names;
       }});
}

}  // namespace

void RegisterRenderComponents() {
  DefineRenderCatalogs();
  auto& registry = ComponentRegistry::Instance();
  registry.Register<Camera>({
      Field("fieldOfView", &Camera::fieldOfView),
      Field("nearClip", &Camera::nearClip),
      Field("farClip", &Camera::farClip),
      Field("orthographic", &Camera::orthographic),
      Field("orthographicSize", &Camera::orthographicSize),
      Field("cullingMask", &Camera::cullingMask),
      Field("cullingLayers", &Camera::cullingLayers),
      Field("depth", &Camera::depth),
      Field("clearColor", &Camera::clearColor),
      Field("backgroundColor", &Camera::backgroundColor),
      Field("fogStart", &Camera::fogStart),
      Field("fogEnd", &Camera::fogEnd),
  });
  registry.Register<MeshRenderer>({
      Field("mesh", &MeshRenderer::mesh),
      Field("material", &MeshRenderer::material).Names(catalog::kMaterial),
      Field("center", &MeshRenderer::center),
      Field("size", &MeshRenderer::size),
      Field("castShadows", &MeshRenderer::castShadows),
  });
  // Defines marks the name as one this component adds to the catalog, so a MeshRenderer in the
  // same scene file can use it before the library holds such a material.
  registry.Register<MaterialDefinition>({
      Field("name", &MaterialDefinition::name).Defines(catalog::kMaterial),
      Field("color", &MaterialDefinition::color),
      Field("emissive", &MaterialDefinition::emissive),
      Field("pattern", &MaterialDefinition::pattern),
      Field("patternScale", &MaterialDefinition::patternScale),
      Field("patternColor", &MaterialDefinition::patternColor),
      Field("unlit", &MaterialDefinition::unlit),
  });
  registry.Register<ParticleEmitter>({
      Field("emit", &ParticleEmitter::emit),
      Field("kind", &ParticleEmitter::kind).Names(catalog::kParticleKind),
      Field("rate", &ParticleEmitter::rate),
      Field("burst", &ParticleEmitter::burst),
      Field("size", &ParticleEmitter::size),
      Field("lifetime", &ParticleEmitter::lifetime),
      Field("speed", &ParticleEmitter::speed),
      Field("color", &ParticleEmitter::color),
      Field("ellipsoid", &ParticleEmitter::ellipsoid),
  });
  registry.Register<Light>({
      Field("color", &Light::color),
      Field("intensity", &Light::intensity),
      Field("ambient", &Light::ambient),
      Field("shadows", &Light::shadows),
  });
  registry.Register<ScreenPictureLayer>();
}

// A surface that is already provided is kept and only given the new size, so pointers to it stay
// valid and a second call works as a resize.
void InstallRender(Runtime& rt, int width, int height) {
  RenderSurface* surface = rt.FindService<RenderSurface>();
  if (!surface) surface = &rt.Provide(std::make_unique<RenderSurface>());
  surface->width = width;
  surface->height = height;
}

}  // namespace bt
