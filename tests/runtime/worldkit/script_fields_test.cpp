// The base fields and variables of the object scripts by retail address:
// what each number writes or reads, its operands, the index checks of the
// parameter tables, and the variables that measure the first skater.

#include <gtest/gtest.h>

#include <string>

#include "tests/runtime/worldkit/actors_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Builder = ObjectScriptBuilder;

constexpr std::uint32_t kSkater = 0x380000;

class ScriptFields : public ActorsArena {
 protected:
  ScriptFields() { put_actor(); }

  // The field with its operands laid at `at`; the cursor afterwards.
  std::uint32_t field(std::uint16_t number, const Builder& operands) {
    // The script pointer at 0x17C must be set after the operands are laid and before the call,
    // since the field reads through it and moves it on. The returned cursor therefore shows how
    // many bytes were consumed.
    lay_script(operands);
    put_u32(kActor + 0x17C, operands.base());
    method(kBaseField, kActor, number);
    return cursor();
  }
  std::uint32_t variable(std::uint16_t number, const Builder& operands) {
    lay_script(operands);
    put_u32(kActor + 0x17C, operands.base());
    return method(kBaseVariable, kActor, number);
  }
  // For variables without operands; the cursor is still pointed at kScript, so no earlier position
  // carries over.
  std::uint32_t variable(std::uint16_t number) { return variable(number, Builder(kScript)); }
};

TEST_F(ScriptFields, FieldsWriteTheirPartsOfTheRecord) {
  struct Case {
    std::uint16_t number;
    std::uint16_t operand;
    std::uint32_t offset, width, expected;
  };
  // The operand is 16 bits, but the target's width decides what is kept: 0x8000 is sign-extended
  // to 0xFFFF8000 in the four-byte field, while the byte fields cut 0x1FF to 0xFF and 0x102 to 2.
  for (const Case c : {Case{0x2100, 0xFFFF, 0xB4, 2, 0xFFFF}, Case{0x2101, 3, 0xAE, 2, 3},
                       Case{0x2114, 4, 0x1BC, 2, 4}, Case{0x2115, 5, 0x1BE, 2, 5},
                       Case{0x2121, 0x8000, 0x108, 4, 0xFFFF8000}, Case{0x2122, 6, 0x1AC, 2, 6},
                       Case{0x212C, 0x1FF, 0x170, 1, 0xFF}, Case{0x212D, 0x102, 0x16F, 1, 2}}) {
    const std::uint32_t end = field(c.number, Builder(kScript).words({c.operand}));
    EXPECT_EQ(end, kScript + 2) << std::hex << c.number;
    const std::uint32_t got = c.width == 1 ? u8(kActor + c.offset) : c.width == 2 ? u16(kActor + c.offset)
                                                                                 : u32(kActor + c.offset);
    EXPECT_EQ(got, c.expected) << std::hex << c.number;
  }
  // This field drives a single bit, 8, of the halfword at offset 4: a non-zero operand sets it and
  // zero clears it.
  field(0x2131, Builder(kScript).words({1}));
  EXPECT_EQ(u16(kActor + 4) & 8, 8u);
  field(0x2131, Builder(kScript).words({0}));
  EXPECT_EQ(u16(kActor + 4) & 8, 0u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ScriptFields, PositionFieldsTakeSixteenBitsOfWholeUnits) {
  // 0xFFFF has bit 15 set: a number (-1), not a variable.
  field(0x2140, Builder(kScript).words({0xFFFF}));
  EXPECT_EQ(x(), -4096);
  // A variable's 0x12345 keeps its low 16 bits.
  a.host.answers["rnd"] = 0x12345;
  const std::uint32_t end = field(0x2142, Builder(kScript).variable(0x2129, {10}));
  EXPECT_EQ(a.i32(kActor + 0x10), 0x2345 * 4096);
  // Four bytes are consumed: two for the variable's number and two for its operand, 10.
  EXPECT_EQ(end, kScript + 4);
  EXPECT_EQ(args_of("rnd"), (std::vector<Words>{{10}}));

  // Reading goes the other way, from 4096ths back to whole units with the sign kept: -8192 / 4096
  // = -2.
  a.put<std::int32_t>(kActor + 0x0C, -8192);
  EXPECT_EQ(static_cast<std::int32_t>(variable(0x2141)), -2);
}

TEST_F(ScriptFields, TableIndicesOutsideTheTablesWriteAndReadNothing) {
  field(0x2120, Builder(kScript).words({0x0102, 77}));  // k is the low byte: 2
  EXPECT_EQ(u16(kActor + 0x1B0 + 4), 77u);
  EXPECT_EQ(variable(0x2120, Builder(kScript).words({2})), 77u);
  // Index 5 is the last entry of this table. Entry 6 would fall at 0x1AC, the halfword that field
  // 0x2122 writes, and entry 6 of the other table at 0x1BC, which belongs to field 0x2114.
  field(0x2125, Builder(kScript).words({5, 88}));
  EXPECT_EQ(u16(kActor + 0x1A0 + 10), 88u);
  EXPECT_TRUE(assertions().empty());

  const std::uint32_t end = field(0x2120, Builder(kScript).words({6, 99}));
  // A refused index still consumes both operands, which keeps the cursor in step with the script.
  EXPECT_EQ(end, kScript + 4);
  field(0x2125, Builder(kScript).words({6, 99}));
  // The 55 makes the two outcomes differ: a read past the table would return it, where the check
  // returns 0.
  a.put<std::uint16_t>(kActor + 0x1B0 + 12, 55);  // what entry 6 would be
  EXPECT_EQ(variable(0x2120, Builder(kScript).words({6})), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5243FC, 0x524428, 0x5243FC}));
  EXPECT_EQ(u16(kActor + 0x1B0 + 12), 55u);
  EXPECT_EQ(u16(kActor + 0x1A0 + 12), 0u);
}

TEST_F(ScriptFields, AlignedOperandsAndUnknownNumbers) {
  // A model checksum at 2 mod 4: two pad bytes first, the cursor 6 bytes on.
  a.put<std::uint8_t>(kActor + 0x1F, 4);
  a.host.answers[engine_call(0x4B1DE0)] = 0x10033;
  // From kScript + 2 the four-byte value needs two bytes of padding, so the cursor moves 2 + 4 =
  // 6. At kScript, below, no padding is needed and it moves 4.
  EXPECT_EQ(field(0x212F, Builder(kScript + 2).aligned(0xCAFEF00D)), kScript + 2 + 6);
  // The second argument comes from the actor's byte at 0x1F, set to 4 above.
  EXPECT_EQ(args_of(engine_call(0x4B1DE0)), (std::vector<Words>{{0xCAFEF00D, 4}}));
  EXPECT_EQ(u16(kActor + 0x1A), 0x33u);
  EXPECT_EQ(field(0x2135, Builder(kScript).aligned(1)), kScript + 4);

  // An unknown field reads no operand; an unknown variable is 0.
  EXPECT_EQ(field(0x2150, Builder(kScript).words({1})), kScript);
  EXPECT_EQ(u32(0x568638), 1434u);
  // 0x2101 is valid as a field but not as a variable, so the two number sets have to be kept
  // apart.
  EXPECT_EQ(variable(0x2101), 0u);
  EXPECT_EQ(u32(0x568638), 1589u);
  EXPECT_EQ(variable(0x212E), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5243E4, 0x524448, 0x5244A4}));
}

TEST_F(ScriptFields, NodeVariables) {
  a.put<std::uint16_t>(kActor + 0xB0, 4);
  EXPECT_EQ(variable(0x212A), 4u);
  a.put<std::uint16_t>(kActor + 0xB0, 0xFFFF);
  // A node of 0xFFFF is reported, but the value is still returned unchanged.
  EXPECT_EQ(variable(0x212A), 0xFFFFu);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52447C}));

  constexpr std::uint32_t kLinks = 0x350000;
  a.host.answers[engine_call(0x4C8550)] = kLinks;
  // The first halfword is the number of links. With a count of 0 the 9 behind it must be ignored;
  // with a count of 2 the first link, 9, is the answer and not the 8.
  a.put_i16s(kLinks, {0, 9});
  EXPECT_EQ(variable(0x212B, Builder(kScript).words({3})), 0u);
  a.put_i16s(kLinks, {2, 9, 8});
  EXPECT_EQ(variable(0x212B, Builder(kScript).words({3})), 9u);
  EXPECT_EQ(args_of(engine_call(0x4C8550)), (std::vector<Words>{{3}, {3}}));
}

TEST_F(ScriptFields, SkaterVariablesMeasureTheFirstSkater) {
  // No skater: farthest, not in sight, at 0.
  EXPECT_EQ(variable(0x2132), 8191u);
  EXPECT_EQ(variable(0x2133), 0u);
  EXPECT_EQ(variable(0x2151), 0u);
  // Without a skater the defaults are given before any distance or sight routine is asked.
  EXPECT_TRUE(call_names().empty());

  put_u32(0x56A960, kSkater);
  a.put_i32s(kSkater + 8, {4096 * 3, -4096 * 5, 4096 * 7});
  a.put_i32s(kActor + 8, {100, 8192, 300});
  a.put<std::int16_t>(kActor + 0x1AE, 2);
  // Distances are capped at 8191: 9000 is cut to it and 100 passes unchanged.
  for (const auto& [distance, expected] : {std::pair{9000u, 8191u}, std::pair{100u, 100u}}) {
    a.host.answers[engine_call(0x4C95E0)] = distance;
    EXPECT_EQ(variable(0x2132), expected);
  }
  EXPECT_EQ(args_of(engine_call(0x4C95E0)).back(), (Words{kActor + 8, kSkater + 8}));

  a.host.answers[engine_call(0x4CA0C0)] = 1;
  EXPECT_EQ(variable(0x2133), 1u);
  const SeenCall sight = a.host.seen.back();
  EXPECT_EQ(sight.args, (Words{0x7FF016F0, kSkater + 8}));
  // The start of the sight line is the actor's position raised by the halfword at 0x1AE: y is 8192
  // - 2 * 4096 = 0, between x 100 (0x64) and z 300 (0x12C). The length 12 is given because the
  // string would otherwise end at its first zero byte.
  EXPECT_EQ(sight.text, std::string("\x64\x00\x00\x00\x00\x00\x00\x00\x2C\x01\x00\x00", 12));  // y 8192 - 2 units
  // 0x2151 gives the skater's y and 0x2152 its z, both in whole units, which is why the three
  // coordinates were chosen to differ.
  EXPECT_EQ(static_cast<std::int32_t>(variable(0x2151)), -5);
  EXPECT_EQ(variable(0x2152), 7u);
}

}  // namespace
}  // namespace plankrun::testing
