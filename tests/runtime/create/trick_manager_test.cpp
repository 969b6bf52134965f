// The trick manager and the player trick tables, by retail address.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitdll/kits/kits.h"
#include "shared/tricks/trick_database.h"
#include "shared/tricks/trick_table.h"
#include "tests/support/kits_arena.h"
#include "tests/support/native_rows.h"
#include "tests/support/tricks_bin_builder.h"

namespace plankrun::testing {
namespace {

using Words16 = std::vector<std::uint16_t>;
// Guest addresses of the trick image, the manager object, the output table and the block handed
// out for a loaded record.
constexpr std::uint32_t kImage = 0x00800000;
constexpr std::uint32_t kManager = 0x00600000;
constexpr std::uint32_t kTable = 0x00620000;
constexpr std::uint32_t kLoadedBlock = 0x00630000;

// Lays out a small trick image with two tricks and three characters. The native tables are
// compared with those the shared builder makes from the same image.
class TrickManagerTest : public KitsArena {
 protected:
  TrickManagerTest() {
    hop = builder.add_trick({6, 1}, "Hop", 3);
    twirl = builder.add_trick({11, 9}, "twirl", 7, 0x20);
    // Characters are numbered in the order they are added. 0 and 1 get different tricks, so a
    // finished table shows whose key stream was read.
    builder.add_character({{{6, 1}, hop, 0}});
    builder.add_character({{{11, 9}, twirl, 0}});
    builder.add_character({{{3, 3, 3, 11}, hop, 0}});  // a four-button entry: a note, no fault
    image = builder.build();
    a.memory.write(kImage, image);
    // The natives find the image through these two words: its start, and the start of section 0
    // within it.
    put_u32(0x56A894, kImage);
    put_u32(0x568688, kImage + static_cast<std::uint32_t>(builder.section_offset(0)));
    a.put_text(0x54108C, "trick_runtime.cpp");
    // The character blocks are 260 bytes apart, each with a 53-byte map at +204. These maps, the
    // shared one and the loaded one are all filled with 255, the same map expected() uses, so only
    // the stream can make the tables differ.
    for (std::uint32_t c = 0; c < 3; ++c) a.memory.write(0x568A6C + 260 * c + 204, std::vector<std::uint8_t>(53, 255));
    a.memory.write(0x56A690, std::vector<std::uint8_t>(53, 255));
    a.memory.write(kLoadedBlock, std::vector<std::uint8_t>(53, 255));
  }
  // The table the shared builder makes for that character's stream.
  Words16 expected(int character) {
    // Works on a copy, so the member image stays as built. The native lower-cases names in the
    // guest image, not in this one.
    std::vector<std::uint8_t> copy = image;
    copy.resize(0x8190, 0);
    const runtime::TrickDatabase database = runtime::TrickDatabase::build(copy);
    return runtime::trick_table_build_for_player(database, copy, builder.character_stream_offset(character),
                                                 std::vector<std::uint8_t>(53, 255));
  }
  // Reads the output table back as 16-bit words.
  Words16 table(std::size_t words) const {
    Words16 out;
    for (std::size_t i = 0; i < words; ++i) out.push_back(a.get<std::uint16_t>(kTable + 2 * static_cast<std::uint32_t>(i)));
    return out;
  }

  TricksBinBuilder builder;
  std::vector<std::uint8_t> image;
  std::uint16_t hop = 0, twirl = 0;
};

TEST_F(TrickManagerTest, NativesSitAtTheirRetailAddresses) {
  expect_native_rows({{0x416050, "TrickConfig_FindByCharacter", 0, 1},
                      {0x4BB4F0, "Tricks_InitializeManager", 2, 0},
                      {0x4BB790, "TrickManager_Destructor", 2, 0},
                      {0x4BB770, "TrickManager_DeletingDestructor", 2, 1},
                      {0x4BCF00, "TrickTable_BuildForPlayer", 2, 2},
                      {0x4BD1E0, "TrickRuntime_BuildPlayerTables", 0, 0},
                      {0x4C4570, "TrickTips_Reset", 0, 0}});
  // The block address is plain arithmetic: 0x568A6C + 260 * 3 = 0x568D78.
  EXPECT_EQ(call(0x416050, 3), 0x568D78u);
}

TEST_F(TrickManagerTest, TheManagerListsTheTricksAndUnloadsOnlyWhatItLoaded) {
  // The answer of engine_00492a90 is kept at +5128, and the destructor calls engine_00492b20 only
  // when it is nonzero. Running both values shows the manager leaves alone an image it didn't
  // load.
  for (const std::uint32_t loaded : {0u, 1u}) {
    forget_calls();
    a.host.answers["engine_00492a90"] = loaded;
    EXPECT_EQ(method(0x4BB4F0, kManager), kManager);
    EXPECT_EQ(u32(kManager), 0x519828u);
    // Entries start at +4 and are 40 bytes apart, the second at +44. The count at +5124 therefore
    // leaves room for 128 of them: 4 + 128 * 40 = 5124.
    EXPECT_EQ(u32(kManager + 5124), 2u);
    EXPECT_EQ(u32(kManager + 5128), loaded);
    EXPECT_EQ(a.memory.cstring(kManager + 4, 32), "hop");  // lower-cased, in the image too
    // After the 32 bytes of name come the trick's id at +32 and the 3 given to the builder at +34.
    EXPECT_EQ((std::vector<int>{a.get<std::uint16_t>(kManager + 4 + 32), a.get<std::uint16_t>(kManager + 4 + 34)}),
              (std::vector<int>{hop, 3}));
    EXPECT_EQ(a.memory.cstring(kManager + 44, 32), "twirl");
    EXPECT_EQ(a.get<std::uint16_t>(kManager + 44 + 38), 0x20);
    method(0x4BB770, kManager, 1);
    EXPECT_EQ(u32(kManager), 0x5184B4u);
    // Expects no call when the answer was 0 and one when it was 1.
    EXPECT_EQ(args_of("engine_00492b20").size(), loaded);
    EXPECT_EQ(args_of("operator_delete"), (std::vector<std::vector<std::uint32_t>>{{kManager}}));
  }
}

TEST_F(TrickManagerTest, TheTableFollowsTheSlotsCharacterBlockAndKeyStream) {
  struct Case {
    const char* what;
    std::uint32_t loaded, character, costume, mapped;
    int stream;
  };
  // The shared block's key stream word points at character 1's stream.
  put_u32(0x56A850, kImage + static_cast<std::uint32_t>(builder.character_stream_offset(1)));
  a.host.answers["engine_004b1570"] = kLoadedBlock;
  // The stream column tells whose stream must be used. Character 0 normally reads stream 0, but
  // costume 2 switches it to the shared block, whose stream word was pointed at character 1's
  // stream above. A loaded record also ends up with stream 1, although the character answer is 0.
  for (const Case& c : {Case{"character 1", 0, 1, 0, 0, 1}, Case{"character 0", 0, 0, 0, 0, 0},
                        Case{"character 0 in costume 2", 0, 0, 2, 0, 1},
                        Case{"a loaded record", 1, 0, 0, 1, 1}}) {
    forget_calls();
    // A pattern behind the table shows where writing stopped: the word after the last expected one
    // must still be 0xEEEE.
    a.memory.write(kTable, std::vector<std::uint8_t>(64, 0xEE));
    a.host.answers["engine_004b1430"] = c.loaded;
    a.host.answers["engine_004b0c60"] = c.character;
    a.host.answers["engine_004b0cd0"] = c.costume;
    a.host.answers["engine_004b1980"] = c.mapped;
    // The arguments are the manager, here 0, then the player slot and the output table. Slot 1
    // comes back as the second argument of the engine_004b1430 call.
    method(0x4BCF00, 0, 1, kTable);
    const Words16 want = expected(c.stream);
    EXPECT_EQ(table(want.size()), want) << c.what;
    EXPECT_EQ(a.get<std::uint16_t>(kTable + 2 * static_cast<std::uint32_t>(want.size())), 0xEEEE) << c.what;
    EXPECT_EQ(args_of("engine_004b1430"), (std::vector<std::vector<std::uint32_t>>{{0x56C580, 1}})) << c.what;
  }
  // Each case forgets the earlier calls, so this and the next check see only the loaded record's
  // case.
  EXPECT_EQ(args_of("engine_004b1980"), (std::vector<std::vector<std::uint32_t>>{{0}}));
  EXPECT_EQ(args_of("engine_004b1570"), (std::vector<std::vector<std::uint32_t>>{{0x56C580, 1}}));
  EXPECT_EQ(u32(0x568638), 1335u);
  EXPECT_EQ(a.memory.cstring(0x56881C, 32), "trick_runtime.cpp");
}

TEST_F(TrickManagerTest, ANewNoteStopsTheBuild) {
  // Character 2 is the one whose entry has four buttons.
  a.host.answers["engine_004b0c60"] = 2;
  try {
    // Called on the kit and not by address, so that the fault arrives as an exception whose text
    // can be checked.
    kits->create_obj_kit.trick_table_build(0, 0, kTable);  // the entry thunk makes it the fatal stop
    ADD_FAILURE() << "no fault";
  } catch (const runtime::TrickDatabaseFault& fault) {
    EXPECT_EQ(std::string(fault.what()), "TrickTable_BuildForPlayer: Too many buttons");
  }
  // A finished build leaves 1335 here; the different number shows that this one stopped on the
  // way.
  EXPECT_EQ(u32(0x568638), 1215u);
  forget_calls();
  // A table address of 0 raises an assertion. The character answer is still 2, yet no stop
  // follows, so the native returns before it reads the stream.
  method(0x4BCF00, 0, 0, 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x541454}));
}

TEST_F(TrickManagerTest, BothPlayersTablesWithATemporaryManager) {
  for (const std::uint32_t players : {1u, 2u}) {
    forget_calls();
    put_u32(0x533F3C, players);
    // The first player's table address is in the higher of the two words, the second player's in
    // the lower.
    put_u32(0x568A50, 0x00640000);
    put_u32(0x568A4C, 0x00650000);
    a.host.answers["operator_new"] = kManager;
    a.host.answers["engine_004bb4f0"] = kManager;
    call(0x4BD1E0);
    std::vector<std::vector<std::uint32_t>> builds = {{kManager, 0, 0x00640000}};
    if (players == 2) builds.push_back({kManager, 1, 0x00650000});
    // The manager's size: its last word, at +5128, ends at 5132.
    EXPECT_EQ(args_of("operator_new"), (std::vector<std::vector<std::uint32_t>>{{5132}}));
    EXPECT_EQ(args_of("engine_004bb4f0"), (std::vector<std::vector<std::uint32_t>>{{kManager}}));
    EXPECT_EQ(args_of("engine_004bcf00"), builds);
    // The temporary manager is destroyed with flag 1, which also frees its block.
    EXPECT_EQ(args_of("engine_004bb770"), (std::vector<std::vector<std::uint32_t>>{{kManager, 1}}));
  }
  // No block: nothing constructed or deleted, the tables built with a manager of 0.
  forget_calls();
  a.host.answers["operator_new"] = 0;
  call(0x4BD1E0);
  EXPECT_TRUE(args_of("engine_004bb4f0").empty());
  EXPECT_TRUE(args_of("engine_004bb770").empty());
  // The player count is still 2 from the loop; the first build is checked for the 0 manager.
  EXPECT_EQ(args_of("engine_004bcf00").front().front(), 0u);
}

TEST_F(TrickManagerTest, TipsReset) {
  // The pattern tells the fields the reset writes from those it leaves: +88 and +264 become 0 and
  // the byte at +272 becomes 1, while the word at +84, just before the first cleared one, keeps
  // its 0xAB bytes.
  a.memory.write(0x56DB98, std::vector<std::uint8_t>(276, 0xAB));
  call(0x4C4570);
  EXPECT_EQ(u32(0x56DB98 + 88), 0u);
  EXPECT_EQ(u32(0x56DB98 + 264), 0u);
  EXPECT_EQ(u32(0x56DB98 + 84), 0xABABABABu);
  EXPECT_EQ(a.get<std::uint8_t>(0x56DB98 + 272), 1);
}

}  // namespace
}  // namespace plankrun::testing
