/*
 * Exercises the pad records: how one button record steps, how raw stick bytes become signed values
 * and direction presses, and how records are remapped, restored and cleared. The tests write raw
 * input into guest memory, run a PadInput method and read the records back. An update polls first,
 * then turns action words and sticks into record steps, so what earlier frames left in a record
 * affects the next result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/runtime/pcplatform/pad_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kPad0 = 0x56AFF8;
constexpr std::uint32_t kPad1 = 0x56B164;
constexpr std::uint32_t kActivity = 0x56B2E4;
constexpr std::uint32_t kPadTypes = 0x54ACE4;
constexpr std::uint32_t kMirror = 0x56A88C;
constexpr std::uint32_t kPlayerCount = 0x533F3C;

// Records are 16 bytes apart, so record(0, 3) is 0x56AFF8 + 0x30 = 0x56B028.
constexpr std::uint32_t record(std::uint32_t pad, std::uint32_t index) { return (pad ? kPad1 : kPad0) + 16 * index; }

// Mirrors one record: two bytes at 0 and 1, then three counters at 4, 8 and 12. Bytes 2 and 3 are
// left out, so comparisons ignore them.
struct State {
  std::uint32_t down, trigger, held, released, age;
  bool operator==(const State&) const = default;
};
std::ostream& operator<<(std::ostream& out, const State& s) {
  return out << "{" << s.down << "," << s.trigger << "," << s.held << "," << s.released << "," << s.age << "}";
}

struct PadRecords : PadFixture {
  State state(std::uint32_t address) const {
    return {a.get<std::uint8_t>(address), a.get<std::uint8_t>(address + 1), a.get<std::uint32_t>(address + 4),
            a.get<std::uint32_t>(address + 8), a.get<std::uint32_t>(address + 12)};
  }
  // Writes four consecutive numbers from the tag on, so the first word tells which record's
  // contents ended up where.
  void mark(std::uint32_t address, std::uint32_t tag) {
    for (std::uint32_t i = 0; i < 4; ++i) a.put(address + 4 * i, tag + i);
  }
};

TEST_F(PadRecords, ButtonStateMachine) {
  const std::uint32_t r = record(0, 3);
  // A leftover age shows that a new press sets it back to 0. It then rises on each step, through
  // the release as well, until the next press.
  a.put(r + 12, 7u);
  // Any nonzero mask counts as pressed and is stored as 1, not as 0x40.
  pads.advance_action_state(r, 0x40);
  EXPECT_EQ(state(r), (State{1, 1, 1, 0, 0}));
  pads.advance_action_state(r, 0x40);
  EXPECT_EQ(state(r), (State{1, 1, 2, 0, 1}));
  pads.advance_action_state(r, 0x40);
  EXPECT_EQ(state(r), (State{1, 1, 3, 0, 2}));
  pads.advance_action_state(r, 0);
  EXPECT_EQ(state(r), (State{0, 1, 0, 1, 3})) << "the trigger stays until cleared";
  pads.advance_action_state(r, 1);
  a.put<std::uint8_t>(r + 1, 0);
  pads.advance_action_state(r, 1);
  EXPECT_EQ(state(r), (State{1, 0, 2, 0, 1})) << "held on: no new trigger after a clear";
  a.put(r + 4, 0xFFFFFFFFu);
  pads.advance_action_state(r, 1);
  EXPECT_EQ(state(r).held, 0u) << "counters wrap";
  EXPECT_EQ(calls("engine_00466b60").size(), 6u) << "ResetMainDemoTimer on every pressed step";
}

TEST_F(PadRecords, AnalogDeadZoneAndTruncation) {
  const std::int32_t centre = 128;
  struct Case {
    std::int32_t value, lower, upper, result;
    bool active;
  };
  // Offsets up to 32 from the centre give 0. Beyond that the rest is scaled to 127 and truncated:
  // 161 leaves 1, and 1 * 127 / 95 is 1. Values outside the limits are clamped to -127 or 127 but
  // do not count as activity, while 255, right at the limit, does.
  for (const Case c : {Case{centre + 32, 0, 255, 0, false}, Case{centre - 32, 0, 255, 0, false},
                       Case{centre - 33, centre - 128, 255, -1, true}, Case{-1, 0, 255, -127, false},
                       Case{256, 0, 255, 127, false}, Case{255, 0, 255, 127, true},
                       Case{centre + 33, 0, 255, 1, true}}) {
    // Activity zeroes this word, so a 5 that survives means the value was not counted.
    a.put(kActivity, 5u);
    EXPECT_EQ(pads.analog(c.value, c.lower, c.upper, centre), c.result) << c.value;
    EXPECT_EQ(a.get<std::uint32_t>(kActivity), c.active ? 0u : 5u) << c.value;
  }
}

TEST_F(PadRecords, UpdateStepsBothPadsWithSticksAndAnalogBytes) {
  a.put(0x6A3F1C, std::uint16_t{0x0010});  // pad 0 Triangle
  a.put(0x6A3F1E, std::uint16_t{0x0040});  // pad 1 Cross
  a.put(kPadTypes, 0x0073u);               // pad 0 analog, pad 1 digital
  a.put<std::uint8_t>(0x56AFB9, 'A');
  a.put<std::uint8_t>(0x56AFD9, 'A');
  // Calibration 0..255 around 128 for all four sticks.
  for (std::uint32_t i = 0; i < 4; ++i) {
    a.put(0x56B2D0 + 4 * i, 0);
    a.put(0x535F24 + 4 * i, 255);
    a.put(0x535F34 + 4 * i, 128);
  }
  // Raw second X, second Y, X, Y: X far left gives Left by the stick alone.
  a.put<std::uint8_t>(0x56AFBC, 128);
  a.put<std::uint8_t>(0x56AFBD, 255);
  a.put<std::uint8_t>(0x56AFBE, 0);
  a.put<std::uint8_t>(0x56AFBF, 128);
  a.put<std::int8_t>(kPad1 + 329, 100);  // a digital pad's stick bytes are zeroed
  pads.update_action_states();
  EXPECT_EQ(call_names().front(), "engine_00489cc0") << "the poll comes first";
  // The signed bytes lie in the reverse order of the raw ones: second X at 331, second Y at 330, X
  // at 329 and Y at 328.
  EXPECT_EQ(a.get<std::int8_t>(kPad0 + 331), 0);
  EXPECT_EQ(a.get<std::int8_t>(kPad0 + 330), 127);
  EXPECT_EQ(a.get<std::int8_t>(kPad0 + 329), -127);
  EXPECT_EQ(a.get<std::int8_t>(kPad0 + 328), 0);
  EXPECT_EQ(a.get<std::int8_t>(kPad1 + 329), 0);
  EXPECT_EQ(a.get<std::uint32_t>(kPad0 + 332), 0x73u);
  EXPECT_EQ(state(record(0, 0)).down, 1u);
  // The action word holds just the Triangle bit, so this press can come from the stick alone.
  EXPECT_EQ(state(record(0, 8)).down, 1u) << "Left by the stick";
  EXPECT_EQ(state(record(0, 9)).down, 0u);
  EXPECT_EQ(state(record(1, 3)).down, 1u);
  EXPECT_EQ(state(record(1, 0)).down, 0u);
  EXPECT_TRUE(calls("engine_004e4ce0").empty()) << "motor pads keep their motors";
}

TEST_F(PadRecords, StickPressesBeyondForty) {
  a.put<std::uint8_t>(0x56AFB9, 's');
  a.put<std::uint8_t>(0x56AFD9, 0);  // pad 1 stops its motors every frame
  a.put(kPadTypes, 0x53u);
  // Centre 128 with spans of 127: a raw value v gives v - 160 above the dead zone, v - 96 below it.
  for (std::uint32_t i = 0; i < 4; ++i) {
    // The lower span is 128 + 31 - 32 = 127 and the upper one 287 - 128 - 32 = 127, so scaling by
    // 127 changes nothing and each raw step is one output step.
    a.put(0x56B2D0 + 4 * i, -31);
    a.put(0x535F24 + 4 * i, 287);
    a.put(0x535F34 + 4 * i, 128);
  }
  struct Case {
    std::uint8_t raw_x, raw_y;
    std::int8_t x, y;
    State left, right, up, down;
  };
  // One released step after a clear: released and age are both 1. The name means not pressed, not
  // the direction.
  const State up{0, 0, 0, 1, 1};
  const State pressed{1, 1, 1, 0, 0};
  // The limit is strict: 56 - 96 = -40 presses nothing, 55 - 96 = -41 presses Left. On the Y axis
  // 201 - 160 = 41 is Down and -41 is Up.
  for (const Case& c : {Case{56, 200, -40, 40, up, up, up, up}, Case{55, 201, -41, 41, pressed, up, up, pressed},
                       Case{201, 55, 41, -41, up, pressed, pressed, up}}) {
    // Without the clear, a press from the previous case would carry its trigger and counters into
    // this one.
    pads.clear_all();
    a.put<std::uint8_t>(0x56AFBE, c.raw_x);
    a.put<std::uint8_t>(0x56AFBF, c.raw_y);
    pads.update_action_states();
    EXPECT_EQ(a.get<std::int8_t>(kPad0 + 329), c.x);
    EXPECT_EQ(a.get<std::int8_t>(kPad0 + 328), c.y);
    EXPECT_EQ(state(record(0, 8)), c.left) << int{c.x};
    EXPECT_EQ(state(record(0, 9)), c.right) << int{c.x};
    EXPECT_EQ(state(record(0, 10)), c.up) << int{c.y};
    EXPECT_EQ(state(record(0, 11)), c.down) << int{c.y};
  }
  // Three frames with two motors each make six calls.
  EXPECT_EQ(calls("engine_004e4ce0").size(), 6u) << "pad 1 stops motors 0 and 1 each frame";
}

TEST_F(PadRecords, RemapRestoreAndTheMirrorRule) {
  // The init fills the pointer words with each record's own address. Remap depends on them.
  pads.init_at_start();
  for (std::uint32_t pad = 0; pad < 2; ++pad) {
    for (std::uint32_t i = 4; i < 10; ++i) mark(record(pad, i), 100 * pad + 10 * i);
  }
  pads.remap();
  EXPECT_EQ(a.get<std::uint32_t>(record(0, 8)), 80u) << "identity pointers, no mirror: nothing moves";
  a.put(kMirror, 1u);
  a.put(kPlayerCount, 2u);
  pads.remap();
  EXPECT_EQ(a.get<std::uint32_t>(record(0, 8)), 80u) << "two players: no mirror";
  a.put(kPlayerCount, 1u);
  pads.remap();
  // The mirror exchanges Left with Right in records 8 and 9, and also records 4 and 6.
  EXPECT_EQ(a.get<std::uint32_t>(record(0, 8)), 90u);
  EXPECT_EQ(a.get<std::uint32_t>(record(0, 9)), 80u);
  EXPECT_EQ(a.get<std::uint32_t>(record(1, 4)), 160u);
  EXPECT_EQ(a.get<std::uint32_t>(record(1, 6)), 140u);
  pads.restore();
  EXPECT_EQ(a.get<std::uint32_t>(record(0, 8)), 80u);
  EXPECT_EQ(a.get<std::uint32_t>(record(1, 4)), 140u);

  // A permuted pointer set: record 4 takes what record 7 holds, and restore puts both back.
  a.put(kMirror, 0u);
  // Pointer words start at 348 for record 4, four bytes each, so 360 belongs to record 7.
  a.put(kPad0 + 348, record(0, 7));
  a.put(kPad0 + 360, record(0, 4));
  pads.remap();
  EXPECT_EQ(a.get<std::uint32_t>(record(0, 4)), 70u);
  EXPECT_EQ(a.get<std::uint32_t>(record(0, 7)), 40u);
  pads.restore();
  EXPECT_EQ(a.get<std::uint32_t>(record(0, 4)), 40u);
  EXPECT_EQ(a.get<std::uint32_t>(record(0, 7)), 70u);
}

TEST_F(PadRecords, InitAtStartAndTheClears) {
  mark(record(1, 19), 9);
  // Written after mark, whose first word covers these two bytes as well.
  a.put<std::uint16_t>(record(1, 19) + 2, 0xBEEF);
  a.put(kPad1 + 328, 0x01020304u);
  a.put(kPad1 + 336, 5u);
  pads.init_at_start();
  EXPECT_EQ(a.get<std::uint32_t>(kPad0 + 348), 0x56B038u);
  EXPECT_EQ(a.get<std::uint32_t>(kPad1 + 360), 0x56B1D4u);
  EXPECT_EQ(state(record(1, 19)), (State{0, 0, 0, 0, 0}));
  EXPECT_EQ(a.get<std::uint16_t>(record(1, 19) + 2), 0xBEEF) << "bytes 2..3 are not touched";
  EXPECT_EQ(a.get<std::uint32_t>(kPad1 + 328), 0u);
  EXPECT_EQ(a.get<std::uint32_t>(kPad1 + 336), 0u);
  EXPECT_EQ(calls("engine_004e8ab0").at(0).args, (std::vector<std::uint32_t>{0x56AF70, 0x56AF92}));
  EXPECT_EQ(calls("engine_004e8ad0").size(), 1u);
  // The first init leaves this word at 1, and a second init then asserts.
  EXPECT_EQ(a.get<std::uint32_t>(0x56B2E8), 1u);
  EXPECT_TRUE(calls("assert").empty());
  pads.init_at_start();
  ASSERT_EQ(calls("assert").size(), 1u);
  EXPECT_EQ(calls("assert")[0].args.at(0), 0x535F4Cu);

  pads.advance_action_state(record(0, 2), 1);
  a.put<std::int8_t>(kPad0 + 329, 50);
  pads.clear_triggers(kPad0);
  // Just the trigger goes; the button stays down with its held count of 1.
  EXPECT_EQ(state(record(0, 2)), (State{1, 0, 1, 0, 0}));
  EXPECT_EQ(a.get<std::int8_t>(kPad0 + 329), 50) << "clear_triggers leaves the rest";
  pads.advance_action_state(record(1, 2), 1);
  // Unlike clear_triggers this takes no pad, and it reaches pad 1.
  pads.clear_pad_triggers();
  EXPECT_EQ(state(record(1, 2)).trigger, 0u);
  pads.clear_all();
  EXPECT_EQ(state(record(0, 2)), (State{0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace plankrun::testing
