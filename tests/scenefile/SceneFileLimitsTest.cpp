#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/scenefile/SceneFile.h"
#include "tests/ScratchDir.h"
#include "tests/scenefile/TestComponents.h"

namespace bt {
namespace {

// A file whose objects are the given entries.
std::string File(const std::string& entries) {
  return "{ \"scene\": \"Test\", \"objects\": [\n" + entries + "\n] }";
}

// One object holding `levels` levels in all: itself and a chain of children.
std::string Chain(const std::string& name, int levels) {
  std::string open, close;
  for (int i = 1; i < levels; ++i) {
    open += "{ \"name\": \"" + name + std::to_string(i) + "\", \"children\": [";
    close += "] }";
  }
  return open + "{ \"name\": \"" + name + "Leaf\" }" + close;
}

// "Pile" with `children` children, then `copies` copies of it, each on a line of its own.
std::string Piles(int children, int copies) {
  std::string pile = "{ \"name\": \"Pile\", \"children\": [";
  for (int i = 0; i < children; ++i) pile += std::string(i ? "," : "") + "{ \"name\": \"c\" }";
  std::string text = pile + "] }";
  for (int i = 0; i < copies; ++i) {
    text += ",\n{ \"name\": \"Copy" + std::to_string(i) + "\", \"copyOf\": \"Pile\" }";
  }
  return text;
}

// C0, then C1 a copy of C0, C2 a copy of C1, ... up to C<depth>.
std::string CopiesOfCopies(int depth) {
  std::string text =
      "{ \"name\": \"C0\", \"components\": [ { \"type\": \"TestGadget\", "
      "\"target\": \"C0/Inner\" } ], \"children\": [ { \"name\": \"Inner\" } ] }";
  for (int i = 1; i <= depth; ++i) {
    text += ",\n{ \"name\": \"C" + std::to_string(i) + "\", \"copyOf\": \"C" +
            std::to_string(i - 1) + "\" }";
  }
  return text;
}

class SceneFileLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::RegisterTestComponents(); }
};

// Each limit: the file at the limit loads, one step beyond it is refused with a
// message naming the limit, the file and the line of the entry that crosses it.
TEST_F(SceneFileLimitsTest, FilesAtTheLimitsPassAndOneStepBeyondIsRefused) {
  const int pileSize = 1000;
  const int fullPiles = static_cast<int>(kMaxSceneObjects) / pileSize;
  struct Case {
    const char* what;
    std::string atLimit, beyond;
    std::string message;
  } const cases[] = {
      {"objects", File(Piles(pileSize - 1, fullPiles - 1)), File(Piles(pileSize - 1, fullPiles)),
       "big.json:" + std::to_string(fullPiles + 2) + ": object \"Copy" +
           std::to_string(fullPiles - 1) +
           "\": the file makes more than 100000 objects (copies included), the most a scene "
           "file may make"},
      {"depth", File(Chain("L", kMaxSceneDepth)), File(Chain("L", kMaxSceneDepth + 1)),
       "objects nest at most 64 levels deep, and this one would be at level 65"},
      {"depth through a copy",
       File(Chain("L", kMaxSceneDepth - 1) + ",\n" + Chain("H", 1) + ",\n{ \"name\": \"Up\", " +
            "\"children\": [ { \"name\": \"Copy\", \"copyOf\": \"L1\" } ] }"),
       File(Chain("L", kMaxSceneDepth) + ",\n{ \"name\": \"Up\", \"children\": [\n { " +
            "\"name\": \"Copy\", \"copyOf\": \"L1\" } ] }"),
       "big.json:4: object \"Up/Copy\": objects nest at most 64 levels deep, and this copy puts "
       "one at level 65"},
      {"copies of copies", File(CopiesOfCopies(kMaxCopyDepth)),
       File(CopiesOfCopies(kMaxCopyDepth + 1)),
       "big.json:11: object \"C9\", field \"copyOf\": copies of copies go at most 8 deep, and "
       "this copy would make one 9 deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneLoadResult ok = ValidateSceneText(c.atLimit, "big.json");
    EXPECT_TRUE(ok.ok) << ok.error;
    SceneLoadResult refused = ValidateSceneText(c.beyond, "big.json");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find(c.message), std::string::npos) << refused.error;
  }
}

// A copy of a copy keeps references inside itself, as deep as copies may go.
TEST_F(SceneFileLimitsTest, TheDeepestCopyStillPointsIntoItself) {
  Runtime rt;
  Scene scene(rt, "Test");
  SceneLoadResult r = LoadSceneText(scene, File(CopiesOfCopies(kMaxCopyDepth)), "copies.json");
  ASSERT_TRUE(r.ok) << r.error;
  Object* last = scene.FindPath("C8");
  ASSERT_NE(last, nullptr);
  auto* gadget = last->GetComponent<test::Gadget>();
  ASSERT_NE(gadget, nullptr);
  EXPECT_EQ(gadget->target.Get(), scene.FindPath("C8/Inner"));
}

TEST_F(SceneFileLimitsTest, TextOverTheSizeLimitIsRefusedBeforeReading) {
  std::string text = File("");
  text.append(kMaxSceneFileBytes - text.size(), ' ');
  EXPECT_TRUE(ValidateSceneText(text, "big.json").ok);
  text += ' ';
  SceneLoadResult r = ValidateSceneText(text, "big.json");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "big.json: larger than 16 MiB, the most a scene file may be");
}

// Only a regular file of bounded size is read: a folder, a pipe (which would block
// the start for ever) or a missing file is an error naming the path, and so is a
// file over the limit (a sparse one, so nothing big is written).
TEST_F(SceneFileLimitsTest, OnlyARegularFileOfBoundedSizeIsRead) {
  test::ScratchDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string pipe = dir.File("pipe.json");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string big = dir.File("big.json");
  std::ofstream(big) << File("");
  std::filesystem::resize_file(big, kMaxSceneFileBytes + 1);
  struct Case {
    std::string path;
    std::string message;
  } const cases[] = {
      {dir.Path(), dir.Path() + ": cannot read the scene file: it is a directory"},
      {pipe, pipe + ": cannot read the scene file: it is not a regular file"},
      {dir.File("none.json"),
       dir.File("none.json") + ": cannot read the scene file: there is no such file"},
      {big, big + ": larger than 16 MiB, the most a scene file may be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ValidateSceneFile(c.path).error, c.message);
    Runtime rt;
    Scene scene(rt, "Test");
    EXPECT_EQ(LoadSceneFile(scene, c.path).error, c.message);
    EXPECT_EQ(scene.ObjectCount(), 0u);
  }
}

}  // namespace
}  // namespace bt
