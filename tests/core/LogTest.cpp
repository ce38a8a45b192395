#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace bt {
namespace {

using Printed = std::vector<std::pair<LogLevel, std::string>>;

// A log whose repeats are timed by `now` (seconds) and whose printed lines are seen.
struct LogWatch {
  LogWatch() {
    log.SetClock([this] { return now; });
    log.SetSink(
        [this](LogLevel level, std::string_view text) { printed.emplace_back(level, text); });
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& p : printed) texts.push_back(p.second);
    return texts;
  }

  Printed printed;
  double now = 0;
  Log log;  // last: its end prints what it still holds back into `printed`
};

TEST(Log, KeepsLinesAndSendsThemToTheSink) {
  Log log;
  Printed seen;
  log.SetSink([&](LogLevel level, std::string_view text) { seen.emplace_back(level, text); });
  log.Info("scene FreeRoam loaded");
  log.Warning("store not writable");
  log.Error("unknown scene \"X\"");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].first, LogLevel::Warning);
  EXPECT_EQ(seen[2].second, "unknown scene \"X\"");
  EXPECT_EQ(log.Count("scene"), 2);
  EXPECT_EQ(log.Count("nothing like this"), 0);
  EXPECT_EQ(log.Lines().size(), 3u);
  log.SetSink({});
}

TEST(Log, KeepsTheLastLinesOnly) {
  Log log;
  log.SetQuiet(true);
  const int extra = 5;
  for (int i = 0; i < static_cast<int>(Log::kKeptLines) + extra; ++i) {
    log.Info("line " + std::to_string(i) + ".");
  }
  ASSERT_EQ(log.Lines().size(), Log::kKeptLines);
  EXPECT_EQ(log.Lines().front(), "line " + std::to_string(extra) + ".");
  EXPECT_EQ(log.Lines().back(), "line " + std::to_string(Log::kKeptLines + extra - 1) + ".");
  EXPECT_EQ(log.Count("line 0."), 0);
  EXPECT_EQ(log.Count("line 5."), 1);
}

// A component that warns every frame for three seconds at 60 frames per second, and a
// line said twice in its first second: each prints at most once a second, with its count.
TEST(Log, RepeatsPrintOnceASecondWithTheirCount) {
  LogWatch w;
  for (int frame = 0; frame < 180; ++frame) {
    w.now = frame / 60.0;
    w.log.Warning("Car has no wheels");
    if (frame == 0 || frame == 30) w.log.Info("checkpoint");
  }
  const std::vector<std::string> threeSeconds = {
      "Car has no wheels", "checkpoint",
      "checkpoint",  // the one held back at 0.5 s, once its second is over
      "Car has no wheels (60 times)", "Car has no wheels (60 times)"};
  EXPECT_EQ(w.Texts(), threeSeconds);
  EXPECT_EQ(w.printed[0].first, LogLevel::Warning);
  EXPECT_EQ(w.printed[1].first, LogLevel::Info);
  // Every line is kept, printed or not.
  EXPECT_EQ(w.log.Count("Car has no wheels"), 180);
  EXPECT_EQ(w.log.Count("checkpoint"), 2);

  // The last second's repeats come out with the next line once that second is over.
  w.now = 2.99;
  w.log.Info("other");
  EXPECT_EQ(w.printed.size(), threeSeconds.size() + 1);
  w.now = 3.5;
  w.log.Info("later");
  ASSERT_EQ(w.printed.size(), threeSeconds.size() + 3);
  EXPECT_EQ(w.printed[threeSeconds.size() + 1].second, "Car has no wheels (59 times)");
  EXPECT_EQ(w.printed.back().second, "later");
  // Said again after a quiet second: printed at once, on its own.
  w.now = 5;
  w.log.Warning("Car has no wheels");
  EXPECT_EQ(w.Texts().back(), "Car has no wheels");
  EXPECT_EQ(w.printed.size(), threeSeconds.size() + 4);
}

TEST(Log, TheSameTextAtAnotherLevelIsAnotherLine) {
  LogWatch w;
  w.log.Info("store");
  w.log.Warning("store");
  w.log.Warning("store");
  EXPECT_EQ(w.printed.size(), 2u);
  EXPECT_EQ(w.printed[1].first, LogLevel::Warning);
}

TEST(Log, HeldBackCountsComeOutAtFlushAndAtTheEnd) {
  Printed printed;
  {
    Log log;
    log.SetClock([] { return 0.0; });
    log.SetSink([&](LogLevel level, std::string_view text) { printed.emplace_back(level, text); });
    for (int i = 0; i < 3; ++i) log.Error("no route");
    log.Flush();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[1].second, "no route (2 times)");
    EXPECT_EQ(printed[1].first, LogLevel::Error);
    // Flushed just now: the next one waits for its second again.
    log.Error("no route");
    log.Error("no route");
    EXPECT_EQ(printed.size(), 2u);
  }
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(printed[2].second, "no route (2 times)");
}

}  // namespace
}  // namespace bt
