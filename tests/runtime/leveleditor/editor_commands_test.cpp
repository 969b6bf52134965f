// The editor commands, the editor maps, the park name, the shading of the
// generated park's objects and the park buffer pipeline, by retail address.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/leveleditor/editor_layout.h"
#include "tests/runtime/leveleditor/editor_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::leveleditor::layout;
using Calls = std::vector<std::vector<std::uint32_t>>;

// Entry points that the tests pass to call(). kLoadBuffer is also in the run_natives list of
// EditorLoad, so a test that enters through kDiscard goes through the real load.
constexpr std::uint32_t kCommand = 0x432860, kInitCommands = 0x4331D0, kMapsAlloc = 0x4326A0,
                        kMapsFree = 0x4327A0, kSetParkName = 0x432980, kSetShade = 0x4328C0,
                        kBufferAlloc = 0x432960, kLoadBuffer = 0x433280, kDiscard = 0x433220, kSave = 0x433260;
// Engine routines that the tested code calls out to. A call shows up under its address in the
// hook's record, as for kParse in EditorLoad, or under a name made from the address in eight
// lower-case hex digits: kSerialize, 0x43C480, is answered as "engine_0043c480".
constexpr std::uint32_t kNewZeroed = 0x4436A0, kInitialize = 0x4397D0, kInitStatics = 0x4399A0,
                        kSelectVariant = 0x43A280, kFinalize = 0x43D400, kBuildNodes = 0x43E980,
                        kDestruct = 0x439900, kDelete = 0x4436D0, kParse = 0x43C050, kSerialize = 0x43C480,
                        kUnloadOutPsx = 0x43BF80;
// Game words are unsigned, so -1 has to be compared as 0xFFFFFFFF.
constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;

// Fixture that puts the two name formats into game memory. EditorLoad allocates the maps in its
// own constructor, which prints a park name, and so relies on this one having run.
class EditorCommands : public EditorArena {
 protected:
  EditorCommands() {
    // The default format is reached through a pointer word, while the format for a given name lies
    // in place as characters.
    put_u32(L::kDefaultNameFormat, text("Park %d"));
    put_text(L::kNameFormat, "Name: %s");
  }
  std::string park_name() const { return text_at(L::kParkNameText); }
};

// Ties each address to its name and argument count. The last number agrees with the words the
// tests pass: two for 0x432860 and none for 0x4326A0.
TEST(EditorNatives, EveryRoutineAnswersAtItsRetailAddress) {
  expect_native_rows({{0x432860, "EditorGlobal_Command", 0, 2},
                      {0x4331D0, "EditorGlobal_InitCommands", 0, 1},
                      {0x433200, "EditorGlobal_CommandNothing", 0, 0},
                      {0x433210, "EditorGlobal_CommandRun", 0, 0},
                      {0x432840, "EditorGlobal_NothingA", 0, 0},
                      {0x432850, "EditorGlobal_NothingB", 0, 0},
                      {0x4326A0, "EditorMaps_Alloc", 0, 0},
                      {0x4327A0, "EditorMaps_Free", 0, 0},
                      {0x432980, "EditorGlobal_SetParkName", 0, 2},
                      {0x4328C0, "EditorObjects_SetShade", 0, 2},
                      {0x432960, "EditorBuffer_Alloc", 0, 1},
                      {0x433280, "CustomPark_LoadBuffer", 0, 2},
                      {0x433220, "CustomPark_Discard", 0, 0},
                      {0x433250, "CustomPark_UnloadPsx", 0, 0},
                      {0x433260, "CustomPark_Save", 0, 1},
                      {0x4333C0, "LevelEditor_Run", 0, 0},
                      {0x4334D0, "LevelEditor_Construct", 0, 1},
                      {0x4338E0, "LevelEditor_Destruct", 0, 1},
                      {0x433CB0, "LevelEditor__Update", 0, 1},
                      {0x434710, "LevelEditor__ResetState", 0, 1}});
}

TEST_F(EditorCommands, CommandNumbersAreUnsignedAndOnlyZeroToThreeDoAnything) {
  // The last two numbers are negative when read as signed, so a signed comparison with 3 would let
  // them through. Four is the first number out of range.
  for (const std::uint32_t number : {4u, 100u, 0x80000000u, kMinusOne}) call(kCommand, number, 0);
  EXPECT_TRUE(call_names().empty());
  call(kCommand, 2, 0);
  EXPECT_EQ(engine_calls(kUnloadOutPsx), (Calls{{0}}));
  const std::uint32_t record = block(8);
  // Command 3 passes the record to kSerialize and stores the answer in the record's second word,
  // at offset 4.
  a.host.answers["engine_0043c480"] = 0x200;
  call(kCommand, 3, record);
  EXPECT_EQ(engine_calls(kSerialize), (Calls{{record}}));
  EXPECT_EQ(u32(record + 4), 0x200u);
}

TEST_F(EditorCommands, TheCommandTableNamesFiveRoutinesAndKeepsItsOtherWords) {
  // The 0xAB fill makes untouched words visible: of the seven words in 28 bytes, those at 4 and 8
  // must come back as 0xABABABAB.
  const std::uint32_t table = block(28, 0xAB);
  call(kInitCommands, table);
  EXPECT_EQ(u32(table), 0x433200u);
  EXPECT_EQ(u32(table + 4), 0xABABABABu);
  EXPECT_EQ(u32(table + 8), 0xABABABABu);
  EXPECT_EQ(u32(table + 12), 0x433210u);
  EXPECT_EQ(u32(table + 16), 0x433220u);
  EXPECT_EQ(u32(table + 20), 0x433250u);
  EXPECT_EQ(u32(table + 24), 0x433260u);
  EXPECT_EQ(call(kBufferAlloc, 96) != 0, true);
  EXPECT_EQ(args_of("alloc").back(), (std::vector<std::uint32_t>{96, 1, 1, 0}));
}

TEST_F(EditorCommands, MapsAreAllocatedOnceOnHeapOneAndKeptWithTheirContents) {
  put_u32(L::kParkState, 0);
  a.put<std::uint8_t>(L::kCardParkByte, 1);
  call(kMapsAlloc);
  EXPECT_EQ(args_of("alloc"), (Calls{{240, 1, 1, 0}, {14400, 1, 1, 0}, {440, 1, 1, 0}}));
  // The first word of the row table points at the cell grid, so the grid is reached through rows.
  const std::uint32_t rows = u32(L::kRowTable), gaps = u32(L::kGapBlock), cells = u32(rows);
  EXPECT_TRUE(allocated.count(rows) && allocated.count(gaps) && allocated.count(cells));
  EXPECT_EQ(u32(L::kParkState), 1u);
  EXPECT_EQ(park_name(), "Park 0");
  EXPECT_EQ(a.get<std::uint8_t>(L::kDefaultNameFlag), 1);
  EXPECT_EQ(a.get<std::uint8_t>(L::kCardParkByte), 0);
  EXPECT_TRUE(assertions().empty());

  // A marker in the first cell and a state of 2 stand for a park in use. The repeated call raises
  // an assertion but still returns: pointers and marker survive, and the state goes back to 1.
  put_u32(cells, 0x1234);
  put_u32(L::kParkState, 2);
  forget_calls();
  call(kMapsAlloc);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x528754}));
  EXPECT_TRUE(args_of("alloc").empty());
  EXPECT_EQ(u32(L::kRowTable), rows);
  EXPECT_EQ(u32(rows), cells);
  EXPECT_EQ(u32(cells), 0x1234u);
  EXPECT_EQ(u32(L::kParkState), 1u);

  call(kMapsFree);
  // The grid is found through the row table, so its address has to be read before the table is
  // freed.
  EXPECT_EQ(freed, (std::vector<std::uint32_t>{cells, rows, gaps}));
  EXPECT_EQ(u32(L::kRowTable), 0u);
  EXPECT_EQ(u32(L::kGapBlock), 0u);
  EXPECT_EQ(u32(L::kParkState), 0u);
  forget_calls();
  // With both pointers zero, a second free raises its own assertion and frees nothing; the list
  // still holds the three blocks from the first call.
  call(kMapsFree);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x528790}));
  EXPECT_EQ(freed.size(), 3u);
}

TEST_F(EditorCommands, AMapWithoutRoomStopsTheGame) {
  // The heap turns down just the 14400-byte request. The 240-byte row table is asked for before
  // it, so the failure comes partway through the allocation.
  refuse_sizes = {14400};
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { editor().alloc_maps(); }),
            "the retail heap has no room for a 14400-byte cell grid in EditorMaps_Alloc");
}

TEST_F(EditorCommands, TheParkNameIsPrintedCutAtSixtyThreeCharacters) {
  a.put<std::uint8_t>(L::kCardParkByte, 1);
  // A zero text pointer selects the default format, printed with 0. The second word is 0 too, so
  // kCardParkByte keeps its 1.
  call(kSetParkName, 0, 0);
  EXPECT_EQ(park_name(), "Park 0");
  EXPECT_EQ(a.get<std::uint8_t>(L::kDefaultNameFlag), 1);
  EXPECT_EQ(a.get<std::uint8_t>(L::kCardParkByte), 1);
  call(kSetParkName, text("Ramp City"), 0x100);  // the flag counts by its low byte
  EXPECT_EQ(park_name(), "Name: Ramp City");
  EXPECT_EQ(a.get<std::uint8_t>(L::kDefaultNameFlag), 0);
  EXPECT_EQ(a.get<std::uint8_t>(L::kCardParkByte), 1);
  // The Zs cover offsets 60 to 67. "Name: " takes 6 of the 63 characters, leaving room for 57 of
  // the 80 x's; the terminator falls at 63, and the Z at 64 shows that the write stopped there.
  a.memory.write(L::kParkNameText + 60, "ZZZZZZZZ", 8);
  call(kSetParkName, text(std::string(80, 'x')), 1);
  EXPECT_EQ(park_name(), "Name: " + std::string(57, 'x'));
  EXPECT_EQ(a.get<std::uint8_t>(L::kParkNameText + 64), 'Z');
  EXPECT_EQ(a.get<std::uint8_t>(L::kCardParkByte), 0);
}

class EditorShade : public EditorCommands {
 protected:
  // Level slot 2 with three objects: models 0 and 2 have bit 2 of their second byte.
  EditorShade() {
    // Shading goes ahead with the custom park flag set and the state at 0; a state of 1 means it
    // is already applied.
    a.put<std::uint8_t>(L::kCustomParkFlag, 1);
    a.put<std::uint8_t>(L::kShadeState, 0);
    put_u32(L::kModelTableIndex, 1);
    objects = block(3 * 76);
    // The model table of table index 1 lies 16 + 36 bytes into the slot's block.
    const std::uint32_t model_base = block(96), table = model_base + 16 + 36;
    // Level slots are 68 bytes apart, so slot 2 starts 136 bytes in. Its first word leads to the
    // objects and the word at 8 to the model block.
    put_u32(L::kLevelSlots + 68 * 2, objects);
    put_u32(L::kLevelSlots + 68 * 2 + 8, model_base);
    for (std::uint32_t m = 0; m < 3; ++m) {
      const std::uint32_t model = block(4);
      // Model 1 has every bit except 0x02 and the others have just that one. A test for any
      // nonzero byte would wrongly shade object 1 as well.
      a.put<std::uint8_t>(model + 1, m == 1 ? 0xFD : 0x02);
      put_u32(table + 4 * m, model);
      a.put<std::uint16_t>(objects + 76 * m + 26, static_cast<std::uint16_t>(m));
      a.put<std::uint8_t>(objects + 76 * m + 28, 0x10);
      a.put<std::uint8_t>(objects + 76 * m + 30, 0xF0);
    }
    put_u32(L::kParkObjectCount, 3);
  }
  std::vector<int> shades() const {
    std::vector<int> out;
    for (std::uint32_t m = 0; m < 3; ++m) {
      out.push_back(a.get<std::uint8_t>(objects + 76 * m + 28));
      out.push_back(a.get<std::uint8_t>(objects + 76 * m + 30));
    }
    return out;
  }
  std::uint32_t objects = 0;
};

TEST_F(EditorShade, ShadingIsAppliedOnceAndUndoneExactly) {
  // Shading moves the two bytes by 0x81 in eight bits: 0x10 becomes 0x91, and 0xF0 becomes 0x171,
  // cut to 0x71. A second application would move them again, so kShadeState has to stop the
  // repeat.
  call(kSetShade, 1, 2);
  call(kSetShade, 1, 2);
  EXPECT_EQ(shades(), (std::vector<int>{0x91, 0x71, 0x10, 0xF0, 0x91, 0x71}));
  EXPECT_EQ(a.get<std::uint8_t>(L::kShadeState), 1);
  call(kSetShade, 0, 2);
  EXPECT_EQ(shades(), (std::vector<int>{0x10, 0xF0, 0x10, 0xF0, 0x10, 0xF0}));
}

TEST_F(EditorShade, NothingChangesWithoutACustomParkOrObjects) {
  a.put<std::uint8_t>(L::kCustomParkFlag, 0);
  call(kSetShade, 1, 2);
  EXPECT_EQ(a.get<std::uint8_t>(L::kShadeState), 0);
  a.put<std::uint8_t>(L::kCustomParkFlag, 1);
  // The count must be read as signed: as unsigned, -1 would be over four billion and the three
  // objects would be shaded. The check below covers both calls, since nothing resets the bytes
  // between them.
  put_u32(L::kParkObjectCount, kMinusOne);
  call(kSetShade, 1, 2);
  EXPECT_EQ(shades(), (std::vector<int>{0x10, 0xF0, 0x10, 0xF0, 0x10, 0xF0}));
}

// The load pipeline with park generation answered through the engine hook;
// the record the generator is initialised on is the one allocated.
class EditorLoad : public EditorCommands {
 protected:
  EditorLoad() {
    // Allocating the maps leaves kParkState at 1, a new park. Tests of a loaded buffer raise it to
    // 3, and a finished load leaves 2, which makes the next load a rebuild.
    editor().alloc_maps();
    hook_calls();
    // These run for real yet still enter the hook's record, as the check on kNewZeroed shows.
    run_natives = {kNewZeroed, kLoadBuffer, kDelete};
    hook_work[kInitialize] = [](const std::vector<std::uint32_t>& words) { return words.at(0); };
    put_u32(L::kParkTheme, 2);
    put_u32(L::kParkSize, 3);
    out = block(4);
  }
  // Reduces the record to five build steps in the order they ran. kInitialize is not among them,
  // so its place is not checked here.
  std::vector<std::uint32_t> gen_order() const {
    return hooked_order({kInitStatics, kParse, kSelectVariant, kFinalize, kBuildNodes});
  }
  std::uint32_t out = 0;
};

TEST_F(EditorLoad, ALoadedBufferIsCopiedParsedAndSelectedInItsOwnSizeAndTheme) {
  put_u32(L::kParkState, 3);
  const std::uint32_t cells = u32(u32(L::kRowTable));
  // Marks go into the first word and into the one at 7676, the last of the 7680 bytes copied, so a
  // short copy would be noticed.
  put_u32(cells, 20005);
  put_u32(cells + 7676, 0x7777);
  std::uint32_t copy = 0;
  // The checks sit inside the hook because the copy is freed before kLoadBuffer returns. The size
  // is -1 at this point so that a parse that writes nothing can be told apart.
  hook_work[kParse] = [&](const std::vector<std::uint32_t>& words) {
    copy = words.at(0);
    EXPECT_EQ(u32(copy), 20005u);
    EXPECT_EQ(u32(copy + 7676), 0x7777u);
    EXPECT_EQ(u32(L::kParsedSize), kMinusOne);
    EXPECT_EQ(u32(L::kParsedTheme), 2u);
    put_u32(L::kParsedSize, 1);
    put_u32(L::kParsedTheme, 3);
    return 0u;
  };
  const std::uint32_t generator = call(kLoadBuffer, out, 0);
  EXPECT_NE(generator, 0u);
  EXPECT_EQ(u32(out), generator);
  EXPECT_EQ(u32(L::kParkState), 2u);
  EXPECT_EQ(args_of("alloc").back(), (std::vector<std::uint32_t>{7680, 0, 1, 0}));
  EXPECT_EQ(freed, (std::vector<std::uint32_t>{copy}));
  EXPECT_EQ(hooked_words(kInitialize), (Calls{{generator, 0}}));
  EXPECT_EQ(hooked_words(kInitStatics), (Calls{{0}}));
  EXPECT_EQ(hooked_words(kParse), (Calls{{copy, 0x7FF00930}}));
  // Theme comes before size in this call: the parsed theme 3 and size 1 win over the 2 and 3 in
  // force.
  EXPECT_EQ(hooked_words(kSelectVariant), (Calls{{generator, 3, 1, 0}}));
  EXPECT_EQ(hooked_words(kFinalize), (Calls{{generator, 0x5613BC, 1}}));
  EXPECT_EQ(gen_order(), (std::vector<std::uint32_t>{kInitStatics, kParse, kSelectVariant, kFinalize}));
  EXPECT_EQ(u32(L::kParkTheme), kMinusOne);  // the selection counts as a change
  EXPECT_EQ(u32(L::kParkSize), kMinusOne);
}

TEST_F(EditorLoad, ARefusedBufferGivesAnEmptyParkInTheSizeAndThemeInForce) {
  put_u32(L::kParkState, 3);
  // The size stays -1, which counts as a refusal: the statics are initialised again, now with 1 as
  // for a new park, and theme 2 and size 3 are taken. The second word, 1, adds kBuildNodes at the
  // end.
  const std::uint32_t generator = call(kLoadBuffer, out, 1);  // the parse writes nothing
  EXPECT_EQ(hooked_words(kInitStatics), (Calls{{0}, {1}}));
  EXPECT_EQ(hooked_words(kSelectVariant), (Calls{{generator, 2, 3, 0}}));
  EXPECT_EQ(gen_order(),
            (std::vector<std::uint32_t>{kInitStatics, kParse, kInitStatics, kSelectVariant, kFinalize, kBuildNodes}));
}

TEST_F(EditorLoad, NoSizeOutsideTheSizeTableIsSelected) {
  put_u32(L::kParkState, 3);
  hook_work[kParse] = [&](const std::vector<std::uint32_t>&) {
    put_u32(L::kParsedSize, 5);
    return 0u;
  };
  const std::uint32_t generator = call(kLoadBuffer, out, 0);
  EXPECT_EQ(hooked_words(kSelectVariant), (Calls{{generator, 2, 3, 0}}));
  hooked.clear();
  // The first load left the state at 2, so this one does not parse and takes its size from
  // kParkSize. That is -1, also outside the table, which leaves size 0.
  put_u32(L::kParkSize, kMinusOne);
  call(kLoadBuffer, out, 0);
  EXPECT_EQ(hooked_words(kSelectVariant).at(0).at(2), 0u);
}

TEST_F(EditorLoad, ANewParkStartsEmptyAndAParkInForceIsRebuiltAsItIs) {
  const std::uint32_t first = call(kLoadBuffer, out, 0);
  EXPECT_EQ(hooked_words(kNewZeroed), (Calls{{14152}}));
  EXPECT_EQ(hooked_words(kInitStatics), (Calls{{1}}));
  EXPECT_EQ(hooked_words(kSelectVariant), (Calls{{first, 2, 3, 0}}));
  EXPECT_TRUE(hooked_words(kBuildNodes).empty());
  EXPECT_EQ(u32(L::kParkState), 2u);
  hooked.clear();
  // Values unlike those of the first call show that the rebuild reads them afresh.
  put_u32(L::kParkTheme, 1);
  put_u32(L::kParkSize, 4);
  // The low byte of 0x101 is what counts, so kInitialize receives 1 and the nodes are built.
  const std::uint32_t second = call(kLoadBuffer, out, 0x101);
  EXPECT_TRUE(hooked_words(kInitStatics).empty());
  EXPECT_TRUE(hooked_words(kParse).empty());
  EXPECT_EQ(hooked_words(kInitialize), (Calls{{second, 1}}));
  EXPECT_EQ(hooked_words(kSelectVariant), (Calls{{second, 1, 4, 0}}));
  EXPECT_EQ(hooked_words(kBuildNodes), (Calls{{second}}));
}

TEST_F(EditorLoad, WithoutAGeneratorNothingIsBuiltAndADiscardFreesNothing) {
  // With no generator record, the load stores and returns 0 and leaves the state at 1, and the
  // discard has to cope with that null result.
  heap_full = true;
  EXPECT_EQ(call(kLoadBuffer, out, 0), 0u);
  EXPECT_EQ(u32(out), 0u);
  EXPECT_TRUE(gen_order().empty());
  EXPECT_EQ(u32(L::kParkState), 1u);
  call(kDiscard);
  EXPECT_TRUE(hooked_words(kDestruct).empty());
  EXPECT_TRUE(freed.empty());
}

TEST_F(EditorLoad, ADiscardBuildsForPlayThenFreesOnlyTheGenerator) {
  call(kDiscard);
  // kDiscard returns no generator, so the test reads it from 0x7FF00920, the word where the load
  // stored it. The maps from the constructor must not appear in the freed list.
  const std::uint32_t generator = u32(0x7FF00920);
  EXPECT_NE(generator, 0u);
  EXPECT_EQ(hooked_words(kBuildNodes), (Calls{{generator}}));
  EXPECT_EQ(hooked_words(kDestruct), (Calls{{generator}}));
  EXPECT_EQ(freed, (std::vector<std::uint32_t>{generator}));
  EXPECT_EQ(hooked_order({kBuildNodes, kDestruct, kDelete}),
            (std::vector<std::uint32_t>{kBuildNodes, kDestruct, kDelete}));
}

TEST_F(EditorLoad, ScriptedParsesFillTheSizeThenTheTheme) {
  const std::uint32_t copy = block(7680);
  // Without the hook, engine calls are answered from the scripts by name. The parse script lists
  // size 4 before theme 1, while the selection takes them the other way round.
  editor().engine_hook = nullptr;
  replay();
  put_u32(L::kParkState, 3);
  a.services.scripted["alloc"] = {static_cast<std::int32_t>(copy)};
  a.services.scripted["engine_004436a0"] = {0x10400000};
  a.services.scripted["engine_004397d0"] = {0x10400000};
  a.services.scripted["engine_0043c050"] = {4, 1};
  call(kLoadBuffer, out, 0);
  EXPECT_EQ(args_of("engine_0043a280"), (Calls{{0x10400000, 1, 4, 0}}));
}

}  // namespace
}  // namespace plankrun::testing

namespace plankrun::testing {
namespace {

TEST_F(EditorCommands, TheEmptyRoutinesDoNothingAndTheRunCommandEntersTheSession) {
  for (const std::uint32_t empty : {0x432840u, 0x432850u, 0x433200u, 0x4372C0u}) call(empty);
  EXPECT_TRUE(call_names().empty());
  call(0x433250);
  EXPECT_EQ(engine_calls(kUnloadOutPsx), (Calls{{0}}));
  const std::uint32_t record = block(8);
  a.host.answers["engine_0043c480"] = 0x180;
  call(kSave, record);
  EXPECT_EQ(u32(record + 4), 0x180u);
  // Without room for the editor record the session ends at once.
  replay();
  forget_calls();
  call(0x433210);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004436a0", "engine_004dbe60", "engine_004e3f80"}));
  EXPECT_EQ(args_of("engine_004e3f80"), (Calls{{1}}));
}

TEST_F(EditorCommands, AResetClearsTheSessionsTransientFields) {
  // The 0xCD fill stands for leftovers of an earlier session. The pending gap is reset to -1,
  // unlike the other words, which go to 0.
  const std::uint32_t e = block(476, 0xCD);
  call(0x434710, e);
  EXPECT_EQ(u32(e + L::kPendingGap), kMinusOne);
  for (const std::uint32_t word : {L::kMenuState, L::kMenuWrapper, L::kNameEntry, L::kEditorMode, L::kParkMenu,
                                   L::kParkLoadBlock, L::kParkSaveBlock}) {
    EXPECT_EQ(u32(e + word), 0u) << word;
  }
  // The flags are read as single bytes, since a whole word could take in neighbouring 0xCD fill.
  for (const std::uint32_t flag : {L::kRebuildFlag, L::kClearFlag, L::kRethemeFlag, L::kSaveRequest}) {
    EXPECT_EQ(a.get<std::uint8_t>(e + flag), 0) << flag;
  }
  EXPECT_EQ(u32(e + L::kThemeRequest), 0xCDCDCDCDu);  // not a transient field
}

}  // namespace
}  // namespace plankrun::testing
