#pragma once

namespace bt {

class Runtime;

// Provides the Screen (1920x1080 until the device or runner sets it) and routes
// pointers to widgets at the Pointer phase. Installs input first if needed.
void InstallUi(Runtime& rt);

// Canvas, Widget, Label, Button, Slider, Image, RawImage and ScreenPicture, with
// the fields scene files may set.
void RegisterUiComponents();

}  // namespace bt
