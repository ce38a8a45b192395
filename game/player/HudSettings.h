#pragma once

namespace bt {

class GUIControls;

// The HUD's settings and interruptions: the pause menu, the graphics panel, the
// camera sensitivity and distance, the watch-video prompt and the full-screen
// adverts. Owned by the HUD, whose widgets it works.
class HudSettings {
 public:
  // The scene start: the stored graphics level and camera sensitivity, and the
  // first advert's countdown.
  void OnSceneStart(GUIControls& hud);

  // --- button handlers ---
  void OnPauseButtonClick(GUIControls& hud);
  void OnPauseResumeClick(GUIControls& hud);
  void OnPauseGraphicsClick(GUIControls& hud);
  void OnPauseRestartClick(GUIControls& hud);
  void OnPauseMainMenuClick(GUIControls& hud);
  void OnGraphics1Click(GUIControls& hud);
  void OnGraphics2Click(GUIControls& hud);
  void OnGraphics3Click(GUIControls& hud);
  void OnGraphicsXClick(GUIControls& hud);
  void OnSliderClick(GUIControls& hud);
  void OnChangeCamClick(GUIControls& hud);
  void OnWatchVideoYesClick(GUIControls& hud);
  void OnWatchVideoNoClick(GUIControls& hud);

  // --- per-frame steps, in the HUD's order ---
  void UpdateAdTimer(GUIControls& hud);
  void UpdateGraphicsChange(GUIControls& hud);
  void UpdateWatchVideo(GUIControls& hud);

  // Marks the stored quality level's button as selected.
  void GraphicsClicked(GUIControls& hud);
  // A full-screen advert, or another try at the advertising service in 50 seconds.
  void ShowAd(GUIControls& hud);

 private:
  void ChooseGraphics(GUIControls& hud, int level);

  bool SetGraphics = false;  // a quality-level change is in progress
  float LoadingTimer = 0;    // seconds of fixed steps the loading indicator still shows
  int GraphicsInt = 0;       // the quality level chosen
  // The chosen level was handed to the engine once; the change closes at the next
  // look even if the engine kept another level (it may refuse or clamp it).
  bool graphicsApplied_ = false;
};

}  // namespace bt
