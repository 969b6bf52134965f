// The package preload on the kit, in replay mode (the scripted reads stand
// for the package) and with a recording host (failed allocations and short
// reads), and the stream object's constructor and destructors.

#include <gtest/gtest.h>

#include "tests/runtime/core/core_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Calls = LoggedCalls;

// Drives the preload through its whole sequence of opening a package, reading a 16-byte header,
// allocating and reading the directory and file tables, and closing. Two global pointers hold the
// tables and a 256-byte buffer holds the name of the loaded package; that name decides whether a
// call returns at once, releases old tables or starts clean. The tests compare the exact order of
// engine calls, then the pointers and the name. Unloading and the stream object's life cycle are
// checked in the same way.
constexpr std::uint32_t kName = 0x6A72BC;
constexpr std::uint32_t kLoadedName = 0x6A7578;
constexpr std::uint32_t kDirectories = 0x6A7678;
constexpr std::uint32_t kFiles = 0x6A767C;
constexpr std::uint32_t kHandle = 0x7F000010;
constexpr std::uint32_t kDirectoryBlock = 0x30000000;
constexpr std::uint32_t kFileBlock = 0x30001000;

constexpr const char* kOpen = "engine_005013f9";
constexpr const char* kRead = "engine_00502358";
constexpr const char* kClose = "engine_00500e7b";
constexpr const char* kNew = "engine_005002fe";
constexpr const char* kDelete = "engine_005002f3";

constexpr int kMagic = 0x32524B50;

struct Preload : CoreArena {
  Preload() {
    // Replay has to be on before a test scripts anything; the empty loaded name then means that no
    // package is held.
    replay();
    put_text(kName, "ALL.PKR");
    put_text(kLoadedName, "");
  }
  // The package's reads in replay: the header, then `words` more.
  void package(int directories, int files, std::initializer_list<int> more = {}, int magic = kMagic) {
    script(kOpen, {static_cast<int>(kHandle)});
    // The header is four words: the magic, a word that the tests give different values, the
    // directory count and the file count.
    script(kRead, {magic, 0, directories, files});
    script(kRead, more);
  }
  std::string loaded() const { return memory.cstring(kLoadedName, 256); }
};

TEST(PackagePreload, ReadsTheHeaderAndBothTables) {
  Preload p;
  std::vector<int> tables;
  // One directory record of 40 bytes makes 10 words and two file records of 48 bytes make 24.
  // Every word has a different value, so a shifted or swapped table would show.
  for (int i = 0; i < 10 + 24; ++i) tables.push_back(0x01010101 * (i + 1));
  p.script(kOpen, {static_cast<int>(kHandle)});
  p.script(kRead, {kMagic, 0x1234, 1, 2});
  for (int w : tables) p.services.scripted[kRead].push_back(w);
  // The first answer becomes the directory table and the second the file table, in the order in
  // which the blocks are requested.
  p.script(kNew, {static_cast<int>(kDirectoryBlock), static_cast<int>(kFileBlock)});

  EXPECT_EQ(p.core.pkr_preload(kName), 1u);
  // A read passes the buffer, the record size, the record count and the handle. The block sizes
  // are the products: 1 * 40 = 40 and 2 * 48 = 96.
  EXPECT_EQ(p.logged(), (Calls{
                           {kOpen, {kName, 0x54B348}},
                           {kRead, {0x7FF00890, 16, 1, kHandle}},
                           {kNew, {40}},
                           {kRead, {kDirectoryBlock, 40, 1, kHandle}},
                           {kNew, {96}},
                           {kRead, {kFileBlock, 48, 2, kHandle}},
                           {kClose, {kHandle}},
                       }));
  EXPECT_EQ(p.loaded(), "ALL.PKR");
  EXPECT_EQ(p.get<std::uint32_t>(kDirectories), kDirectoryBlock);
  EXPECT_EQ(p.get<std::uint32_t>(kFiles), kFileBlock);
  EXPECT_EQ(p.i32s(kDirectoryBlock, 10), std::vector<int>(tables.begin(), tables.begin() + 10));
  EXPECT_EQ(p.i32s(kFileBlock, 24), std::vector<int>(tables.begin() + 10, tables.end()));

  // The same name again answers at once.
  p.services.calls.clear();
  EXPECT_EQ(p.core.pkr_preload(kName), 1u);
  EXPECT_TRUE(p.services.calls.empty());

  // Another name releases the first package's tables first.
  p.put_text(0x6A7400, "OTHER.PKR");
  // The scripted answers are used up, so this open answers 0. The old tables are gone by then, and
  // the new name is recorded all the same.
  p.core.pkr_preload(0x6A7400);
  const Calls calls = p.logged();
  // The iterators below reach three calls into the log, so a shorter one must stop the test here.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + 3),
            (Calls{{kDelete, {kDirectoryBlock}}, {kDelete, {kFileBlock}}, {kOpen, {0x6A7400, 0x54B348}}}));
  EXPECT_EQ(p.loaded(), "OTHER.PKR");
}

TEST(PackagePreload, EmptyCountsAskForTwoEmptyBlocks) {
  Preload p;
  p.package(0, 0);
  // A count of zero is not a failure: both blocks are still requested with size 0, both reads are
  // made with count 0, and the call succeeds.
  p.script(kNew, {static_cast<int>(kDirectoryBlock), static_cast<int>(kFileBlock)});
  EXPECT_EQ(p.core.pkr_preload(kName), 1u);
  EXPECT_EQ(p.logged(), (Calls{
                           {kOpen, {kName, 0x54B348}},
                           {kRead, {0x7FF00890, 16, 1, kHandle}},
                           {kNew, {0}},
                           {kRead, {kDirectoryBlock, 40, 0, kHandle}},
                           {kNew, {0}},
                           {kRead, {kFileBlock, 48, 0, kHandle}},
                           {kClose, {kHandle}},
                       }));
  EXPECT_EQ(p.get<std::uint32_t>(kDirectories), kDirectoryBlock);
}

TEST(PackagePreload, AnythingButAWholePackageLeavesNoTables) {
  struct Case {
    const char* what;
    int directories, files, magic;
    Calls tail;  // the calls after the header read
  };
  // 0x06666667 * 40 is 4294967320, which would wrap to 24 in 32 bits, and 0x05555556 * 48 is
  // 4294967328, which would wrap to 32. Both are refused before a block is requested, since such a
  // block would be far too small for the count.
  const Case cases[] = {
      {"wrong magic", 1, 1, 0x31524B50, {{kClose, {kHandle}}}},
      // 0x06666667 x 40 does not fit 32 bits.
      {"directory table too large", 0x06666667, 1, kMagic, {{kClose, {kHandle}}}},
      // 0x05555556 x 48 does not fit either: the directory table goes again.
      {"file table too large", 1, 0x05555556, kMagic,
       {{kNew, {40}}, {kRead, {kDirectoryBlock, 40, 1, kHandle}}, {kDelete, {kDirectoryBlock}}, {kClose, {kHandle}}}},
  };
  for (const Case& c : cases) {
    Preload p;
    // No package name is loaded, so these leftover pointers are set to zero without being
    // released; no delete for them appears among the calls.
    p.put<std::uint32_t>(kDirectories, 0xAAAA);
    p.put<std::uint32_t>(kFiles, 0xBBBB);
    p.package(c.directories, c.files, {}, c.magic);
    p.script(kNew, {static_cast<int>(kDirectoryBlock)});
    EXPECT_EQ(p.core.pkr_preload(kName), 0u) << c.what;
    const Calls calls = p.logged();
    // The first two calls are the open and the header read, the same in each row, so the
    // comparison starts after them.
    EXPECT_EQ(Calls(calls.begin() + 2, calls.end()), c.tail) << c.what;
    EXPECT_EQ(p.get<std::uint32_t>(kDirectories), 0u) << c.what;
    EXPECT_EQ(p.get<std::uint32_t>(kFiles), 0u) << c.what;
    EXPECT_EQ(p.loaded(), "ALL.PKR") << c.what;  // the name stays recorded
  }
}

TEST(PackagePreload, FailedAllocationsAndShortReadsOfALiveHost) {
  struct Case {
    const char* what;
    std::uint32_t new_answer;
    std::vector<std::uint32_t> read_counts;  // what each read delivers
    Words deleted;
  };
  // The header announces two directories and one file. In the last row the directory read delivers
  // 1 of 2 records, so the block just allocated has to be released. In the first two rows no block
  // exists yet and nothing may be deleted.
  const Case cases[] = {
      {"no block", 0, {1}, {}},
      {"short header", kDirectoryBlock, {0}, {}},
      {"short directory table", kDirectoryBlock, {1, 1}, {kDirectoryBlock}},
  };
  for (const Case& c : cases) {
    CoreArena a;
    a.put_text(kName, "ALL.PKR");
    a.put_text(kLoadedName, "");
    a.host.answers[kOpen] = kHandle;
    a.host.answers[kNew] = c.new_answer;
    std::size_t reads = 0;
    // The hook runs while the read is in progress, so the answer it sets is the one this same read
    // returns.
    a.host.during = [&](const SeenCall& call) {
      if (call.name != kRead) return;
      // A live host copies no scripted words, so the header is placed in the read buffer by hand
      // on the first read. It is valid in each row, which leaves the delivered count as the only
      // fault in the short header row.
      if (reads == 0) a.put_i32s(0x7FF00890, {kMagic, 0, 2, 1});
      a.host.answers[kRead] = reads < c.read_counts.size() ? c.read_counts[reads] : 0;
      ++reads;
    };
    EXPECT_EQ(a.core.pkr_preload(kName), 0u) << c.what;
    Words deleted;
    for (const SeenCall& call : a.seen(kDelete)) deleted.push_back(call.args[0]);
    EXPECT_EQ(deleted, c.deleted) << c.what;
    // Once the open has succeeded, each way out has to close the handle exactly once.
    EXPECT_EQ(a.seen(kClose).size(), 1u) << c.what;
    EXPECT_EQ(a.get<std::uint32_t>(kDirectories), 0u) << c.what;
    EXPECT_EQ(a.get<std::uint32_t>(kFiles), 0u) << c.what;
  }
}

TEST(PackagePreload, UnopenedAndOverLongNames) {
  Preload p;
  p.put<std::uint32_t>(kDirectories, 0xAAAA);
  EXPECT_EQ(p.core.pkr_preload(kName), 0u);  // the open answers 0
  EXPECT_EQ(p.get<std::uint32_t>(kDirectories), 0u);
  EXPECT_EQ(p.loaded(), "ALL.PKR");
  // Recorded: the same name answers 1 without opening anything.
  p.services.calls.clear();
  // The name is recorded before the open is tried, so a 1 here means only that the name matches;
  // the directory pointer is still null.
  EXPECT_EQ(p.core.pkr_preload(kName), 1u);
  EXPECT_TRUE(p.services.calls.empty());

  // A name that does not fit the 256-byte buffer is refused untouched.
  p.put_text(0x6A7000, std::string(256, 'n'));
  EXPECT_EQ(p.core.pkr_preload(0x6A7000), 0u);
  // The refusal comes before any release or open, so the package recorded earlier stays in place.
  EXPECT_TRUE(p.services.calls.empty());
  EXPECT_EQ(p.loaded(), "ALL.PKR");
  p.put_text(0x6A7000, std::string(255, 'n'));
  EXPECT_EQ(p.core.pkr_preload(0x6A7000), 0u);  // fits: recorded, then not opened
  EXPECT_EQ(p.loaded(), std::string(255, 'n'));
}

TEST(PackageUnload, ClearsTheNameAndBothTablesWhateverTheArgument) {
  Preload p;
  p.put_text(kLoadedName, "ALL.PKR");
  p.put_text(0x55FE10, "");
  p.put<std::uint32_t>(kDirectories, kDirectoryBlock);
  p.put<std::uint32_t>(kFiles, kFileBlock);
  p.put_text(0x6A7000, "unrelated");
  // The argument names a different package, and the loaded one is released all the same.
  p.core.pkr_unload(0x6A7000);
  EXPECT_EQ(p.loaded(), "");
  EXPECT_EQ(p.logged(), (Calls{{kDelete, {kDirectoryBlock}}, {kDelete, {kFileBlock}}}));
  EXPECT_EQ(p.get<std::uint32_t>(kDirectories), 0u);
  EXPECT_EQ(p.get<std::uint32_t>(kFiles), 0u);
  p.services.calls.clear();
  p.core.pkr_unload(0);  // nothing loaded: the two null tables are released all the same
  EXPECT_EQ(p.logged(), (Calls{{kDelete, {0}}, {kDelete, {0}}}));
}

TEST(StreamObject, ConstructDestructAndScalarDelete) {
  constexpr std::uint32_t kStream = 0x6A4500;
  Preload p;
  // Both fields get values other than those expected, so the check proves that the constructor
  // writes them.
  p.put<std::uint32_t>(kStream + 0x2458, 7);
  p.put<std::uint16_t>(kStream + 0x245C, 0xFFFF);
  EXPECT_EQ(p.core.stream_construct(kStream), kStream);
  EXPECT_EQ(p.get<std::uint32_t>(kStream), 0x519A18u);
  EXPECT_EQ(p.get<std::uint32_t>(kStream + 0x2458), 0xFFFFFFFFu);
  EXPECT_EQ(p.get<std::uint16_t>(kStream + 0x245C), 0u);

  // A nonzero word at +4 calls for engine_004ebfe0 first, and bit 0 of the flags then frees the
  // object itself. Flags of 3 free it just as 1 does.
  const std::tuple<std::uint32_t, std::uint32_t, Calls> cases[] = {
      {0, 0, {}},
      {0x30000000, 0, {{"engine_004ebfe0", {kStream}}}},
      {0, 1, {{kDelete, {kStream}}}},
      {0x30000000, 3, {{"engine_004ebfe0", {kStream}}, {kDelete, {kStream}}}},
  };
  for (const auto& [owned, flags, calls] : cases) {
    p.services.calls.clear();
    // The table pointer is wiped before each case, so finding it again shows that the destructor
    // stores it even when there is nothing to release.
    p.put<std::uint32_t>(kStream, 0);
    p.put<std::uint32_t>(kStream + 4, owned);
    // The object's address is returned even when the object has just been freed, so callers must
    // not take the result as proof that it still exists.
    EXPECT_EQ(p.core.stream_scalar_delete(kStream, flags), kStream);
    EXPECT_EQ(p.get<std::uint32_t>(kStream), 0x519A18u);
    EXPECT_EQ(p.logged(), calls) << owned << " " << flags;
  }
}

}  // namespace
}  // namespace plankrun::testing
