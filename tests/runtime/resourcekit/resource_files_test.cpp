// The resource file layer and the staged reads over the recording host's
// file seams: path building, sub-folders, the embedded lookup, the two-step
// file load, the failed-read limit and the one-call open and load.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "runtime/bridge/faults.h"
#include "tests/runtime/resourcekit/resource_arena.h"
#include "tests/support/pre_builder.h"

namespace plankrun::testing {
namespace {

// Drives the resource layer through opens, loads, syncs and existence checks, with files held as
// strings in the arena, and checks the layer's state words at their fixed guest addresses. An open
// builds a path and finds the size, a load starts the transfer, and a sync runs the remaining
// steps until the resource is closed. A registered archive can answer an open in place of the
// host. The tests tell these routes apart by the recorded read, close and path calls, so the
// record is cleared wherever setup would add to it.
constexpr std::uint32_t kPath = 0x561590;
constexpr std::uint32_t kSubDir = 0x561574;
constexpr std::uint32_t kReadState = 0x5615D0;
constexpr std::uint32_t kOpen = 0x5615D4;
constexpr std::uint32_t kFailedReads = 0x5615EC;
constexpr std::uint32_t kExclusion = 0x52BB48;

class ResourceFiles : public ::testing::Test {
 protected:
  // Re-initialises the layer with another path template.
  void use_template(const std::string& path_template) {
    // The arena has already pointed the template pointer at 0x6000, so replacing the text there is
    // enough; the new init then reads it.
    a.put_text(0x6000, path_template);
    a.kit.file_init();
    a.host.seen.clear();
  }
  void set_sub_dir(const std::string& sub) { a.kit.set_sub_dir(a.text(sub)); }
  // A manager with one archive registered in slot 0.
  void register_archive(const std::vector<PreEntry>& entries) {
    a.kit.create_manager();
    a.pre.register_buffer(a.word(0x56B834), a.block(pre_archive(entries)), a.text("front.pre"));
    // Drops the calls made by creating the manager and registering, so a test counts only its own.
    a.host.seen.clear();
  }

  ResourceArena a;
};

// The folder prefix is the part of the template before the question mark. "?.bak" therefore gives
// an empty prefix, and its ending does not reach the path. No file exists here; the paths are read
// from the attempts to open them.
TEST_F(ResourceFiles, PathsArePrefixSubFolderAndName) {
  struct Case {
    const char* path_template;
    const char* sub;
    const char* expected;
  } cases[] = {
      {"C:\\Game\\?", "Data\\", "C:\\Game\\Data\\skater.psx"},
      {"C:\\Game\\?", "", "C:\\Game\\skater.psx"},
      {"?.bak", "Data\\", "Data\\skater.psx"},
  };
  for (const Case& c : cases) {
    use_template(c.path_template);
    set_sub_dir(c.sub);
    a.kit.open_resource(a.text("skater.psx"));
    EXPECT_EQ(a.paths_tried.back(), c.expected) << c.path_template;
    a.kit.file_exists(a.text("skater.psx"));
    EXPECT_EQ(a.paths_tried.back(), c.expected) << c.path_template;
  }
  EXPECT_EQ(a.word(0x52B9EC), 4u);  // FileIO_Init set the unused flag
}

TEST_F(ResourceFiles, OnlyAnOpenAddsAnEmptySubFolderAndReportsTheRoomLeft) {
  use_template("C:\\A\\Rather\\Long\\Folder\\Prefix\\Is\\Here\\?");  // 40 characters
  set_sub_dir("");
  EXPECT_EQ(a.kit.file_exists(a.text("x.bin")), 0u);
  EXPECT_TRUE(a.asserts().empty());
  a.kit.open_resource(a.text("x.bin"));
  // The second report is the one for a file that could not be opened; the existence check before
  // it missed the same file without reporting anything.
  EXPECT_EQ(a.asserts(), (Words{0x52BA04, 0x52BB0C}));
}

// The field has 16 bytes including the ending zero. With 16 characters the cut removes the closing
// backslash, yet only the length report is expected. "music" has no closing backslash, which is
// reported, but it is stored unchanged.
TEST_F(ResourceFiles, SubFoldersOfFifteenCharactersFitAndLongerOnesAreCut) {
  struct Case {
    std::string sub;
    Words reports;
    std::string stored;
  } cases[] = {
      {"abcdefghijklmn\\", {}, "abcdefghijklmn\\"},
      {"abcdefghijklmno\\", {0x52BCEC}, "abcdefghijklmno"},
      {"music", {0x52BCB4}, "music"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    // Marks the word right behind the 16 byte field, so that a copy running over its end shows up.
    a.put<std::uint32_t>(kSubDir + 16, 0xA5A5A5A5u);
    set_sub_dir(c.sub);
    EXPECT_EQ(a.asserts(), c.reports) << c.sub;
    EXPECT_EQ(std::string(a.bytes(kSubDir, 16).c_str()), c.stored) << c.sub;
    EXPECT_EQ(a.word(kSubDir + 16), 0xA5A5A5A5u) << "the field after the sub-folder is untouched";
  }
}

TEST_F(ResourceFiles, TheArchivesAnswerShortNamesWithoutTheExcludedText) {
  a.put_text(kExclusion, "\\");
  // Each name exists both as a host file of 4 bytes and as an archive entry of 8, so the size that
  // the open returns shows which source was taken.
  a.files["ABCDEFGHIJKLMNOP"] = "file";
  a.files["a\\b"] = "file";
  a.files["Board.bmp"] = "file";
  register_archive({{"board.bmp", "embedded"}, {"abcdefghijklmnop", "embedded"}, {"a\\b", "embedded"}});
  struct Case {
    const char* name;
    bool embedded;
  } cases[] = {
      {"Board.bmp", true},          // looked up lower-cased
      {"ABCDEFGHIJKLMNOP", false},  // 16 characters
      {"a\\b", false},              // holds the excluded text
  };
  for (const Case& c : cases) {
    a.paths_tried.clear();
    const std::uint32_t size = a.kit.open_resource(a.text(c.name));
    EXPECT_EQ(size, c.embedded ? 8u : 4u) << c.name;
    EXPECT_EQ(a.word(0x5615E0), c.embedded ? 1u : 0u) << c.name;
    EXPECT_EQ(a.paths_tried.empty(), c.embedded) << c.name;
    // Loads and syncs to finish the open resource, so that the next case starts with nothing open.
    a.kit.load_resource(a.next_block);
    a.kit.sync_resource();
  }
}

// The whole copy happens inside the load: the state and open words are already 0 before the sync,
// which then has no step to run.
TEST_F(ResourceFiles, AnEmbeddedLoadIsCopiedAtOnceWithoutAReadStep) {
  register_archive({{"board.bmp", "embedded"}});
  ASSERT_EQ(a.kit.open_resource(a.text("board.bmp")), 8u);
  const std::uint32_t destination = 0x31000000;
  a.kit.load_resource(destination);
  EXPECT_EQ(a.bytes(destination, 8), "embedded");
  EXPECT_EQ(a.word(kReadState), 0u);
  EXPECT_EQ(a.word(kOpen), 0u);
  a.kit.sync_resource();
  EXPECT_EQ(a.count("engine_004494b0"), 0u);
  EXPECT_EQ(a.count("engine_004e7ad0"), 0u);
  EXPECT_EQ(a.word(0x5615E0), 0u);
}

// The load itself runs the read step and leaves state 4, with the close still to come; the sync
// runs that step. An empty file needs no read, so it is already closed when the load returns, and
// the sync must not close it a second time.
TEST_F(ResourceFiles, AFileLoadTakesAReadStepAndACloseStep) {
  struct Case {
    std::string bytes;
    std::size_t reads;
  } cases[] = {{"0123456789ab", 1}, {"", 0}};
  for (const Case& c : cases) {
    a.host.seen.clear();
    a.files["level.trg"] = c.bytes;
    const std::uint32_t name = a.text("level.trg");
    ASSERT_EQ(a.kit.open_resource(name), c.bytes.size());
    const std::uint32_t destination = 0x31000000;
    a.kit.load_resource(destination);
    EXPECT_EQ(a.count("engine_004e7ad0"), c.reads);
    EXPECT_EQ(a.count("engine_004e7bc0"), c.bytes.empty() ? 1u : 0u) << "a file of size 0 closes in its first step";
    EXPECT_EQ(a.word(kReadState), c.bytes.empty() ? 0u : 4u);
    a.kit.sync_resource();
    EXPECT_EQ(a.count("engine_004e7ad0"), c.reads);
    EXPECT_EQ(a.count("engine_004e7bc0"), 1u);
    EXPECT_EQ(a.bytes(destination, c.bytes.size()), c.bytes);
    EXPECT_EQ(a.word(kReadState), 0u);
    EXPECT_EQ(a.word(kOpen), 0u);
    EXPECT_TRUE(a.asserts().empty());
  }
}

TEST_F(ResourceFiles, AReadThatKeepsFailingEndsTheGameAfterSixHundredSteps) {
  a.files["level.trg"] = "0123";
  a.reads_fail = true;
  a.kit.open_resource(a.text("level.trg"));
  a.kit.load_resource(0x31000000);
  // The load has already made the first failed attempt, so the sync adds 599 more before the
  // fault.
  EXPECT_EQ(a.word(kFailedReads), 1u);
  try {
    a.kit.sync_resource();
    FAIL() << "the sync returned";
  } catch (const runtime::ServiceFault& fault) {
    EXPECT_STREQ(fault.what(), "level.trg: the file cannot be read (600 failed reads)");
  }
  EXPECT_EQ(a.word(kFailedReads), 600u);
  // Each failed step leaves its two marks; a later good step clears the count.
  EXPECT_EQ(a.count("engine_004e8730"), 1200u);
  // The length 8 is given because the bytes contain zeros; without it the string would end after
  // the third byte.
  const SeenCall mark{"engine_004e8730", {0x5F0100, 0xFF, 0, 0}, std::string("\xE5\x01\x12\x00\x0A\x00\x0A\x00", 8)};
  const auto first = std::find_if(a.host.seen.begin(), a.host.seen.end(),
                                  [](const SeenCall& call) { return call.name == "engine_004e8730"; });
  ASSERT_NE(first, a.host.seen.end());
  EXPECT_EQ(*first, mark);
  // The fault left the file open and the read still pending, so a single further step can succeed
  // and clear the count.
  a.reads_fail = false;
  a.loader.file_continue();
  EXPECT_EQ(a.word(kFailedReads), 0u);
}

// The size must stay below 2000000: 1999999 loads and 2000000 is refused before anything is
// allocated. The trimmed length is the size rounded up to a multiple of 4, so 5 gives 8, 8 stays 8
// and 1999999 gives 2000000. Heap 2 is reported, but the load still goes ahead with it.
TEST_F(ResourceFiles, OpenLoadChecksSizeAndHeapAndTrimsTheBlock) {
  struct Case {
    std::uint32_t size;
    std::uint32_t heap;
    Words reports;
    bool loaded;
    std::uint32_t trimmed;
  } cases[] = {
      {5, 1, {}, true, 8},
      {8, 0, {}, true, 8},
      {1999999, 1, {}, true, 2000000},
      {2000000, 1, {0x52BA90}, false, 0},
      {5, 2, {0x52BA7C}, true, 8},
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    a.files["big.bin"] = std::string(c.size, 'x');
    const std::uint32_t buffer = a.loader.open_load(a.text("big.bin"), c.heap);
    EXPECT_EQ(a.asserts(), c.reports) << c.size;
    EXPECT_EQ(buffer != 0, c.loaded) << c.size;
    EXPECT_EQ(a.count("alloc"), c.loaded ? 1u : 0u) << c.size;
    EXPECT_EQ(a.count("engine_004e7ad0"), c.loaded ? 1u : 0u) << c.size;
    EXPECT_EQ(a.count("engine_004e7bc0"), 1u) << "the file is closed either way";
    if (c.loaded) {
      EXPECT_EQ(a.args_of("alloc", 1), Words{c.heap});
      // The trim call has no answer set up in the arena, so it is only recorded and the block
      // keeps its full length.
      EXPECT_EQ(a.args_of("engine_0046f4e0", 1), Words{c.trimmed});
      EXPECT_EQ(a.bytes(buffer, 4), "xxxx");
    }
  }
}

TEST_F(ResourceFiles, OpenLoadOfAMissingFileReportsAndReadsNothing) {
  EXPECT_EQ(a.loader.open_load(a.text("gone.bin"), 0), 0u);
  // The failed open reports first, then comes the same report that a file of 2000000 bytes gets.
  EXPECT_EQ(a.asserts(), (Words{0x52BB0C, 0x52BA90}));
  EXPECT_EQ(a.count("alloc"), 0u);
  EXPECT_EQ(a.count("engine_004e7ad0"), 0u);
}

TEST_F(ResourceFiles, OpenLoadWithoutANameReportsAndOpensNothing) {
  EXPECT_EQ(a.loader.open_load(0, 0), 0u);
  EXPECT_EQ(a.asserts(), Words{0x52BAB4});
  EXPECT_TRUE(a.paths_tried.empty());
}

TEST_F(ResourceFiles, FinishReadClosesWithoutAStep) {
  a.files["level.trg"] = "0123";
  a.kit.open_resource(a.text("level.trg"));
  // No load has been started, so the close is the only file call expected here. The second call
  // finds nothing open and reports it.
  a.loader.finish_read();
  EXPECT_EQ(a.count("engine_004e7bc0"), 1u);
  EXPECT_EQ(a.count("engine_004e7ad0"), 0u);
  EXPECT_EQ(a.word(kOpen), 0u);
  a.loader.finish_read();  // the handle is gone now
  EXPECT_EQ(a.asserts(), Words{0x52BC48});
}

TEST_F(ResourceFiles, ExistsLeavesAnOpenResourceAlone) {
  a.files["level.trg"] = "0123";
  a.kit.open_resource(a.text("level.trg"));
  EXPECT_EQ(a.kit.file_exists(a.text("other.trg")), 0u);
  // This check finds the file and so receives a new handle from the host, 1, while the open
  // resource has handle 0. The size and the words below must still belong to the first open.
  EXPECT_EQ(a.kit.file_exists(a.text("level.trg")), 1u);
  EXPECT_EQ(a.word(0x561544), 4u);
  EXPECT_EQ(a.get<std::int16_t>(0x561560), 0);
  EXPECT_EQ(a.word(kOpen), 1u);
}

// Template and sub-folder are empty, so the path is the name alone. The name field at 0x561564
// keeps 15 characters and ends where the sub-folder begins, so a longer copy would change later
// paths. The path field keeps 49 of its 50 bytes for text.
TEST_F(ResourceFiles, LongNamesAreCutToTheirFields) {
  const std::string name(60, 'n');
  a.put<std::uint32_t>(kPath + 50, 0x5A5A5A5Au);
  a.kit.open_resource(a.text(name));
  EXPECT_EQ(std::string(a.bytes(0x561564, 16).c_str()), name.substr(0, 15));
  EXPECT_EQ(std::string(a.bytes(kPath, 50).c_str()), name.substr(0, 49));
  EXPECT_EQ(a.word(kPath + 50), 0x5A5A5A5Au);
}

// "[" and "{" differ by 0x20 just as "A" and "a" do, so folding by that bit alone would wrongly
// match them. An empty pattern matches nothing, unlike with strstr. In "aab" the match at 0 fails
// on its second character, and the search must start again at 1.
TEST_F(ResourceFiles, FindNoCaseFoldsOnlyAsciiLetters) {
  struct Case {
    const char* text;
    const char* pattern;
    int at;  // -1: no match
  } cases[] = {
      {"xyzxyzABC", "abc", 6}, {"", "", -1},        {"abc", "", -1},  {"", "a", -1},
      {"ab", "abc", -1},       {"A[B", "a{b", -1},  {"aab", "ab", 1}, {"Zz", "zZ", 0},
  };
  for (const Case& c : cases) {
    const std::uint32_t text = a.text(c.text);
    const std::uint32_t found = a.kit.find_no_case(text, a.text(c.pattern));
    EXPECT_EQ(found, c.at < 0 ? 0u : text + c.at) << c.text << " / " << c.pattern;
  }
}

}  // namespace
}  // namespace plankrun::testing
