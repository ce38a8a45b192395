/*
 * Checks that PauseGuard stops game time and sound while at least one reason holds, and then gives
 * back the right state. Each test sets the time scale and listener pause as a game would, switches
 * reasons on and off through Set, and reads both values back from the shared Runtime.
 */
#include <gtest/gtest.h>

#include "devices/desktop/PauseGuard.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace bt {
namespace {

struct PauseFixture : ::testing::Test {
  Runtime rt;
  AudioSystem* audio = nullptr;
  PauseGuard guard;
  void SetUp() override {
    InstallAudio(rt);
    // Must follow InstallAudio, which provides the service.
    audio = &rt.Service<AudioSystem>();
  }
};

TEST_F(PauseFixture, FocusLossHoldsTheGameAndGivesBackWhatItHad) {
  struct Case {
    const char* what;
    float timeScale;
    bool listenerPaused;
  } cases[] = {
      {"playing", 1, false},
      {"slow motion", 0.25f, false},
      {"in the game's own pause menu", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the hold begins, since this is the state the release has to return, even when it
    // is already paused.
    rt.time.timeScale = c.timeScale;
    audio->SetListenerPaused(c.listenerPaused);
    guard.Set(rt, PauseGuard::kFocusLost, true);
    EXPECT_EQ(rt.time.timeScale, 0);
    EXPECT_TRUE(audio->ListenerPaused());
    guard.Set(rt, PauseGuard::kFocusLost, false);
    EXPECT_EQ(rt.time.timeScale, c.timeScale);
    EXPECT_EQ(audio->ListenerPaused(), c.listenerPaused);
  }
}

TEST_F(PauseFixture, HeldUntilTheLastReasonGoes) {
  guard.Set(rt, PauseGuard::kAdvert, true);
  guard.Set(rt, PauseGuard::kFocusLost, true);
  // One of two reasons goes, so time must stay at 0.
  guard.Set(rt, PauseGuard::kAdvert, false);
  EXPECT_TRUE(guard.Holding());
  EXPECT_EQ(rt.time.timeScale, 0);
  guard.Set(rt, PauseGuard::kFocusLost, false);
  EXPECT_FALSE(guard.Holding());
  EXPECT_EQ(rt.time.timeScale, 1);
  EXPECT_FALSE(audio->ListenerPaused());
}

TEST_F(PauseFixture, WhatTheGameSetMeanwhileIsKept) {
  // A dialog paused the game and an advert result set it going again while held.
  rt.time.timeScale = 0;
  audio->SetListenerPaused(true);
  guard.Set(rt, PauseGuard::kAdvert, true);
  // Written during the hold, so the release must keep this 1 and not return the 0 from before it.
  rt.time.timeScale = 1;
  audio->SetListenerPaused(false);
  guard.Set(rt, PauseGuard::kAdvert, false);
  EXPECT_EQ(rt.time.timeScale, 1);
  EXPECT_FALSE(audio->ListenerPaused());
}

}  // namespace
}  // namespace bt
