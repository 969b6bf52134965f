// Loading the trigger file from the resources (a scripted run delivers the
// file's bytes), the loader's checks on damaged files, the default file and
// the file's deletion.

#include <gtest/gtest.h>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/worldkit/trigger_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kLoadFile = 0x4C5130;
constexpr std::uint32_t kInitDefaultFile = 0x4C5380;
constexpr std::uint32_t kDeleteTrigFile = 0x4C5100;
constexpr std::uint32_t kRemoveDualBuffer = 0x4C5DA0;

constexpr std::uint32_t kName = 0x5F1000;
constexpr std::uint32_t kExtension = 0x547958;
constexpr std::uint32_t kBuiltName = 0x7FF00C00;
// These words are the loader's globals. The tests fill them beforehand and read them back to see
// which ones a routine wrote.
constexpr std::uint32_t kNameWord = 0x56DD60;
constexpr std::uint32_t kKeptSize = 0x56DCB0;
constexpr std::uint32_t kMenuNames = 0x56E1B4;
constexpr std::uint32_t kRestartNames = 0x56E208;
constexpr std::uint32_t kSelectedRestart = 0x5477EC;
constexpr std::uint32_t kDualBuffer = 0x56E228;
// An arbitrary earlier size: finding it unchanged after a load proves that the loader did not
// reach the step that stores the kept size.
constexpr std::uint32_t kOldKept = 0x1234;

// Engine calls are recorded and scripted under names made from their addresses, so these strings
// serve both to supply replies and to check the calls.
const std::string kOpen = "engine_00449030";
const std::string kRead = "engine_00449230";
const std::string kShrink = "engine_0046f4e0";

// The loader runs here against scripted replies instead of a real resource: open answers with a
// size, the allocation with a block address, and read with the contents. The tests then look at
// the order of those calls, the relocated file in guest memory and the loader's global words.
class TriggerLoading : public TriggerArena {
 protected:
  TriggerLoading() {
    replay();
    a.put_text(kName, "LEVEL");
    a.put_text(kExtension, ".TRG");
    put_u32(kKeptSize, kOldKept);
  }

  // Loads the bytes as the resource the scripted run reads, into `block`.
  void load(const std::vector<std::uint8_t>& bytes, std::uint32_t block = kTrgBlock) {
    // The open's reply is the size of the file in bytes, which the loader passes on to the
    // allocation.
    a.services.scripted[kOpen] = {static_cast<std::int32_t>(bytes.size())};
    a.services.scripted["alloc"] = {static_cast<std::int32_t>(block)};
    // Scripted replies are 32-bit words, so the file's bytes are packed into words before read can
    // deliver them.
    const std::vector<std::int32_t> words = trg_words(bytes);
    a.services.scripted[kRead] = {words.begin(), words.end()};
    call(kLoadFile, kName);
  }
  std::string logged() const {
    std::string text;
    // All log lines are joined into one text, so a test can look for a part of a message, and an
    // empty result means nothing was logged.
    for (const auto& c : a.services.calls) {
      if (c.name == "printf_log") text += c.text;
    }
    return text;
  }
};

TEST_F(TriggerLoading, RowsAnswerAtTheirAddresses) {
  expect_native_rows({{kLoadFile, "TRG_LoadFile", 0, 1},
                      {kInitDefaultFile, "Trig_InitDefaultFile", 0, 0},
                      {kDeleteTrigFile, "Trig_DeleteTrigFile", 0, 0},
                      {kRemoveDualBuffer, "Trig_RemoveDualBuffer", 0, 0},
                      {0x4C5D90, "Trig_AllocateDualBuffer", 0, 0}});
}

// A file whose end node lies at `end`: a restart node, a stream node that
// fills the room, then the end node.
TrgFile file_ending_at(std::uint32_t end) {
  std::vector<TrgNode> nodes = {trg_restart({1, 2, 3}, {4, 5, 6}, "ack"), trg_stream_node(4, {}), trg_end()};
  // A first build with an empty stream measures where the end node falls. The gap up to `end` is
  // then filled with 16-bit words, so it must be even and not negative; the caller asserts the
  // resulting offset.
  const std::uint32_t first_end = build_trg_file(nodes).end_offset;
  nodes[1].stream = std::vector<std::uint16_t>((end - first_end) / 2, 7);
  return build_trg_file(nodes);
}

TEST_F(TriggerLoading, LoadsRelocatesAndKeepsTheBytesUpToTheEndNode) {
  // Both ends keep 0x1A4 bytes. The end node takes two bytes, so 0x1A2 + 2 is 0x1A4 as it stands,
  // while 0x1A0 + 2 = 0x1A2 is rounded up to a multiple of four.
  for (std::uint32_t end : {0x1A2u, 0x1A0u}) {
    const TrgFile file = file_ending_at(end);
    ASSERT_EQ(file.end_offset, end);
    a.services.calls.clear();
    // A block still recorded from the first round would raise the loader's assertion about a
    // second load.
    put_u32(kTrgFileBlockWord, 0);
    load(file.bytes);

    // The order matters: open supplies the size for the allocation, read needs the block, and the
    // shrink can come only once the end node has been found in the loaded data.
    EXPECT_EQ(call_names(), (std::vector<std::string>{kOpen, "alloc", kRead, "engine_00449660", kShrink}));
    EXPECT_EQ(args_of(kOpen), (std::vector<std::vector<std::uint32_t>>{{kBuiltName}}));
    EXPECT_EQ(a.services.calls[0].text, "LEVEL.TRG");
    EXPECT_EQ(a.bytes(kBuiltName, 10), std::string("LEVEL.TRG\0", 10));
    EXPECT_EQ(args_of("alloc"), (std::vector<std::vector<std::uint32_t>>{{static_cast<std::uint32_t>(file.bytes.size()), 0, 1, 0}}));
    EXPECT_EQ(args_of(kShrink), (std::vector<std::vector<std::uint32_t>>{{kTrgBlock, 0x1A4}}));
    EXPECT_EQ(u32(kKeptSize), 0x1A4u);
    EXPECT_EQ(u32(kNameWord), kName);
    EXPECT_EQ(u32(kTrgFileBlockWord), kTrgBlock);
    EXPECT_EQ(u32(kTrgNodeTableWord), kTrgBlock + 12);
    EXPECT_EQ(u32(kTrgNodeCountWord), 3u);
    // The node table follows the 12-byte header. Its entries are offsets in the file and become
    // guest addresses by adding the block's address.
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(u32(kTrgBlock + 12 + 4 * i), kTrgBlock + file.nodes[i]);
    EXPECT_TRUE(assertions().empty());
  }
}

TEST_F(TriggerLoading, ALongNameIsCutToTheScratch) {
  const std::string long_name(300, 'n');
  a.put_text(kName, long_name);
  load(build_trg_file({trg_end()}).bytes);
  // The name and extension make 304 characters, and the scratch holds 255 and a terminator. The
  // cut therefore takes the extension as well.
  EXPECT_EQ(a.services.calls[0].text, std::string(255, 'n'));
  EXPECT_EQ(a.bytes(kBuiltName + 254, 2), std::string("n\0", 2));
}

TEST_F(TriggerLoading, DamagedFilesAreReportedAndNeverReadPastTheirBytes) {
  struct Case {
    TrgDamage damage;
    std::vector<std::uint32_t> asserted;
    const char* logged;  // a part of the log line, or null for none
    bool relocated;
    bool kept;
  };
  // The damage decides how far a load gets. A short header or table stops it before relocation; a
  // last node outside the data, or one that is no end node, stops it before the shrink. A wrong
  // magic or version is asserted, but the load still runs to its end.
  const Case cases[] = {
      {TrgDamage::TooShortForHeader, {}, "LEVEL.TRG is too short for its header", false, false},
      {TrgDamage::TableBeyondData, {}, "LEVEL.TRG is too short for its node table", false, false},
      {TrgDamage::LastNodeOutside, {}, "outside the 50 bytes read", true, false},
      {TrgDamage::NoEndNodeLast, {0x5478C8}, nullptr, true, false},
      {TrgDamage::WrongMagic, {0x547940}, nullptr, true, true},
      {TrgDamage::WrongVersion, {0x54791C}, nullptr, true, true},
  };
  for (const Case& c : cases) {
    const int which = static_cast<int>(c.damage);
    a.services.calls.clear();
    put_u32(kTrgFileBlockWord, 0);
    // The old size goes back in for each case, since a case that keeps its file overwrites it.
    put_u32(kKeptSize, kOldKept);
    const std::vector<std::uint8_t> bytes = damaged_trg_file(c.damage);
    load(bytes);
    EXPECT_EQ(assertions(), c.asserted) << which;
    if (c.logged != nullptr) {
      EXPECT_NE(logged().find(c.logged), std::string::npos) << which << ": " << logged();
      EXPECT_EQ(args_of("printf_log"), (std::vector<std::vector<std::uint32_t>>{{kBuiltName}})) << which;
    } else {
      EXPECT_TRUE(logged().empty()) << which << ": " << logged();
    }
    if (!c.relocated) {
      EXPECT_EQ(u32(kTrgNodeCountWord), 0u) << which << ": no node is reachable";
      // Without relocation the block still holds the bytes exactly as read, with offsets in its
      // table.
      EXPECT_EQ(a.bytes(kTrgBlock, bytes.size()), std::string(bytes.begin(), bytes.end())) << which;
    } else {
      // The expected address is built from the low two bytes of the first table entry,
      // little-endian, added to the block.
      EXPECT_EQ(u32(kTrgBlock + 12), kTrgBlock + (bytes[12] | bytes[13] << 8)) << which;
    }
    EXPECT_EQ(args_of(kShrink).size(), c.kept ? 1u : 0u) << which;
    EXPECT_EQ(u32(kKeptSize), c.kept ? 0x34u : kOldKept) << which;
  }
}

TEST_F(TriggerLoading, ASecondLoadReplacesTheFirst) {
  const TrgFile file = build_trg_file({trg_restart({1, 2, 3}, {0, 0, 0}, "ack"), trg_end()});
  load(file.bytes, 0x700000);
  // The block word still names the first block here, which is what raises the assertion. The load
  // goes on regardless and points the globals at the new block.
  load(file.bytes, 0x710000);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547960}));
  EXPECT_EQ(u32(kTrgFileBlockWord), 0x710000u);
  EXPECT_EQ(u32(0x710000 + 12), 0x710000 + file.nodes[0]);
  EXPECT_TRUE(args_of("mem_delete").empty()) << "the first block is not freed";
}

TEST_F(TriggerLoading, NoMemoryForTheFileStopsTheGame) {
  // Open has to report a usable size, or the loader would stop before it ever asks for memory.
  a.services.scripted[kOpen] = {64};
  a.services.scripted["alloc"] = {0};
  EXPECT_THROW(world().trg_load_file(kName), runtime::RetailFailure);
  // The default file allocates its own block, so it gets its own failing reply.
  a.services.scripted["alloc"] = {0};
  EXPECT_THROW(world().trig_init_default_file(), runtime::RetailFailure);
}

// A file the open cannot open (size -1) stops with that reason and its name,
// before anything is allocated; a file with a size but no memory keeps the
// allocation's reason.
TEST_F(TriggerLoading, AStopNamesWhyTheFileCouldNotBeLoaded) {
  const struct {
    std::int32_t size;
    std::string stop;
    std::size_t allocations;
  } cases[] = {
      {-1, "TRG_LoadFile: the trigger file LEVEL.TRG could not be opened", 0},
      {64, "TRG_LoadFile: no memory for the trigger file LEVEL.TRG (64 bytes)", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    a.services.calls.clear();
    put_u32(kTrgFileBlockWord, 0);
    a.services.scripted[kOpen] = {c.size};
    a.services.scripted["alloc"] = {0};
    // If nothing is thrown this stays empty and the comparison with the expected reason fails.
    std::string stop;
    try {
      world().trg_load_file(kName);
    } catch (const runtime::RetailFailure& failure) {
      stop = failure.what();
    }
    EXPECT_EQ(stop, c.stop);
    EXPECT_EQ(args_of("alloc").size(), c.allocations);
    EXPECT_EQ(u32(kTrgFileBlockWord), 0u) << "no block is recorded";
  }
}

TEST_F(TriggerLoading, TheDefaultFileIsOneRestartNamedAck) {
  constexpr std::uint32_t kBlock = 0x720000;
  // The three words start nonzero so that the later sum of 0 shows each of them was cleared.
  put_u32(kMenuNames, 3);
  put_u32(kRestartNames, 4);
  put_u32(kSelectedRestart, 5);
  a.services.scripted["alloc"] = {static_cast<std::int32_t>(kBlock)};
  call(kInitDefaultFile);
  EXPECT_EQ(args_of("alloc"), (std::vector<std::vector<std::uint32_t>>{{50, 1, 1, 0}}));
  // The header takes 12 bytes and the two table entries 8, so the restart begins at 20. Its
  // position is at 24, its angles at 36, its name at 42 and its stream's closing 0xFFFF at 46. The
  // end node at 48 brings the file to 50 bytes. The table is written with guest addresses, so no
  // relocation follows.
  const std::vector<std::uint8_t> expected = {
      0x5F, 0x54, 0x52, 0x47, 2, 0, 0, 0, 2, 0, 0, 0,  // header; +10 not written
      0x14, 0, 0x72, 0, 0x30, 0, 0x72, 0,               // block + 20, block + 48
      8, 0, 0, 0,                                       // restart, no links
      0, 0, 0, 0, 0x30, 0xF8, 0xFF, 0xFF, 0, 0, 0, 0,   // 0, -2000, 0
      11, 0, 22, 0, 33, 0, 'a', 'c', 'k', 0, 0xFF, 0xFF, 255, 0};
  EXPECT_EQ(a.bytes(kBlock, 50), std::string(expected.begin(), expected.end()));
  EXPECT_EQ(u32(kTrgFileBlockWord), kBlock);
  EXPECT_EQ(u32(kTrgNodeCountWord), 2u);
  EXPECT_EQ(u32(kMenuNames) + u32(kRestartNames) + u32(kSelectedRestart), 0u);

  constexpr std::uint32_t kOut = 0x7FF01520;
  // Decoding node 0 returns the address just past the position, 24 + 12 = 36, and scales the
  // coordinates by 4096, so -2000 becomes -8192000.
  EXPECT_EQ(call(kDecodeNodePosition, kOut, 0u), kBlock + 36);
  EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{0, -2000 * 4096, 0}));
  // The name and its terminator take four bytes, 42 to 45, which ends on an even address, so no
  // padding is skipped.
  EXPECT_EQ(call(kSkipAlignedCString, kBlock + 42), kBlock + 46) << "the stream follows the name";
}

TEST_F(TriggerLoading, DeletingFreesTheFileAndTheDualBuffer) {
  put_u32(kMenuNames, 3);
  put_u32(kRestartNames, 4);
  // With no block recorded nothing is freed, yet the name counts are still cleared.
  call(kDeleteTrigFile);
  EXPECT_TRUE(args_of("mem_delete").empty());
  EXPECT_EQ(u32(kMenuNames) + u32(kRestartNames), 0u);

  const LaidTrg laid = lay({trg_end()});
  put_u32(kMenuNames, 3);
  call(kDeleteTrigFile);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<std::vector<std::uint32_t>>{{laid.block}}));
  EXPECT_EQ(u32(kTrgFileBlockWord), 0u);
  EXPECT_EQ(u32(kMenuNames), 0u);
  // These two words go on describing the freed block after a delete. The zeroed block word is what
  // tells that the file is gone.
  EXPECT_EQ(u32(kTrgNodeTableWord), laid.block + 12) << "the table and count keep their values";
  EXPECT_EQ(u32(kTrgNodeCountWord), 1u);

  call(kRemoveDualBuffer);
  // The count is still the one from the file: a dual buffer word of 0 makes the removal do
  // nothing.
  EXPECT_EQ(args_of("mem_delete").size(), 1u);
  put_u32(kDualBuffer, 0x730000);
  call(kRemoveDualBuffer);
  EXPECT_EQ(args_of("mem_delete").back(), (std::vector<std::uint32_t>{0x730000}));
  // Zeroing the word after the free keeps a repeated removal from freeing the same buffer twice.
  EXPECT_EQ(u32(kDualBuffer), 0u);
}

}  // namespace
}  // namespace plankrun::testing
