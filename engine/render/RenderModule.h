#pragma once

namespace bt {

class Runtime;

// Registers Camera, MeshRenderer, Material, ParticleEmitter, Light and
// ScreenPictureLayer with their fields for scene files.
void RegisterRenderComponents();

// Provides the RenderSurface (the cameras' pixel size) at the given size.
void InstallRender(Runtime& rt, int width = 1920, int height = 1080);

}  // namespace bt
