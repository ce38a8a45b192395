#pragma once

namespace bt {

class Runtime;

// Installs the engine modules that take part in every frame (sound, physics...).
void InstallEngineModules(Runtime& rt);

// Every component class a scene file may name: the engine's and the game's.
void RegisterAllComponents();

}  // namespace bt
