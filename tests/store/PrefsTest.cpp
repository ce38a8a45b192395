#include "engine/store/Prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

#include "engine/store/MemoryStore.h"

namespace bt {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  PrefsTest() { log.SetQuiet(true); }

  std::unique_ptr<Prefs> Open() {
    return std::make_unique<Prefs>(log, std::make_unique<MemoryStore>(state));
  }
  void Commit(Prefs& prefs, int frames) {
    for (int i = 0; i < frames; ++i) prefs.CommitFrame();
  }

  Log log;
  std::shared_ptr<MemoryStore::State> state = std::make_shared<MemoryStore::State>();
};

TEST_F(PrefsTest, IntAndFloatShareOneNamespace) {
  Prefs prefs(log, nullptr);
  EXPECT_EQ(prefs.GetInt("Missing"), 0);
  EXPECT_EQ(prefs.GetFloat("Missing"), 0.0f);
  EXPECT_FALSE(prefs.HasKey("Missing"));

  struct Case {
    float stored;
    int readAsInt;
  };
  const Case cases[] = {{2.75f, 2},        {-2.75f, -2},       {0.3f, 0},          {1e20f, INT_MAX},
                        {-1e20f, INT_MIN}, {std::nanf(""), 0}, {INFINITY, INT_MAX}};
  for (const Case& c : cases) {
    prefs.SetFloat("K", c.stored);
    EXPECT_EQ(prefs.GetInt("K"), c.readAsInt) << c.stored;
  }
  prefs.SetInt("K", 7);
  EXPECT_EQ(prefs.GetFloat("K"), 7.0f);
  EXPECT_EQ(prefs.GetInt("K"), 7);
  prefs.SetFloat("K", 0.3f);
  EXPECT_EQ(prefs.GetFloat("K"), 0.3f);
  EXPECT_TRUE(prefs.HasKey("K"));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsTest, WritesOfAFrameReachTheStoreTogetherAtCommit) {
  state->saved["Old"] = {StoreKind::Int, 4, 0.0f};
  auto prefs = Open();
  EXPECT_EQ(prefs->GetInt("Old"), 4);

  prefs->SetInt("TotalCoins", 15000);
  prefs->SetInt("OwnCar1", 1);
  prefs->SetFloat("CameraSlider", 0.5f);
  prefs->SetFloat("CameraSlider", 0.3f);
  EXPECT_EQ(state->writeCalls, 0);
  prefs->CommitFrame();
  ASSERT_EQ(state->writes.size(), 1u);
  EXPECT_FALSE(state->writes[0].eraseAll);
  EXPECT_EQ(state->writes[0].values.size(), 3u);
  EXPECT_EQ(state->saved.at("CameraSlider").floatValue, 0.3f);
  EXPECT_EQ(state->saved.at("TotalCoins").intValue, 15000);

  // Quiet frames and rewriting a value unchanged cost no write.
  prefs->SetInt("TotalCoins", 15000);
  Commit(*prefs, 5);
  EXPECT_EQ(state->writeCalls, 1);

  // An erase-all and the writes after it in the same frame form one batch.
  prefs->SetInt("TotalCoins", 1);
  prefs->DeleteAll();
  prefs->SetInt("GraphicsQuality", 2);
  EXPECT_FALSE(prefs->HasKey("Old"));
  prefs->CommitFrame();
  ASSERT_EQ(state->writes.size(), 2u);
  EXPECT_TRUE(state->writes[1].eraseAll);
  EXPECT_EQ(state->writes[1].values.size(), 1u);
  EXPECT_EQ(state->saved.size(), 1u);
  EXPECT_EQ(state->saved.at("GraphicsQuality").intValue, 2);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsTest, ChangesNotYetCommittedAreWrittenWhenPrefsGoesAway) {
  {
    auto prefs = Open();
    prefs->SetInt("TotalAds", 3);
  }
  EXPECT_EQ(state->saved.at("TotalAds").intValue, 3);
}

// Each save whose first attempt fails says so once, never twice within a minute of
// commits; the retries of the same changes stay quiet.
TEST_F(PrefsTest, WriteFailureKeepsPlayingTellsEachSaveOnceAndCatchesUpOnRetry) {
  state->saved["OwnHouse1"] = {StoreKind::Int, 1, 0.0f};
  auto prefs = Open();
  state->failWrite = true;

  prefs->SetInt("TotalCoins", 500);
  prefs->CommitFrame();
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Count("Progress is not being saved"), 1);

  // A long outage: an erase-all and more writes on the in-memory values. The erase-all
  // fails at the retry after it and is told once the minute since the first message is
  // over; the two writes, made later, a minute after that. The retries without new
  // changes say nothing.
  const int frames = 3 * kPrefsReportFrames;
  for (int i = 1; i < frames; ++i) {
    if (i == 100) prefs->DeleteAll();
    if (i == kPrefsReportFrames + 20) prefs->SetInt("TotalCoins", 700);
    if (i == kPrefsReportFrames + 120) prefs->SetFloat("CameraSlider", 0.3f);
    if (i == kPrefsReportFrames - 1) {
      EXPECT_EQ(log.Lines().size(), 1u);
    }
    if (i == 2 * kPrefsReportFrames - 1) {
      EXPECT_EQ(log.Lines().size(), 2u);
    }
    prefs->CommitFrame();
  }
  EXPECT_EQ(prefs->GetInt("TotalCoins"), 700);
  EXPECT_FALSE(prefs->HasKey("OwnHouse1"));
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Count("Progress is not being saved"), 3);
  // Retried every few seconds, not every frame.
  EXPECT_GE(state->writeCalls, frames / kPrefsRetryFrames - 1);
  EXPECT_LE(state->writeCalls, 1 + frames / kPrefsRetryFrames + 1);

  state->failWrite = false;
  Commit(*prefs, kPrefsRetryFrames);
  ASSERT_EQ(state->writes.size(), 1u);
  EXPECT_TRUE(state->writes[0].eraseAll);
  EXPECT_EQ(state->saved.size(), 2u);
  EXPECT_EQ(state->saved.at("TotalCoins").intValue, 700);
  EXPECT_EQ(state->saved.at("CameraSlider").floatValue, 0.3f);
  EXPECT_EQ(log.Count("Saving works again"), 1);

  // Back to normal: the next change goes out with the frame that made it, alone.
  prefs->SetInt("TotalCoins", 900);
  prefs->CommitFrame();
  EXPECT_EQ(state->saved.at("TotalCoins").intValue, 900);
  ASSERT_EQ(state->writes.size(), 2u);
  EXPECT_EQ(state->writes[1].values.size(), 1u);
  EXPECT_EQ(log.Lines().size(), 4u);
}

// A store replaced during an outage (moved aside and made anew) gets every value with
// the first write that works, not only the keys changed meanwhile.
TEST_F(PrefsTest, FirstWriteAfterAnOutageCarriesEveryValue) {
  state->saved["OwnHouse1"] = {StoreKind::Int, 1, 0.0f};
  state->saved["TotalCoins"] = {StoreKind::Int, 500, 0.0f};
  // Stored as the game never writes a value: left as it is, never written back.
  state->saved["OtherKind"] = {StoreKind::Int, 0, 0.0f, true};
  auto prefs = Open();
  state->failWrite = true;
  prefs->SetFloat("CameraSlider", 0.3f);
  prefs->CommitFrame();
  state->saved.clear();  // the file was moved aside: the store is empty now
  state->failWrite = false;
  Commit(*prefs, kPrefsRetryFrames);
  ASSERT_EQ(state->writes.size(), 1u);
  EXPECT_FALSE(state->writes[0].eraseAll);
  EXPECT_EQ(state->writes[0].values.count("OtherKind"), 0u);
  EXPECT_EQ(state->saved.size(), 3u);
  EXPECT_EQ(state->saved.at("OwnHouse1").intValue, 1);
  EXPECT_EQ(state->saved.at("TotalCoins").intValue, 500);
  EXPECT_EQ(state->saved.at("CameraSlider").floatValue, 0.3f);
}

// A run that could not read the store when it began played a fresh start, and wrote
// its zeros for the buildings and the start point, then a save. Once the store can be
// read: where those writes differ from what it holds, it keeps its progress as it is
// (this run saves nothing, and says so at each save); an empty store takes the run's
// values; writes that agree with it, or keys it does not have, go in with the rest.
TEST_F(PrefsTest, StoreReadOnlyAfterTheRunWroteWithoutItKeepsItsProgress) {
  struct Case {
    const char* what;
    bool storeHoldsProgress;
    bool freshStart;  // else the run wrote only a setting and a value the store has
    bool kept;
  } const cases[] = {
      {"a fresh start over saved progress", true, true, true},
      {"a fresh start over an empty store", false, true, false},
      {"values that agree with the store", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state = std::make_shared<MemoryStore::State>();
    Log caseLog;
    caseLog.SetQuiet(true);
    if (c.storeHoldsProgress) {
      state->saved["OwnHouse3"] = {StoreKind::Int, 1, 0.0f};
      state->saved["StartInHouse3"] = {StoreKind::Int, 1, 0.0f};
      state->saved["TotalCoins"] = {StoreKind::Int, 40000, 0.0f};
    }
    state->failLoad = true;
    auto prefs = std::make_unique<Prefs>(caseLog, std::make_unique<MemoryStore>(state));
    EXPECT_EQ(caseLog.Count("Progress is not being saved"), 1);
    EXPECT_EQ(prefs->GetInt("OwnHouse3"), 0);

    if (c.freshStart) {
      prefs->SetInt("OwnHouse3", 0);
      prefs->SetInt("StartInHouse3", 0);
      Commit(*prefs, kPrefsReportFrames);
      prefs->SetInt("TotalCoins", 10000);
      prefs->SetInt("StartInHouse1", 1);
    } else {
      prefs->SetInt("OwnHouse3", 1);
      Commit(*prefs, kPrefsReportFrames);
      prefs->SetFloat("CameraSlider", 0.3f);
    }
    Commit(*prefs, kPrefsReportFrames);
    EXPECT_EQ(state->writeCalls, 0);
    EXPECT_EQ(caseLog.Count("Progress is not being saved"), 3);

    state->failLoad = false;
    Commit(*prefs, 3 * kPrefsRetryFrames);
    if (c.kept) {
      EXPECT_EQ(state->writeCalls, 0);
      EXPECT_EQ(state->saved.size(), 3u);
      EXPECT_EQ(state->saved.at("OwnHouse3").intValue, 1);
      EXPECT_EQ(state->saved.at("TotalCoins").intValue, 40000);
      EXPECT_EQ(caseLog.Count("kept as it is for the next start"), 1);
      EXPECT_EQ(caseLog.Count("Saving works again"), 0);
      // The run goes on with its own values; its next save says it is not saved.
      EXPECT_EQ(prefs->GetInt("TotalCoins"), 10000);
      prefs->SetInt("TotalCoins", 12000);
      Commit(*prefs, kPrefsReportFrames);
      EXPECT_EQ(caseLog.Count("kept as it is for the next start"), 2);
      EXPECT_EQ(state->writeCalls, 0);
    } else if (c.freshStart) {
      EXPECT_EQ(state->saved.at("TotalCoins").intValue, 10000);
      EXPECT_EQ(state->saved.at("StartInHouse1").intValue, 1);
      EXPECT_EQ(caseLog.Count("Saving works again"), 1);
    } else {
      EXPECT_EQ(prefs->GetInt("TotalCoins"), 40000);
      EXPECT_EQ(state->saved.size(), 4u);
      EXPECT_EQ(state->saved.at("TotalCoins").intValue, 40000);
      EXPECT_EQ(state->saved.at("StartInHouse3").intValue, 1);
      EXPECT_EQ(state->saved.at("CameraSlider").floatValue, 0.3f);
      EXPECT_EQ(caseLog.Count("Saving works again"), 1);
    }
    EXPECT_EQ(caseLog.Lines().size(), c.kept ? 5u : 4u);
  }
}

// Erasing everything makes the run's values the ones to keep, also over a store that
// was kept because the run began without it.
TEST_F(PrefsTest, EraseAllAfterAKeptStoreSavesAgain) {
  state->saved["OwnCar2"] = {StoreKind::Int, 1, 0.0f};
  state->saved["CurrentMissionInt"] = {StoreKind::Int, 4, 0.0f};
  state->failLoad = true;
  auto prefs = Open();
  prefs->SetInt("CurrentMissionInt", 1);  // a first play's mission
  Commit(*prefs, kPrefsRetryFrames);
  state->failLoad = false;
  Commit(*prefs, kPrefsRetryFrames);
  ASSERT_EQ(state->writeCalls, 0);
  prefs->DeleteAll();
  prefs->SetFloat("CameraSlider", 0.3f);
  Commit(*prefs, kPrefsRetryFrames);
  ASSERT_EQ(state->writes.size(), 1u);
  EXPECT_TRUE(state->writes[0].eraseAll);
  EXPECT_EQ(state->saved.size(), 1u);
  EXPECT_EQ(state->saved.at("CameraSlider").floatValue, 0.3f);
  EXPECT_EQ(log.Count("Saving works again"), 1);
}

TEST_F(PrefsTest, UnreadableStoreAtStartIsReadAgainWhileNothingIsWritten) {
  state->saved["TotalCoins"] = {StoreKind::Int, 40000, 0.0f};
  state->failLoad = true;
  auto prefs = Open();
  Commit(*prefs, 2 * kPrefsRetryFrames);
  EXPECT_EQ(prefs->GetInt("TotalCoins"), 0);

  state->failLoad = false;
  Commit(*prefs, kPrefsRetryFrames);
  EXPECT_EQ(prefs->GetInt("TotalCoins"), 40000);
  EXPECT_EQ(state->writeCalls, 0);
  EXPECT_EQ(log.Count("Saving works again"), 1);
}

TEST_F(PrefsTest, EraseAllDuringAnUnreadableStartWipesTheStoreToo) {
  state->saved["OwnCar2"] = {StoreKind::Int, 1, 0.0f};
  state->failLoad = true;
  auto prefs = Open();
  prefs->DeleteAll();
  prefs->SetInt("GraphicsQuality", 1);
  Commit(*prefs, kPrefsRetryFrames);
  state->failLoad = false;
  Commit(*prefs, kPrefsRetryFrames);

  EXPECT_FALSE(prefs->HasKey("OwnCar2"));
  EXPECT_EQ(state->saved.size(), 1u);
  EXPECT_EQ(state->saved.at("GraphicsQuality").intValue, 1);
}

}  // namespace
}  // namespace bt
