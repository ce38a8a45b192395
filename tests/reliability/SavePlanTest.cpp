/*
 * Checks how a store's key/value rows are read back as one numbered save, and how a run's output
 * lines are matched to its planned changes. The first tests build the rows of save k from
 * SaveValues, then pass them to ReadHeld whole, mixed with another save or spoiled in one key, and
 * look at the verdict and its reason. The last two share the list from RunChanges: ReadLine and
 * Apply both take a position in it, which counts the changes already made.
 */
#include "tests/reliability/crash/SavePlan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace bt::crash {
namespace {

// Each row is kind, int value, float value. Kind 0 marks an int and kind 1 a float, so everything
// built here is an int row.
StoreRows RowsOf(const std::map<std::string, int>& values) {
  StoreRows rows;
  for (const auto& [key, value] : values) rows[key] = {0, value, 0};
  return rows;
}

// The slider and graphics level stay the same for every k because they are settings apart from the
// numbered save. ReadsAWholeSave relies on these two values, 0.525 and 2.
StoreRows SaveRows(int k) {
  StoreRows rows = RowsOf(SaveValues(k));
  rows["CameraSlider"] = {1, 0, 0.525};
  rows["GraphicsQuality"] = {0, 2, 0};
  return rows;
}

TEST(SavePlanTest, ReadsAWholeSave) {
  for (int k : {1, 2, 5, 999, 7001, 21000999}) {
    SCOPED_TRACE(k);
    Held held;
    std::string why;
    ASSERT_TRUE(ReadHeld(SaveRows(k), held, why)) << why;
    ASSERT_TRUE(held.save.has_value());
    EXPECT_EQ(*held.save, k);
    EXPECT_FLOAT_EQ(held.slider, 0.525f);
    EXPECT_EQ(held.graphics, 2);
  }
}

// Each part of a save (money, start building, ownership, ammunition) differs from the
// saves before and after it, so that part taken from a neighbour is caught on its own.
TEST(SavePlanTest, EveryPartTellsNeighbouringSavesApart) {
  const std::map<std::string, std::set<std::string>> parts = {
      {"money", {"TotalCoins"}},
      {"start building",
       {"StartInHouse1", "StartInHouse2", "StartInHouse3", "StartInHouse4", "StartInHouse5"}},
      {"ownership",
       {"OwnHouse1", "OwnHouse2", "OwnHouse3", "OwnHouse4", "OwnHouse5", "OwnCar1", "OwnCar2",
        "OwnCar3"}},
      {"ammunition",
       {"PistolClipCountInt", "AKClipCountInt", "M4ClipCountInt", "PistolAmmoCountInt",
        "AKAmmoCountInt", "M4AmmoCountInt"}},
  };
  // Starting at 2 keeps k - 1 at 1, the lowest save these tests use.
  for (int k = 2; k < 200; ++k) {
    for (int other : {k - 1, k + 1}) {
      const auto mine = SaveValues(k);
      const auto theirs = SaveValues(other);
      for (const auto& [part, keys] : parts) {
        bool differs = false;
        // One differing key is enough for the part to count as different. A key that SaveValues
        // lacks makes at() throw, so a misspelt name can't pass unnoticed.
        for (const std::string& key : keys) differs = differs || mine.at(key) != theirs.at(key);
        EXPECT_TRUE(differs) << part << " of save " << k << " and " << other;
      }
    }
  }
}

// Any one key of save k replaced by its value in another save: not one whole save.
TEST(SavePlanTest, RefusesAStoreThatMixesTwoSaves) {
  for (int k : {10, 11, 12, 13, 14, 15}) {
    for (int other : {k - 1, k + 1, k + 7}) {
      for (const auto& [key, value] : SaveValues(other)) {
        // Where both saves hold the same value, the swap would leave save k whole, and ReadHeld
        // would rightly accept it.
        if (SaveValues(k).at(key) == value) continue;
        SCOPED_TRACE(key + " of save " + std::to_string(other) + " in save " + std::to_string(k));
        StoreRows rows = SaveRows(k);
        // Only the number changes and the row stays an int, so the refusal has to come from the
        // value and not from its kind.
        rows[key].intValue = value;
        Held held;
        std::string why;
        EXPECT_FALSE(ReadHeld(rows, held, why));
        // The key named is the one out of place, unless it is the money: then the
        // money names the other save, and a key of k is out of place.
        if (key != "TotalCoins") {
          EXPECT_NE(why.find(key), std::string::npos) << why;
        }
      }
    }
  }
}

TEST(SavePlanTest, NamesWhatIsWrongWithAStore) {
  struct Case {
    const char* what;
    std::string key;
    StoreRow row;
    bool erase;
    const char* said;
  };
  // Every case spoils one key of save 12, and `said` is a piece of the expected reason. A lost
  // count is reported as 0, while lost money has a reason of its own. Where `erase` is set, the
  // row is unused.
  const Case cases[] = {
      {"money that is no save's", "TotalCoins", {0, 1250, 0}, false, "no save's money"},
      {"no money at all", "TotalCoins", {}, true, "without TotalCoins"},
      {"a lost ammunition count", "AKClipCountInt", {}, true, "AKClipCountInt = 0"},
      {"ownership written as 7", "OwnCar1", {0, 7, 0}, false, "OwnCar1 = 7"},
      {"a float where an int belongs", "OwnHouse3", {1, 0, 1.0}, false, "not an int"},
      {"the slider as an int", "CameraSlider", {0, 1, 0}, false, "not a float"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreRows rows = SaveRows(12);
    if (c.erase) {
      rows.erase(c.key);
    } else {
      // The whole row is replaced, kind included, which lets the last two cases put a float in an
      // int's place and the reverse.
      rows[c.key] = c.row;
    }
    Held held;
    std::string why;
    EXPECT_FALSE(ReadHeld(rows, held, why));
    EXPECT_NE(why.find(c.said), std::string::npos) << why;
  }
}

// Missing money is no error here, though it is in the case above, where the other keys of save 12
// are still present. An empty store, or one whose ownership and start keys are all 0, reads as no
// save yet.
TEST(SavePlanTest, AStoreBeforeTheFirstSaveHoldsNoSave) {
  Held held;
  std::string why;
  ASSERT_TRUE(ReadHeld({}, held, why)) << why;
  EXPECT_FALSE(held.save.has_value());
  EXPECT_EQ(held.slider, 0);

  // The fresh start's zeros and the default sensitivity.
  StoreRows fresh = RowsOf({{"OwnHouse1", 0}, {"StartInHouse1", 0}, {"StartInHouse5", 0}});
  // The same `held` is read into again, so the slider must go from 0 to 0.3 even though there is
  // still no save.
  fresh["CameraSlider"] = {1, 0, 0.3};
  ASSERT_TRUE(ReadHeld(fresh, held, why)) << why;
  EXPECT_FALSE(held.save.has_value());
  EXPECT_FLOAT_EQ(held.slider, 0.3f);
}

TEST(SavePlanTest, LinesConfirmTheChangesInTheirOrder) {
  // Two rounds after save 3000 give saves 3001 and 3002, each with three changes in the order
  // money, slider, graphics: six in all.
  const std::vector<Change> changes = RunChanges(3000, 2);
  ASSERT_EQ(changes.size(), 6u);
  const std::string lines[] = {
      "ok prefs.int:TotalCoins == " + std::to_string(SaveMoney(3001)),
      "prefs.float:CameraSlider = " + std::to_string(SliderValue(3001)),
      "prefs.int:GraphicsQuality = " + std::to_string(GraphicsLevel(3001)),
      "ok prefs.int:TotalCoins == " + std::to_string(SaveMoney(3002)),
      "prefs.float:CameraSlider = " + std::to_string(SliderValue(3002)),
      "prefs.int:GraphicsQuality = " + std::to_string(GraphicsLevel(3002)),
  };
  for (size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE(lines[i]);
    // Line i answers change i, so it counts only when exactly i changes are confirmed. The loop
    // below also tries position 6, where no change is left to wait for.
    EXPECT_EQ(ReadLine(lines[i], changes, i), LineMeaning::Confirmed);
    // The same line at any other point is out of order.
    for (size_t other = 0; other <= changes.size(); ++other) {
      if (other != i) {
        EXPECT_EQ(ReadLine(lines[i], changes, other), LineMeaning::OutOfOrder);
      }
    }
  }
  EXPECT_EQ(ReadLine("ok active:SaveGame == true", changes, 0), LineMeaning::SaveAnnounced);
  EXPECT_EQ(ReadLine("ok timescale == 1", changes, 0), LineMeaning::Other);
}

TEST(SavePlanTest, ChangesApplyInOrder) {
  const std::vector<Change> changes = RunChanges(5000, 2);
  Held start;
  start.save = 4017;
  start.slider = 0.6f;
  start.graphics = 1;
  EXPECT_TRUE(SameHeld(Apply(start, changes, 0), start));
  // One change applied moves only the save, from 4017 to 5001; slider 0.6 and graphics 1 stay as
  // they started.
  Held afterSave = start;
  afterSave.save = 5001;
  EXPECT_TRUE(SameHeld(Apply(start, changes, 1), afterSave));
  Held afterSlider = afterSave;
  afterSlider.slider = SliderValue(5001);
  EXPECT_TRUE(SameHeld(Apply(start, changes, 2), afterSlider));
  // Built from an empty Held, since after all six changes nothing of `start` remains: the second
  // round overwrites the first.
  Held afterAll;
  afterAll.save = 5002;
  afterAll.slider = SliderValue(5002);
  afterAll.graphics = GraphicsLevel(5002);
  EXPECT_TRUE(SameHeld(Apply(start, changes, 6), afterAll));
  // Neighbouring changes write settings of their own.
  EXPECT_NE(SliderValue(5001), SliderValue(5002));
  EXPECT_NE(GraphicsLevel(5001), GraphicsLevel(5002));
  // States one change apart must compare as different, or SameHeld could not tell how far a run
  // got.
  EXPECT_FALSE(SameHeld(Apply(start, changes, 1), Apply(start, changes, 2)));
}

}  // namespace
}  // namespace bt::crash
