#pragma once

// HelicopterControls.cpp still includes this name; the helper lives in the engine.
#include "engine/core/SceneErrors.h"
