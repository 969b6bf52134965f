// The create-object kit's small natives and services, by retail address.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitdll/kits/kits.h"
#include "tests/support/kits_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::vector<std::uint32_t>>;
constexpr std::uint32_t kObject = 0x00600000;
constexpr std::uint32_t kSkater = 0x00610000;
constexpr std::uint32_t kText = 0x00620000;

class ObjectServicesTest : public KitsArena {};

// In these rows the third number is 2 for a native called through method(), with an object in
// front, and 0 for one called through call(). The fourth counts the arguments besides that object,
// so a scalar delete has 2 and 1: the object and its flags.
TEST_F(ObjectServicesTest, NativesSitAtTheirRetailAddresses) {
  expect_native_rows({{0x4B0B50, "RecordBank_Construct", 2, 0},
                      {0x4B0BB0, "RecordBank_Destruct", 2, 0},
                      {0x4B0B90, "RecordBank_ScalarDelete", 2, 1},
                      {0x4C43F0, "Singleton_Construct", 2, 0},
                      {0x4C43B0, "Singleton_ConstructGlobal", 0, 0},
                      {0x4C43E0, "Singleton_Destruct", 2, 0},
                      {0x4C4400, "Singleton_ScalarDelete", 2, 1},
                      {0x4B8340, "String_ToLowerInPlace", 0, 1},
                      {0x4B8360, "Char_IsBlank", 0, 1},
                      {0x4B8380, "LevelEvent_SelectPlayers", 0, 0},
                      {0x4B83B0, "Mess_AddViewportMessage", 0, 2}});
}

TEST_F(ObjectServicesTest, RecordBankAndSingletonLives) {
  // Fills all 184 bytes with a pattern, so each zero read back below must have been written by the
  // constructor.
  for (std::uint32_t i = 0; i < 46; ++i) put_u32(kObject + 4 * i, 0xDDDDDDDD);
  EXPECT_EQ(method(0x4B0B50, kObject), kObject);
  EXPECT_EQ(u32(kObject), 0x519734u);
  for (std::uint32_t i = 1; i < 46; ++i) EXPECT_EQ(u32(kObject + 4 * i), 0u) << i;
  // A nonzero word in the body shows whether the delete clears more than the vtable word.
  put_u32(kObject + 4, 7);
  EXPECT_EQ(method(0x4B0B90, kObject, 0), kObject);  // flags 0: only the vtable word
  EXPECT_EQ(u32(kObject), 0x5184B4u);
  EXPECT_EQ(u32(kObject + 4), 7u);
  EXPECT_TRUE(args_of("operator_delete").empty());
  method(0x4B0B90, kObject, 1);
  EXPECT_EQ(args_of("operator_delete"), (Words{{kObject}}));

  EXPECT_EQ(call(0x4C43B0), 0x56DB98u);
  EXPECT_EQ(u32(0x56DB98), 0x519890u);
  // Bit 0 of the flags asks for the release, and 3 has it set as well. Nothing empties the
  // recorded calls in between, so the list below still begins with kObject.
  method(0x4C4400, 0x56DB98, 3);
  EXPECT_EQ(u32(0x56DB98), 0x5184B4u);
  EXPECT_EQ(args_of("operator_delete"), (Words{{kObject}, {0x56DB98}}));
}

TEST_F(ObjectServicesTest, LowerCaseAndBlankTests) {
  // 0x40 and 0x5B are the neighbours of 'A' to 'Z' and must stay. 0xC1 is 'A' with the high bit
  // set and must stay too. 0x41 and 0x5A gain 0x20 and become 0x61 and 0x7A.
  a.memory.write(kText, std::vector<std::uint8_t>{0x41, 0x5B, 0x5A, 0xC1, 0x40, 0x61, 0, 0x42});
  call(0x4B8340, kText);
  EXPECT_EQ(a.bytes(kText, 8), std::string("\x61\x5B\x7A\xC1\x40\x61\0\x42", 8));  // stops at the NUL
  struct Case {
    std::uint8_t c;
    std::uint32_t blank;
  };
  // Only the space and the tab count as blank here; a newline and the terminating NUL do not.
  for (const Case& c : {Case{' ', 1}, Case{'\t', 1}, Case{'\n', 0}, Case{0, 0}, Case{'a', 0}}) {
    a.put(kText, c.c);
    EXPECT_EQ(call(0x4B8360, kText), c.blank) << int(c.c);
  }
}

TEST_F(ObjectServicesTest, VersusPlayers) {
  put_u32(0x56A858, 0x1111);
  put_u32(0x56A85C, 0x2222);
  // The 9 makes the zero expected in this word a real write.
  put_u32(0x56DB64, 9);
  call(0x4B8380);
  EXPECT_EQ((std::vector<std::uint32_t>{u32(0x56DB5C), u32(0x56DB60), u32(0x56DB64)}),
            (std::vector<std::uint32_t>{0x1111, 0x2222, 0}));
}

TEST_F(ObjectServicesTest, ViewportMessageAtThePlayersOffsets) {
  a.put<std::uint16_t>(kSkater + 368, 1);
  put_u32(0x56A928, 2);
  // The engine call returns its two offsets through pointers, so the hook must fill both words
  // while the call runs. The native then passes 40 and 30 on as the last two message arguments.
  a.host.during = [this](const SeenCall& seen) {
    if (seen.name == "engine_0048c760") {
      put_u32(seen.args.at(1), 40);
      put_u32(seen.args.at(2), 30);
    }
  };
  call(0x4B83B0, kSkater, kText);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004de010", "engine_0048c760", "engine_004736f0"}));
  EXPECT_EQ(args_of("engine_0048c760"), (Words{{5, 0x7FF01820, 0x7FF01824}}));
  EXPECT_EQ(args_of("engine_004736f0"), (Words{{kText, 0x534F68, 0, 40, 30}}));

  // A remote player gets no message.
  forget_calls();
  a.host.answers["engine_004de010"] = 0x100;  // only the low byte counts
  call(0x4B83B0, kSkater, kText);
  EXPECT_EQ(call_names().size(), 3u);
  forget_calls();
  a.host.answers["engine_004de010"] = 1;
  call(0x4B83B0, kSkater, kText);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004de010"}));
}

TEST_F(ObjectServicesTest, ViewportMessageInReplayTakesTheScriptedOffsets) {
  replay();
  // In replay no hook writes the offsets; the script supplies them in argument order. The negative
  // one arrives as a 32-bit word: -12 is 0xFFFFFFF4.
  a.services.scripted["engine_0048c760"] = {-12, 34};
  call(0x4B83B0, kSkater, kText);
  EXPECT_EQ(args_of("engine_004736f0"), (Words{{kText, 0x534F68, 0, 0xFFFFFFF4, 34}}));
}

TEST_F(ObjectServicesTest, KitServicesCallTheirNamedServices) {
  auto& kit = kits->create_obj_kit;
  a.host.answers["operator_new"] = 0x700000;
  a.host.answers["alloc"] = 0x710000;
  a.host.answers["engine_00420420"] = 77;
  EXPECT_EQ(kit.operator_new(40), 0x700000u);
  // The caller gives two arguments, but the service receives four: the kit adds the trailing 1 and
  // 0.
  EXPECT_EQ(kit.alloc(80, 0), 0x710000u);
  kit.delete_block(0x710000);
  EXPECT_EQ(kit.method(0x420420, kObject, {1, 2}), 77u);  // MySkater__FindBoardChecksum: two words
  a.put_text(kText, "source.cpp");
  // The destination comes first. The copy is done in guest memory, so it leaves no entry in the
  // list of seen calls below.
  kit.copy_string(kText + 64, kText);
  EXPECT_EQ(a.memory.cstring(kText + 64, 16), "source.cpp");
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"operator_new", {40}, ""},
                                                {"alloc", {80, 0, 1, 0}, ""},
                                                {"mem_delete", {0x710000}, ""},
                                                {"engine_00420420", {kObject, 1, 2}, ""}}));
}

}  // namespace
}  // namespace plankrun::testing
