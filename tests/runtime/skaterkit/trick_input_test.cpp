// The button-history trick input, called by retail address with the skater
// in the this register.

#include <gtest/gtest.h>

#include "runtime/bridge/retail_checks.h"
#include "shared/tricks/trick_database.h"
#include "tests/support/fault_text.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

// Lays pad, clock and table state into guest memory, runs the input routines on it and reads the
// results back from there. Held buttons and the stick become press and release records in a ring
// on the skater, which matching and consuming search from newer to older. Selection compares those
// records with a table of combinations and turns a match into a queue entry or an immediate start.
// Other tests cover loading the trick data and the list of animations it needs.
constexpr std::uint32_t kSkater = 0x300000;
constexpr std::uint32_t kBank = 0x310000;
constexpr std::uint32_t kFrame = 0x5685F4;
constexpr std::uint32_t kDirectionTable = 0x5369C8;
// The ring is 32 slots of 8 bytes, 0x100 in all, so it ends exactly where the write index at
// 0x2B14 begins.
constexpr std::uint32_t kRing = kSkater + 0x2A14;
constexpr std::uint32_t kWriteIndex = kSkater + 0x2B14;

constexpr std::uint32_t kRecordState = 0x491C90;
constexpr std::uint32_t kConsume = 0x492030;
constexpr std::uint32_t kDerive = 0x492120;
constexpr std::uint32_t kRefresh = 0x492190;
constexpr std::uint32_t kMatch = 0x492560;
constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::uint32_t kQueueStart = 0x492290;
constexpr std::uint32_t kSelect = 0x4925E0;
constexpr std::uint32_t kQueueCount = kSkater + 0x2BD8;
constexpr std::uint32_t kQueue = kSkater + 0x2B38;
constexpr std::uint32_t kTable = 0x320000;
constexpr std::uint32_t kTrickData = 0x330000;

// One ring slot: code in byte 0, state in byte 1 (1 press, 0 release), frame in the word at offset
// 4. Code 0 marks an erased slot.
struct Record {
  std::uint8_t code;
  std::uint8_t state;
  std::uint32_t frame;
  bool operator==(const Record&) const = default;
};

class TrickInputTest : public KitsArena {
 protected:
  TrickInputTest() {
    put_u32(kSkater + 0x2CCC, kBank);
    // Direction code of each 4-bit mask: 1 left, 2 right, 4 up, 8 down in
    // this fixture's own table, the mask itself otherwise.
    for (std::uint32_t mask = 0; mask < 16; ++mask) put_u32(kDirectionTable + 4 * mask, mask);
    // Masks 1 and 2 get codes that differ from the mask, so a result that skipped the table would
    // show up as 1 or 2.
    put_u32(kDirectionTable + 4 * 1, 3);
    put_u32(kDirectionTable + 4 * 2, 4);
  }

  // A native of convention 2: the skater, the unused second register slot,
  // then the stack words.
  template <typename... Words>
  std::uint32_t call_this(std::uint32_t address, Words... words) {
    const kitdll::Native* row = kitdll::find_native(address);
    if (row == nullptr) {
      ADD_FAILURE() << "no native at 0x" << std::hex << address;
      return 0;
    }
    EXPECT_EQ(row->stack_words, sizeof...(Words)) << row->name;
    return row->thunk.as<sizeof...(Words) + 2>()(kSkater, 0u, static_cast<std::uint32_t>(words)...);
  }

  void frame(std::uint32_t n) { put_u32(kFrame, n); }
  void hold(std::uint32_t offset, std::uint8_t held) { a.put(kBank + offset, held); }
  void stick(std::int8_t horizontal, std::int8_t vertical) {
    a.put(kSkater + 0x31A2, horizontal);
    a.put(kSkater + 0x31A1, vertical);
  }
  Record record(std::uint32_t slot) const {
    return {a.get<std::uint8_t>(kRing + 8 * slot), a.get<std::uint8_t>(kRing + 8 * slot + 1), u32(kRing + 8 * slot + 4)};
  }
  void put_record(std::uint32_t slot, Record r) {
    a.put(kRing + 8 * slot, r.code);
    a.put(kRing + 8 * slot + 1, r.state);
    put_u32(kRing + 8 * slot + 4, r.frame);
  }
};

TEST_F(TrickInputTest, TheDirectionComesFromThePadAndTheStickPastForty) {
  struct Case {
    std::int8_t h, v;
    std::uint32_t mask;
  };
  // The limit of 40 is exclusive: -40 gives no bit while -41 gives bit 1. The axes combine, so
  // (41, 41) gives 2 | 8 = 10.
  const Case cases[] = {{-40, 40, 0}, {-41, 0, 1}, {41, 0, 2}, {0, -41, 4}, {0, 41, 8}, {40, -40, 0}, {41, 41, 10}};
  for (const Case& c : cases) {
    stick(c.h, c.v);
    const std::uint32_t expected = c.mask == 1 ? 3 : c.mask == 2 ? 4 : c.mask;
    EXPECT_EQ(call_this(kDerive), expected) << int(c.h) << " " << int(c.v);
  }
  stick(0, 0);
  hold(0x90, 1);  // d-pad bit 8
  hold(0xA0, 1);  // d-pad bit 1
  EXPECT_EQ(call_this(kDerive), 9u);
}

TEST_F(TrickInputTest, HeldCodesWriteOnePressAndOneRelease) {
  frame(5);
  hold(0x20, 1);  // code 9
  for (std::uint32_t f = 5; f < 9; ++f) {
    frame(f);
    call_this(kRefresh);
  }
  // Frame 9 sees the button released and a direction begun in one refresh. The direction's press
  // lands in slot 1, ahead of the button's release in slot 2.
  hold(0x20, 0);
  stick(-41, 0);  // direction 3
  frame(9);
  call_this(kRefresh);
  stick(41, 0);  // direction 4: 3's release first
  frame(10);
  call_this(kRefresh);
  EXPECT_EQ(u32(kWriteIndex), 5u);
  EXPECT_EQ(record(0), (Record{9, 1, 5}));
  EXPECT_EQ(record(1), (Record{3, 1, 9}));
  EXPECT_EQ(record(2), (Record{9, 0, 9}));
  EXPECT_EQ(record(3), (Record{3, 0, 10}));
  EXPECT_EQ(record(4), (Record{4, 1, 10}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(TrickInputTest, TheRingWrapsAndBadStatesAreReportedButKept) {
  // The 33rd record wraps to slot 0 and replaces the press of frame 0, leaving the write index at
  // 33 - 32 = 1. Odd frames are releases, hence the one in slot 31.
  for (std::uint32_t i = 0; i < 33; ++i) {
    frame(i);
    call_this(kRecordState, 9, i % 2 == 0 ? 1 : 0);
  }
  EXPECT_EQ(u32(kWriteIndex), 1u);
  EXPECT_EQ(record(0), (Record{9, 1, 32}));
  EXPECT_EQ(record(31), (Record{9, 0, 31}));
  call_this(kRecordState, 0x110, 0x102);  // code 16, state 2: only the low bytes count
  EXPECT_EQ(record(1), (Record{16, 2, 32}));
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536BFC});
  EXPECT_EQ(u32(0x568638), 3404u);
  EXPECT_EQ(a.memory.cstring(0x56881C, 64), "physics.cpp");
  // Code 16 above raised only the state's report, while 17 with a valid state raises a different
  // one, so the code limit lies between them.
  call_this(kRecordState, 17, 1);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x536BFC, 0x536BE0}));
}

TEST_F(TrickInputTest, MatchingSearchesBackwardsInsideTheWindow) {
  put_u32(kWriteIndex, 4);
  // At clock 100 the ages of slots 0 to 3 are 10, 50, 0 and 0. A window of 20 covers slot 0, but a
  // backward search meets the older slot 1 first and ends there unless it is skipped.
  frame(100);
  put_record(0, {9, 1, 90});
  put_record(1, {6, 1, 50});   // a diagonal, too old
  put_record(2, {10, 0, 100});  // a release within the window: passed over
  put_record(3, {0, 1, 100});   // erased
  struct Case {
    std::uint32_t start, back, window, stop, skip;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {3, 0, 0, 3, 0, kNone},   // window 0: record 1 is older and ends the search
      {3, 0, 20, 3, 0, kNone},  // the diagonal at 1 is too old
      {3, 0, 20, 3, 1, 0},      // skipped as if erased
      {3, 0, 60, 3, 0, 1},
      {1, 1, 20, 3, 0, 0},      // start - back
      {0, 1, 20, 0, 0, kNone},  // slot 31: empty, then stop
  };
  for (const Case& c : cases)
    EXPECT_EQ(call_this(kMatch, c.start, c.back, c.window, c.stop, c.skip), c.expected) << c.start << " " << c.window;
}

TEST_F(TrickInputTest, ConsumingErasesTheNewestMatchButNeverTheOldestSlot) {
  // With the write index at 3, slot 2 is the newest and slot 3 the next to be overwritten. The
  // search passes the 10 in slot 2, so the first call erases slot 1, the second slot 0, and the
  // third stops short of slot 3 and erases nothing.
  put_u32(kWriteIndex, 3);
  put_record(3, {9, 1, 1});  // the oldest slot
  put_record(0, {9, 1, 2});
  put_record(1, {9, 1, 3});
  put_record(2, {10, 1, 4});
  call_this(kConsume, 9, 1);
  EXPECT_EQ(record(1).code, 0);
  EXPECT_EQ(record(0).code, 9);
  call_this(kConsume, 9, 1);
  call_this(kConsume, 9, 1);
  EXPECT_EQ(record(0).code, 0);
  EXPECT_EQ(record(3).code, 9);
  EXPECT_EQ(record(2).code, 10);
  EXPECT_EQ(u32(0x568638), 3507u);
}

TEST_F(TrickInputTest, ScriptWordsAndCommandSizesInGuestMemory) {
  // The argument is the address of a cursor, not of the word: the routine reads through it,
  // returns the 16 bits without sign extension and moves the cursor on by 2.
  put_u32(0x340000, 0x340010);
  a.put(std::uint32_t{0x340010}, std::uint16_t{0xC144});
  EXPECT_EQ(call(0x4BE3C0, 0x340000), 0xC144u);
  EXPECT_EQ(u32(0x340000), 0x340012u);

  // Command 57 is an opcode, a two-byte count and that many words: 1 + 2 + 2 * 2 = 7 bytes, ending
  // at 0x340027. Command 11 runs through its text's zero, 3 bytes to 0x34002A, where 0xFD reads as
  // the signed opcode -3.
  const std::uint8_t commands[] = {57, 2, 0, 1, 0, 2, 0, 11, 'a', 0, 0xFD};
  for (std::uint32_t i = 0; i < sizeof commands; ++i) a.put(0x340020 + i, commands[i]);
  EXPECT_EQ(call(0x4BF6C0, 0x340020), 0x340027u);
  EXPECT_EQ(call(0x4BF6C0, 0x340027), 0x34002Au);
  EXPECT_EQ(fault_text<runtime::TrickDatabaseFault>([&] { kits->skater_kit.trick_script_command_size(0x34002A); }),
            "TrickScript_CommandSize: Script Error -3");
  // A text that runs to the end of the address space leaves its window.
  a.put(std::uint32_t{0xFFFFFFFE}, std::uint8_t{80});
  a.put(std::uint32_t{0xFFFFFFFF}, std::uint8_t{'x'});
  EXPECT_EQ(fault_text<runtime::TrickDatabaseFault>([&] { kits->skater_kit.trick_script_command_size(0xFFFFFFFE); }),
            "TRICKS.BIN read at 0x2 leaves the image");
}

TEST_F(TrickInputTest, TheTrickFileLoadsOnceAndNamesItsSections) {
  replay();
  constexpr std::uint32_t kBase = 0x350000;
  // Offsets are signed and count from the file's base: -2 must give 0x34FFFE, where an unsigned
  // read would give 0x35FFFE.
  const std::int16_t offsets[] = {14, 20, -2, 100, 1124, 2148, 2200};
  for (std::uint32_t i = 0; i < 7; ++i) a.put(kBase + 2 * i, offsets[i]);
  a.services.scripted["engine_00448dd0"] = {static_cast<int>(kBase)};
  EXPECT_EQ(call(0x492A90), 1u);
  EXPECT_EQ(call(0x492A90), 0u);
  EXPECT_EQ(args_of("engine_00448dd0"), (std::vector<std::vector<std::uint32_t>>{{0x536C4C, 1}}));
  EXPECT_EQ(u32(0x56A894), kBase);
  const std::uint32_t globals[] = {0x568688, 0x56A840, 0x5685F0, 0x568A50, 0x568A4C, 0x56A844, 0x56A850};
  for (std::uint32_t i = 0; i < 7; ++i)
    EXPECT_EQ(u32(globals[i]), kBase + static_cast<std::uint32_t>(offsets[i])) << i;

  call(0x492B20);
  EXPECT_EQ(args_of("engine_0046f4d0"), (std::vector<std::vector<std::uint32_t>>{{kBase}}));
  EXPECT_EQ(u32(0x56A894), 0u);
  EXPECT_EQ(u32(0x56A844), 0u);
  EXPECT_EQ(u32(0x56A850), kBase + 2200);  // stale
  forget_calls();
  call(0x492B20);
  EXPECT_TRUE(call_names().empty());

  a.services.scripted["engine_00448dd0"] = {0};
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->skater_kit.tricks_load_binary(); }),
            "Tricks_LoadBinary: TRICKS.BIN could not be loaded");
  EXPECT_EQ(u32(0x56A894), 0u);
}

TEST_F(TrickInputTest, TheLevelStartRegistersTheAnimationsOfThePlayersTricks) {
  replay();
  a.put(std::uint32_t{0x5365AC}, std::uint16_t{0xFFFF});
  put_u32(0x56A894, 0x360000);  // loaded already
  put_u32(0x568A50, 0x361000);
  // Each entry is a count, that many codes, a script offset and a flags word; a count of 0 ends
  // the table. The two scripts lie at 0x360000 + 0x40 and + 0x80.
  const std::uint16_t table[] = {2, 1, 12, 0x40, 0, 5, 1, 2, 3, 4, 5, 0x80, 0, 0};
  for (std::uint32_t i = 0; i < 14; ++i) a.put(0x361000 + 2 * i, table[i]);
  const std::uint8_t first[] = {1, 9, 0, 1, 8, 0, 7};  // two animations
  for (std::uint32_t i = 0; i < 7; ++i) a.put(0x360040 + i, first[i]);
  a.put(std::uint32_t{0x360080}, std::uint8_t{7});  // none
  a.services.scripted["engine_004b18a0"] = {3, 20, 0};
  // The replies step over two three-byte commands, 0x360040 to 0x360043 to 0x360046, where opcode
  // 7 ends the script. Each animation word starts one byte after its opcode, at 0x360041 and
  // 0x360044.
  a.services.scripted["engine_004bf6c0"] = {0x360043, 0x360046};
  a.services.scripted["engine_004be3c0"] = {9, 8};
  call(0x492DE0);
  EXPECT_EQ(args_of("engine_004be3c0"), (std::vector<std::vector<std::uint32_t>>{{0x360041}, {0x360044}}));
  EXPECT_EQ(u32(0x56B7BC), 2u);
  EXPECT_EQ(a.get<std::uint16_t>(0x5365AE), 9);
  EXPECT_EQ(a.get<std::uint16_t>(0x5365B0), 8);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536CAC});  // the five-button entry
  EXPECT_EQ(args_of("engine_004bd1e0").size(), 1u);
  EXPECT_EQ(u32(0x56A894), 0x360000u);  // left loaded
}

TEST_F(TrickInputTest, ExtraAnimationsAfterTheBuiltInList) {
  const std::uint16_t built_in[] = {3, 7, 0xFFFF};
  for (std::uint32_t i = 0; i < 3; ++i) a.put(0x5365AC + 2 * i, built_in[i]);
  call(0x492B60);
  call(0x492BA0, 0x10000 + 42);  // the low 16 bits
  EXPECT_EQ(call(0x492C70, 42), 1u);
  EXPECT_EQ(call(0x492C70, 7), 1u);
  // Starting over drops 42 but keeps the built-in list. Free storage begins after its three words,
  // end marker included: 0x5365AC + 3 * 2 = 0x5365B2.
  call(0x492B60);
  EXPECT_EQ(u32(0x56B7F8), 0x5365B2u);
  EXPECT_EQ(call(0x492C70, 42), 0u);
  EXPECT_EQ(call(0x492C70, 3), 1u);
  EXPECT_TRUE(assertions().empty());

  for (std::uint32_t i = 0; i < 299; ++i) call(0x492BA0, 100);
  EXPECT_TRUE(assertions().empty());
  const std::uint32_t marker = u32(0x56B7F8);
  a.put(marker + 2, std::uint16_t{0x5A5A});  // whatever follows the storage
  // The 300th addition is reported and counted, yet the end marker stays where it was and the word
  // behind it is untouched.
  call(0x492BA0, 200);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536C80});
  EXPECT_EQ(u32(0x56B7BC), 300u);
  EXPECT_EQ(u32(0x56B7F8), marker);
  EXPECT_EQ(a.get<std::uint16_t>(marker), 0xFFFF);
  EXPECT_EQ(a.get<std::uint16_t>(marker + 2), 0x5A5A);
  EXPECT_EQ(call(0x492C70, 501), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x536C80, 0x536C98}));
}

TEST_F(TrickInputTest, AFullQueueIgnoresEveryRequest) {
  frame(500);
  // The arguments are script, code, press frame, extended flag, immediate flag and special flag.
  // An entry also stores the clock at queueing, so the tenth holds 500 as well as its press frame
  // of 409.
  for (std::uint32_t i = 0; i < 10; ++i) call_this(kQueueStart, 0x1000 + i, 9, 400 + i, 0, 0, 0);
  EXPECT_EQ(u32(kQueueCount), 10u);
  EXPECT_EQ(u32(kQueue + 16 * 9), 0x1009u);
  EXPECT_EQ(u32(kQueue + 16 * 9 + 4), 500u);
  // A full queue turns away even requests that would not take an entry, so neither the grind nor
  // the immediate script field changes.
  call_this(kQueueStart, 0x2000, 12, 450, 0, 0, 0);       // a grind request
  call_this(kQueueStart, 0x2000, 9, 450, 0, 0x2000, 0);   // an immediate start
  EXPECT_EQ(u32(kSkater + 0x29DC), 0u);
  EXPECT_EQ(u32(kSkater + 0x29E0), 0u);
  EXPECT_EQ(u32(kQueueCount), 10u);
}

TEST_F(TrickInputTest, CodeTwelveBecomesTheGrindRequest) {
  struct Case {
    std::uint32_t history_frame, extended, expected;
  };
  // Without the flag the press frame is kept. With it 60 frames are added, but the result stays
  // before the clock: 400 + 60 = 460, while 450 + 60 = 510 is cut to 500 - 1 = 499.
  const Case cases[] = {{450, 0, 450}, {400, 0x4000, 460}, {450, 0x4000, 499}};
  frame(500);
  for (const Case& c : cases) {
    call_this(kQueueStart, 0x2222, 12, c.history_frame, c.extended, 0, 0);
    EXPECT_EQ(u32(kSkater + 0x2BE0), c.expected) << c.history_frame << " " << c.extended;
    EXPECT_EQ(u32(kSkater + 0x29E4), c.extended);
  }
  EXPECT_EQ(u32(kSkater + 0x29DC), 0x2222u);
  EXPECT_EQ(u32(kQueueCount), 0u);
}

TEST_F(TrickInputTest, ImmediateStartsByPhysicsState) {
  frame(500);
  put_u32(kSkater + 0x30B8, 2);
  call_this(kQueueStart, 0x3000, 9, 480, 0, 0x2000, 0);
  EXPECT_EQ(u32(kSkater + 0x29E0), 0u);  // nothing in state 2
  put_u32(kSkater + 0x30B8, 7);
  call_this(kQueueStart, 0x3000, 9, 480, 0, 0x2000, 0);
  EXPECT_EQ(u32(kSkater + 0x29E0), 0x3000u);
  EXPECT_EQ(args_of("engine_00497bb0"), (std::vector<std::vector<std::uint32_t>>{{kSkater, 0, 1}}));
  put_u32(0x568658, 1);  // the run has ended: no manual
  put_record(0, {9, 1, 470});
  put_u32(kSkater + 0x2DD4, 1);  // a holding ground trick, interrupted by a special
  // The script is stored at once, the press of 9 in slot 0 is erased and the holding flag is
  // cleared. With the run ended, engine_00497bb0 gets no second call.
  call_this(kQueueStart, 0x3100, 9, 490, 0, 0x2000, 0x8000);
  EXPECT_EQ(args_of("engine_00497bb0").size(), 1u);
  EXPECT_EQ(u32(kSkater + 0x29E0), 0x3100u);
  EXPECT_EQ(u32(kSkater + 0x2DD4), 0u);
  EXPECT_EQ(record(0).code, 0);
  EXPECT_EQ(u32(kQueueCount), 0u);
}

class TrickSelectionTest : public TrickInputTest {
 protected:
  TrickSelectionTest() {
    put_u32(0x56A858, kSkater);
    put_u32(0x568A50, kTable);
    put_u32(0x56A894, kTrickData);
    put_u32(kSkater + 0x30B8, 1);  // in the air
    frame(200);
  }
  // In an entry such as {2, 3, 9, 0x10, 30}, the offset 0x10 is added to kTrickData to find the
  // script. The last word holds the window in frames, with 0x2000 added for an immediate start.
  void table(const std::vector<std::uint16_t>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) a.put(kTable + 2 * static_cast<std::uint32_t>(i), words[i]);
  }
  void press(std::uint32_t code, std::uint32_t at) {
    frame(at);
    call_this(kRecordState, code, 1);
  }
};

TEST_F(TrickSelectionTest, TwoDirectionAndButtonEntriesInOneFrame) {
  // Direction 3 then button 9: the first entry takes both records, so the
  // second, on the same direction, finds nothing left.
  table({2, 3, 9, 0x10, 30, 2, 3, 9, 0x20, 30, 0});
  press(3, 190);
  frame(191);
  call_this(kRecordState, 3, 0);
  press(9, 195);
  frame(200);
  call_this(kSelect);
  ASSERT_EQ(u32(kQueueCount), 1u);
  EXPECT_EQ(u32(kQueue), kTrickData + 0x10);
  // An entry remembers the last input of its combination, button 9 at frame 195, not the direction
  // that began it.
  EXPECT_EQ(u32(kQueue + 8), 9u);
  EXPECT_EQ(u32(kQueue + 12), 195u);

  // With the direction held now, an immediate first entry leaves the press
  // of 10 for the second.
  put_u32(kQueueCount, 0);
  table({2, 3, 10, 0x30, 0x2000 | 30, 2, 3, 10, 0x40, 30, 0});
  stick(-41, 0);
  press(10, 202);
  frame(203);
  call_this(kSelect);
  EXPECT_EQ(u32(kSkater + 0x2BE4), 202u);  // the immediate start (its script is cleared by the queued one)
  EXPECT_EQ(u32(kSkater + 0x29E0), 0u);
  ASSERT_EQ(u32(kQueueCount), 1u);
  EXPECT_EQ(u32(kQueue), kTrickData + 0x40);
  EXPECT_EQ(u32(kQueue + 12), 202u);
}

TEST_F(TrickSelectionTest, TwoButtonsPressedInReverseOrderDoNotMatch) {
  table({2, 9, 10, 0x10, 30, 0});
  // The presses run 10 then 9, the reverse of the entry. The later press of 10 at 201 follows the
  // 9 of 196, and both lie inside the 30-frame window at 202, so the same entry then matches.
  press(10, 195);
  press(9, 196);
  frame(200);
  call_this(kSelect);
  EXPECT_EQ(u32(kQueueCount), 0u);
  call_this(kRecordState, 10, 0);
  press(10, 201);
  frame(202);
  call_this(kSelect);
  EXPECT_EQ(u32(kQueueCount), 1u);
  EXPECT_EQ(u32(kQueue + 12), 201u);
}

}  // namespace
}  // namespace plankrun::testing
