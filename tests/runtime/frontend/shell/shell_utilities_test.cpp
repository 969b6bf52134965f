// The shell's utilities through their natives at their retail addresses: the
// effect object's bobbing move (with the engine's own sine and angle mask),
// its teardown, the object record, zero-filled blocks, text widths, the
// globals' copies and clears, the element walk, the movie start, the menu
// base and the key-table scrambling.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/shell/shell_arena.h"
#include "tests/support/expect_call_audit_mismatch.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

// Scratch areas 0x10000 bytes apart, so the field offsets and blocks used below cannot run into
// each other.
constexpr std::uint32_t kEffect = 0x20010000, kBlock = 0x20020000, kText = 0x20030000, kKeys = 0x20040000;

TEST(ShellUtilityRows, EveryRetailEntryHasItsRow) {
  // In the rows called below, a 2 goes with entries reached through method(), which takes the
  // object first, and a 0 with those reached through call(). The last number counts the arguments
  // besides the object.
  expect_native_rows({{0x4B9320, "Effect_Delete", 2, 1},
                      {0x4B9340, "Effect_Destruct", 2, 0},
                      {0x4B93E0, "Effect_FreeChild", 2, 0},
                      {0x4B93B0, "Effect_SetExtra", 2, 2},
                      {0x4B9400, "Effect_SetFrames", 2, 1},
                      {0x4B9420, "Effect_Move", 2, 0},
                      {0x47FDB0, "PSX_InitObjectRecord", 2, 0},
                      {0x47FE00, "PSX_ObjectRecord_Delete", 2, 1},
                      {0x4266A0, "Credits_AllocZeroed", 0, 1},
                      {0x47FD30, "TRG_AllocObjectStorage", 0, 1},
                      {0x47FD70, "TRG_AllocObjectStorage2", 0, 1},
                      {0x4266D0, "Credits_Free", 0, 1},
                      {0x47FD60, "Object_Free", 0, 1},
                      {0x47FDA0, "PSX_FreeObjectRecordArray", 0, 1},
                      {0x44AA70, "Font_StringWidth", 2, 1},
                      {0x452E10, "Front_SetHandicapNames", 0, 0},
                      {0x452E00, "Front_SetHandicapNamesJump", 0, 0},
                      {0x454C80, "SlideTable_Clear", 0, 0},
                      {0x454C90, "SlideTable_ClearBody", 0, 0},
                      {0x454CB0, "Vector_ForEach", 0, 4},
                      {0x454D10, "GameFmv_Play", 0, 1},
                      {0x473C00, "MenuF80_Construct", 2, 0},
                      {0x473C20, "MenuBase_Delete", 2, 1},
                      {0x473C40, "MenuBase_Destruct", 2, 0},
                      {0x4B0B20, "ShellUtils_Tail", 0, 0},
                      {0x4BAE70, "Data_XorDecrypt", 0, 2}});
}

class ShellUtilities : public ShellArena {};

TEST_F(ShellUtilities, AnEffectMovesFromItsBaseBobbingByItsPhasesSine) {
  // The engine's own 12-bit angle mask answers the move's call; the sine
  // answers a full 4096.
  a.host.during = [this](const SeenCall& seen) {
    // Runs the native mask on the argument the move passed, so the angles and the sine's argument
    // are really masked instead of getting a fixed answer.
    if (seen.name == "engine_004cad60") method(0x4CAD60, seen.args.at(0));
  };
  // This answer is the same for every angle, so the angle itself is checked separately through the
  // logged argument.
  a.host.answers["engine_004f39b0"] = 4096;
  a.put_i32s(kEffect + 276, {100, 200, 300});
  // An old position unlike the base shows that the move starts from the base and does not add to
  // where the effect was.
  a.put_i32s(kEffect + 8, {1, 2, 3});
  a.put_i16s(kEffect + 20, {4000, 10, 0x7FFF});
  a.put_i16s(kEffect + 112, {200, -20, 1});
  a.put(kEffect + 288, std::uint16_t{1024 + 0x3000});  // a quarter turn above 12 bits
  a.put(kEffect + 292, std::uint16_t{4096});
  a.put(kEffect + 294, std::uint16_t{16});
  method(0x4B9420, kEffect);
  // Amplitude times sine is divided by 4096 and the quotient scaled up by 4096 again: 4096 * 4096
  // / 4096 = 4096, then 4096 * 4096 on top of the base's 200. Only the middle coordinate bobs.
  EXPECT_EQ(a.i32s(kEffect + 8, 3), (std::vector<int>{100, 200 + 4096 * 4096, 300}));
  // 4000 + 200 = 4200 wraps to 104, 10 - 20 = -10 becomes 4086, and 0x7FFF + 1 = 0x8000 leaves 0
  // in its low 12 bits.
  EXPECT_EQ(a.i16s(kEffect + 20, 3), (std::vector<int>{104, 4086, 0})) << "turned and kept to 12 bits";
  // The stored phase keeps its upper bits; the mask applies to the value handed to the sine, which
  // is the phase before this step of 16.
  EXPECT_EQ(a.get<std::uint16_t>(kEffect + 288), 1024 + 0x3000 + 16);
  EXPECT_EQ(args_of("engine_004f39b0"), (std::vector<Words>{{1024}}));

  a.put(kEffect + 292, std::uint16_t{0});
  method(0x4B9420, kEffect);
  EXPECT_EQ(a.i32s(kEffect + 8, 3), (std::vector<int>{100, 200, 300})) << "no amplitude: the base itself";

  // A bob of less than one 4096th truncates toward zero.
  a.put(kEffect + 292, std::uint16_t{4095});
  // A sine of -1 gives -4095 / 4096, which truncates to 0 and leaves the base. Rounding down would
  // give -1 and move the effect by -4096.
  a.host.answers["engine_004f39b0"] = 0xFFFFFFFF;
  method(0x4B9420, kEffect);
  EXPECT_EQ(a.i32(kEffect + 12), 200);
  // A sine of -4096 gives exactly -4095 after the division, so the bob is -4095 * 4096 with
  // nothing lost.
  a.host.answers["engine_004f39b0"] = static_cast<std::uint32_t>(-4096);
  method(0x4B9420, kEffect);
  EXPECT_EQ(a.i32(kEffect + 12), 200 - 4095 * 4096);
}

TEST_F(ShellUtilities, AnEffectIsTakenOutOfItsListAndItsChildDeleted) {
  replay();  // virtual calls go by their labels
  // The word at 200 holds the child. The teardown deletes it through its virtual destructor with
  // flag 1 and then zeroes the word.
  put_u32(kEffect + 200, kBlock);
  EXPECT_EQ(method(0x4B9320, kEffect, 1), kEffect);
  EXPECT_EQ(u32(kEffect), 0x51979Cu);
  EXPECT_EQ(u32(kEffect + 200), 0u);
  // The order matters: the effect leaves its list first, then the child goes, then the base
  // teardown runs, and the effect's own memory is released last.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004801f0", "virtual_delete", "engine_00480160",
                                                    "engine_0046f4d0"}));
  EXPECT_EQ(args_of("engine_004801f0"), (std::vector<Words>{{kEffect, 0x56B830}}));
  EXPECT_EQ(args_of("virtual_delete"), (std::vector<Words>{{kBlock, 1}}));
  EXPECT_EQ(args_of("engine_0046f4d0"), (std::vector<Words>{{kEffect}}));
  forget_calls();
  // The child word is 0 since the first teardown, so the child is not deleted twice. Destruct also
  // leaves the memory alone, as releasing it belongs to Delete.
  method(0x4B9340, kEffect);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004801f0", "engine_00480160"})) << "no child, no delete";

  // The arguments are wider than their fields on purpose: 0x1FF must be stored as the byte 0xFF,
  // and 0x12345 as the 16-bit 0x2345.
  method(0x4B93B0, kEffect, 0xCAFEF00D, 0x1FF);
  method(0x4B9400, kEffect, 0x12345);
  EXPECT_EQ(u32(kEffect + 92), 0xCAFEF00Du);
  EXPECT_EQ(u8(kEffect + 109), 0xFFu);
  EXPECT_EQ(u8(kEffect + 264), 1u);
  EXPECT_EQ(a.get<std::uint16_t>(kEffect + 270), 0x2345);

  put_u8(kEffect + 4, 0x10);
  forget_calls();
  kits->screens_kit.shell_helpers.effect_kill(kEffect);
  // Killing adds the bits 0x41 and keeps the 0x10 that was there, so other flags in the byte
  // survive.
  EXPECT_EQ(u8(kEffect + 4), 0x51u);
  EXPECT_EQ(args_of("virtual_slot1"), (std::vector<Words>{{kEffect}}));
}

TEST_F(ShellUtilities, RecordsAndMenuBasesAreBuiltAndEnded) {
  // Filling with 0xEE makes each zero below a write by the constructor. The word at offset 4 keeps
  // the filler, so callers cannot count on it being initialised.
  std::vector<std::uint8_t> junk(80, 0xEE);
  a.memory.write(kBlock, junk);
  EXPECT_EQ(method(0x47FDB0, kBlock), kBlock);
  EXPECT_EQ(u32(kBlock), 0x519388u);
  EXPECT_EQ(a.i32s(kBlock + 8, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(a.i16s(kBlock + 20, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(a.i16s(kBlock + 40, 3), (std::vector<int>{4096, 4096, 4096}));
  EXPECT_EQ(u32(kBlock + 64), 0x533910u);
  EXPECT_EQ(u32(kBlock + 4), 0xEEEEEEEEu);
  // Flag 0 ends the record without releasing it, as for storage the caller owns; flag 1 releases
  // it as well.
  EXPECT_EQ(method(0x47FE00, kBlock, 0), kBlock);
  EXPECT_TRUE(call_names().empty());
  method(0x47FE00, kBlock, 1);
  EXPECT_EQ(args_of("engine_0046f4d0"), (std::vector<Words>{{kBlock}}));

  EXPECT_EQ(method(0x473C00, kText), kText);
  EXPECT_EQ(u32(kText), 0x518F80u);
  forget_calls();
  EXPECT_EQ(method(0x473C20, kText, 0), kText);
  // The destructor puts the base's table back over the one the constructor stored, even when the
  // memory is kept.
  EXPECT_EQ(u32(kText), 0x5184B4u);
  EXPECT_TRUE(call_names().empty());
  method(0x473C20, kText, 3);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"operator_delete"}));
}

TEST_F(ShellUtilities, ZeroedBlocksClearWholeWordsOnlyOfARealBlock) {
  struct Case {
    std::uint32_t size, cleared;
  };
  // The clear goes by whole words, so a size of 5 zeroes 8 bytes while the allocator is still
  // asked for 5. Size 0 clears nothing. The three entries behave alike.
  for (const Case c : {Case{5, 8}, Case{0, 0}, Case{8, 8}}) {
    for (std::uint32_t address : {0x4266A0u, 0x47FD30u, 0x47FD70u}) {
      a.memory.write(kBlock, std::vector<std::uint8_t>(16, 0xAB));
      a.host.answers["engine_0046f490"] = kBlock;
      forget_calls();
      EXPECT_EQ(call(address, c.size), kBlock);
      EXPECT_EQ(args_of("engine_0046f490"), (std::vector<Words>{{c.size, 0, 1, 0}}));
      // Counts zeros up to the first 0xAB left over, which catches both a short clear and one that
      // runs too far.
      std::uint32_t zeros = 0;
      while (zeros < 16 && u8(kBlock + zeros) == 0) ++zeros;
      EXPECT_EQ(zeros, c.cleared) << c.size;
    }
  }
  // A failed allocation must be passed back as 0 without the clearing loop running over address 0.
  a.host.answers["engine_0046f490"] = 0;
  EXPECT_EQ(call(0x4266A0, 64), 0u) << "a block of 0 is not written through";
  for (std::uint32_t address : {0x4266D0u, 0x47FD60u, 0x47FDA0u}) {
    forget_calls();
    call(address, kBlock);
    EXPECT_EQ(args_of("engine_0046f4d0"), (std::vector<Words>{{kBlock}}));
  }
}

TEST_F(ShellUtilities, TextWidthsAndTheElementWalkCallByAddress) {
  a.host.answers["engine_0044aaa0"] = 0x80000001;
  put_text(kText, "");
  // An empty string returns before any glyph is measured.
  EXPECT_EQ(method(0x44AA70, 0x600000, kText), 0u);
  EXPECT_TRUE(call_names().empty());
  put_text(kText, "ab\xFF");
  // Three widths of 0x80000001 add up to 0x180000003, and the carry is dropped. The character 0xFF
  // must arrive as 255, not sign-extended.
  EXPECT_EQ(method(0x44AA70, 0x600000, kText), 0x80000003u) << "summed modulo 2^32";
  EXPECT_EQ(args_of("engine_0044aaa0"), (std::vector<Words>{{0x600000, 'a'}, {0x600000, 'b'}, {0x600000, 0xFF}}));

  forget_calls();
  {
    ExpectCallAuditMismatch test_callback("0x004c0000");  // the walk's callback is the test's own address
    call(0x454CB0, 0x600000, 16, 3, 0x4C0000);
  }
  // Three elements of 16 bytes: the callback gets the start address plus 0, 16 and 32.
  EXPECT_EQ(args_of("engine_004c0000"), (std::vector<Words>{{0x600000}, {0x600010}, {0x600020}}));
  // The count is signed, so 0xFFFFFFFF is -1. The log was not cleared, hence the size stays at the
  // 3 earlier calls.
  call(0x454CB0, 0x600000, 16, 0xFFFFFFFF, 0x4C0000);
  EXPECT_EQ(args_of("engine_004c0000").size(), 3u) << "a negative count walks nothing";

  forget_calls();
  call(0x454D10, 7);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_00454d30", "engine_004e7090"}));
  EXPECT_EQ(args_of("engine_004e7090"), (std::vector<Words>{{7}}));
}

TEST_F(ShellUtilities, GlobalsAreCopiedAndClearedAndTheRecordBankBuilt) {
  a.put_i32s(0x52E914, {3, 2, 1});
  // Goes in through the jump entry, which must do the work of 0x452E10: the three words are copied
  // in reverse order.
  call(0x452E00);
  EXPECT_EQ(a.i32s(0x561CD0, 3), (std::vector<int>{1, 2, 3}));
  // The filler covers 100 bytes, but the clear is 24 words, or 96 bytes. The last word must keep
  // 0x11111111 to show that the clear stops there.
  a.memory.write(0x561D50, std::vector<std::uint8_t>(100, 0x11));
  call(0x454C90);
  EXPECT_EQ(a.i32s(0x561D50, 24), std::vector<int>(24, 0));
  EXPECT_EQ(u32(0x561D50 + 96), 0x11111111u);

  call(0x4B0B20);
  EXPECT_EQ(args_of("engine_004b0b50"), (std::vector<Words>{{0x56C580}}));
  replay();
  call(0x4B0B20);
  // The expected list is one call with an empty argument list, not an absence of calls.
  EXPECT_EQ(args_of("engine_004b0b50"), (std::vector<Words>{{}})) << "a scripted run passes no word";
}

TEST_F(ShellUtilities, ScramblingWithTheKeyTableIsItsOwnInverse) {
  // The data is one byte longer than the 400-byte table, so the last byte tests the wrap.
  std::vector<std::uint8_t> keys(400), data(401);
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<std::uint8_t>(i * 7 + 1);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 13);
  a.memory.write(kKeys, keys);
  a.memory.write(kBlock, data);
  // A guard byte just past the length, which must come through unchanged.
  put_u8(kBlock + 401, 0x5A);
  a.host.answers["engine_00418140"] = kKeys;
  call(0x4BAE70, kBlock, 401);
  EXPECT_EQ(u8(kBlock), static_cast<std::uint32_t>(data[0] ^ keys[0]));
  EXPECT_EQ(u8(kBlock + 399), static_cast<std::uint32_t>(data[399] ^ keys[399]));
  // data[400] is 5200 mod 256 = 80 and keys[0] is 1, so the byte becomes 81.
  EXPECT_EQ(u8(kBlock + 400), static_cast<std::uint32_t>(data[400] ^ keys[0])) << "the table starts over at 400";
  EXPECT_EQ(u8(kBlock + 401), 0x5Au);
  // XOR with the same keys cancels itself, provided the second pass starts at the table's
  // beginning again.
  call(0x4BAE70, kBlock, 401);
  EXPECT_EQ(a.memory.bytes(kBlock, 401), data);
}

}  // namespace
}  // namespace plankrun::testing
