/*
 * Runs one advert at a time as a small state machine driven by Update. Initialize starts the
 * countdown to readiness, Show puts an advert up when IsReady agrees, and Close takes it down
 * after the video ends, a press on its button or Back. Results are queued and handed out by a
 * later Update, so callbacks never run inside Show or Close. Drawing and hit testing share
 * ButtonRect and the size given to SetScreenSize.
 */
#include "devices/desktop/LocalAds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace bt {

namespace {

bool KnownPlacement(const std::string& placement) {
  return placement.empty() || placement == kRewardedVideoPlacement;
}

UiDrawItem Panel(Rect r, Color c, std::string texture = {}) {
  UiDrawItem item;
  // Naming a texture is what turns the item from a plain panel into a picture.
  item.kind = texture.empty() ? UiDrawItem::Kind::Panel : UiDrawItem::Kind::Picture;
  item.rect = r;
  item.color = c;
  item.texture = std::move(texture);
  return item;
}

UiDrawItem Text(Rect r, std::string text, float size, Color c, HAlign h = HAlign::Center) {
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Text;
  item.rect = r;
  item.text = std::move(text);
  item.fontSizePx = size;
  item.color = c;
  item.alignment = {h, VAlign::Middle};
  item.shadow = true;
  return item;
}

}  // namespace

LocalAds::Settings LocalAds::FromEnvironment() {
  Settings s;
  const char* noFill = std::getenv("BLOCKTOWN_ADS_NO_FILL");
  s.noFill = noFill && std::strcmp(noFill, "1") == 0;
  return s;
}

LocalAds::LocalAds(Log& log, Settings settings) : log_(log), settings_(settings) {}

void LocalAds::Initialize(const std::string& gameId, bool testMode) {
  // A repeated call is ignored, so it cannot restart the countdown.
  if (initialized_) return;
  initialized_ = true;
  untilReady_ = settings_.readyAfterSeconds;
  log_.Info(std::string("adverts: local test adverts for game ") + gameId +
            (testMode ? " (test mode)" : "") +
            (settings_.noFill ? ", no fill: every advert fails" : ""));
}

bool LocalAds::IsReady(const std::string& placement) {
  return initialized_ && untilReady_ <= 0 && !settings_.noFill && !showing_ &&
         KnownPlacement(placement);
}

void LocalAds::Show(const std::string& placement, ResultCallback onResult) {
  if (!IsReady(placement)) {
    // This also covers a Show while another advert is up: the new request fails and the running
    // advert keeps its callback.
    due_.push_back({std::move(onResult), AdResult::Failed});
    return;
  }
  showing_ = true;
  rewarded_ = placement == kRewardedVideoPlacement;
  elapsed_ = 0;
  pendingCallback_ = std::move(onResult);
}

void LocalAds::Close(AdResult result) {
  showing_ = false;
  due_.push_back({std::move(pendingCallback_), result});
  // A moved-from function has an unspecified value, so it is emptied explicitly.
  pendingCallback_ = nullptr;
}

void LocalAds::Update(float unscaledDt) {
  // Results made due before this frame; a callback that shows the next advert
  // gets its own result in a later frame.
  std::vector<Report> due;
  // The swap lets callbacks call Show, which may add to the queue, without disturbing the loop
  // below.
  due.swap(due_);
  for (Report& r : due) {
    if (r.onResult) r.onResult(r.result);
  }
  if (initialized_ && untilReady_ > 0) untilReady_ -= unscaledDt;
  if (showing_) {
    elapsed_ += unscaledDt;
    // Only the video ends by time; its result is queued after the swap above and so waits for the
    // next Update. A plain advert stays until it is closed.
    if (rewarded_ && elapsed_ >= settings_.videoSeconds) Close(AdResult::Finished);
  }
}

float LocalAds::SecondsLeft() const {
  return showing_ && rewarded_ ? std::max(0.0f, settings_.videoSeconds - elapsed_) : 0;
}

void LocalAds::SetScreenSize(int width, int height) {
  // At least one pixel each way keeps the layout unit above zero.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

Rect LocalAds::ButtonRect() const {
  // Sizes are designed for a shorter side of 720. At 1280×720 the unit is 1 and the button starts
  // at x 1048, y 32; at 2560×1440 all its measures double.
  float unit = static_cast<float>(std::min(width_, height_)) / 720.0f;
  float w = 200 * unit, h = 64 * unit, margin = 32 * unit;
  return {static_cast<float>(width_) - w - margin, margin, w, h};
}

bool LocalAds::PointerDown(Vec2 position) {
  if (!showing_) return false;
  // A press outside the button changes nothing but is still reported as taken.
  if (ButtonRect().Contains(position)) Close(rewarded_ ? AdResult::Skipped : AdResult::Finished);
  return true;
}

bool LocalAds::Back() {
  if (!showing_) return false;
  Close(rewarded_ ? AdResult::Skipped : AdResult::Finished);
  return true;
}

std::vector<UiDrawItem> LocalAds::Overlay() const {
  std::vector<UiDrawItem> out;
  if (!showing_) return out;
  float w = static_cast<float>(width_), h = static_cast<float>(height_);
  float unit = std::min(w, h) / 720.0f;
  out.push_back(Panel({0, 0, w, h}, {0.07f, 0.09f, 0.16f, 1}));
  // A simple "product" on a card, so it is plainly an advert.
  Rect card{w * 0.5f - 320 * unit, h * 0.5f - 190 * unit, 640 * unit, 380 * unit};
  out.push_back(Panel(card, {0.16f, 0.38f, 0.78f, 1}));
  out.push_back(Text({card.x, card.y + 30 * unit, card.width, 60 * unit}, "TEST ADVERT", 48 * unit,
                     {1, 1, 1, 1}));
  out.push_back(Text({card.x, card.y + 110 * unit, card.width, 50 * unit},
                     rewarded_ ? "Rewarded video" : "Interstitial advert", 30 * unit,
                     {0.85f, 0.9f, 1, 1}));
  out.push_back(
      Panel({card.x + card.width * 0.5f - 60 * unit, card.y + 170 * unit, 120 * unit, 120 * unit},
            {1, 1, 1, 1}, "Coin"));
  if (rewarded_) {
    // Rounding up shows 1 during the last second, so 0 does not appear while time remains.
    int left = static_cast<int>(std::ceil(SecondsLeft()));
    out.push_back(Text({0, h - 130 * unit, w, 50 * unit},
                       "Reward in " + std::to_string(left) + " s", 34 * unit, {1, 1, 1, 1}));
    // Progress of the video.
    float t = settings_.videoSeconds > 0 ? Clamp01(elapsed_ / settings_.videoSeconds) : 1;
    // At width 1280 the bar is 896 px long from x 192; after 2 of 5 seconds about 358 px are
    // filled.
    Rect bar{w * 0.15f, h - 60 * unit, w * 0.7f, 14 * unit};
    out.push_back(Panel(bar, {1, 1, 1, 0.25f}));
    out.push_back(Panel({bar.x, bar.y, bar.width * t, bar.height}, {0.3f, 0.85f, 0.4f, 1}));
  } else {
    out.push_back(Text({0, h - 120 * unit, w, 50 * unit}, "Thanks for playing Blocktown", 30 * unit,
                       {1, 1, 1, 1}));
  }
  Rect b = ButtonRect();
  out.push_back(Panel(b, {0.95f, 0.95f, 0.95f, 0.92f}));
  out.push_back(Text(b, rewarded_ ? "Skip >>" : "Close X", 30 * unit, {0.1f, 0.1f, 0.12f, 1}));
  // The Text helper turns shadows on, and this dark label on a light button goes without.
  out.back().shadow = false;
  return out;
}

}  // namespace bt
