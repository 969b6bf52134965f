// Camera shake and blend targets, called by retail address.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

// Tests two effects of starting a shake, a sway copied from tuning tables into the camera and a
// flag set on two linked lists of objects, and separately how a blend target is turned into a
// count and a step. The kind chooses the sway, but the lists are flagged whichever kind is passed.
// Objects are laid out in guest memory and linked by address, so the walk depends on a list ending
// in null.
constexpr std::uint32_t kShake = 0x40BD40, kFlagObjects = 0x40BE40, kBlendTarget = 0x40F1A0;
constexpr std::uint32_t kCamera = 0x20000000, kObjects = 0x20010000;

using V = std::vector<int>;

struct CameraShake : KitsArena {
  CameraShake() {
    // The tuning block's shake sets, decays and speeds.
    a.put_i16s(0x55F792, {25, 0, 50});
    a.put_i16s(0x55F788, {0, 0, 30});
    a.put_i16s(0x55F990, {0, 0, 25});
    a.put(0x55F9BC, std::uint8_t{3});
    a.put(0x55F9BD, std::uint8_t{0});
    a.put(0x55F9BE, std::uint8_t{3});
    a.put_i16s(0x55F750, {600, 0, 600});
  }
  // Nine distinct values, 1 to 9, so that any one overwritten by an unknown kind shows. The 32-bit
  // word is little-endian and puts 4, 5 and 6 into the three bytes from 0x4F8.
  void old_sway() {
    a.put_i16s(kCamera + 0x4F2, {1, 2, 3});
    a.put(kCamera + 0x4F8, 0x00060504u);
    a.put_i16s(kCamera + 0x4FC, {7, 8, 9});
  }
  // Joins the three groups in memory order: three 16-bit values, three bytes, then three 16-bit
  // speeds.
  V sway() const {
    V out = a.i16s(kCamera + 0x4F2, 3);
    for (std::uint32_t i = 0; i < 3; ++i) out.push_back(a.get<std::uint8_t>(kCamera + 0x4F8 + i));
    for (const int speed : a.i16s(kCamera + 0x4FC, 3)) out.push_back(speed);
    return out;
  }
  // A list of `count` objects from `first`, 0x100 apart, with clear signals.
  void list(std::uint32_t head, std::uint32_t first, int count) {
    a.put(head, count == 0 ? 0u : first);
    for (int i = 0; i < count; ++i) {
      const std::uint32_t object = first + 0x100 * static_cast<std::uint32_t>(i);
      a.put(object + 0x20, i + 1 == count ? 0u : object + 0x100);
      a.put(object + 0x68, std::uint16_t{0x8001});
    }
  }
};

TEST_F(CameraShake, EachKindStartsItsSwayAndAnUnknownKindKeepsTheOld) {
  struct Case {
    std::uint32_t kind;
    V sway;
  } cases[] = {
      {0, {25, 0, 50, 3, 0, 3, 600, 0, 600}},
      {1, {0, 0, 30, 3, 0, 3, 600, 0, 600}},
      {2, {0, 0, 25, 3, 0, 3, 600, 0, 600}},
      {3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    old_sway();
    forget_calls();
    method(kShake, kCamera, 0x12345678u, c.kind);
    EXPECT_EQ(sway(), c.sway) << c.kind;
    EXPECT_EQ(assertions(), c.kind < 3 ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{0x524B40});
  }
}

TEST_F(CameraShake, BothListsAreFlaggedEvenForAnUnknownKind) {
  list(0x55F6BC, kObjects, 3);
  list(0x56AF40, kObjects + 0x1000, 1);
  method(kShake, kCamera, 0u, 7u);
  for (const std::uint32_t object : {kObjects, kObjects + 0x100, kObjects + 0x200, kObjects + 0x1000}) {
    // The flag is bit 1: 0x8001 becomes 0x8003, with the bits already set kept.
    EXPECT_EQ(a.get<std::uint16_t>(object + 0x68), 0x8003) << std::hex << object;
  }
  list(0x55F6BC, kObjects, 0);
  a.put(kObjects + 0x68, std::uint16_t{0});
  call(kFlagObjects, 0u, 0u, 0u);  // an empty list flags nothing
  EXPECT_EQ(a.get<std::uint16_t>(kObjects + 0x68), 0);
}

TEST_F(CameraShake, AListThatLoopsBackStopsTheGame) {
  // The object links to itself, so a walk that waits for null would never end; it has to throw
  // instead.
  a.put(kObjects + 0x20, kObjects);
  EXPECT_THROW(kits->camera_kit.flag_objects_for_shake(0, kObjects, 0), std::runtime_error);
}

TEST_F(CameraShake, BlendTargetsStepOrJump) {
  struct Case {
    std::uint32_t from, target, count;
    int steps, step, value;
  } cases[] = {
      {12, 100, 4, 4, 22, 12},
      {12, 0, 5, 5, -2, 12},
      {12, 70000, 0, 0, 99, 4464},
      {12, 0x10064, 0x10004, 4, 22, 12},  // only the low 16 bits count
      {100, 0, 0xFFFF, 0xFFFF, 0, 100},
  };
  for (const Case& c : cases) {
    a.put(kCamera + 0x40C, c.from);
    a.put(kCamera + 0x414, 99);
    method(kBlendTarget, kCamera, c.target, c.count);
    EXPECT_EQ(a.get<std::uint16_t>(kCamera + 0x410), c.steps) << c.target;
    EXPECT_EQ(a.i32(kCamera + 0x414), c.step) << c.target;
    EXPECT_EQ(a.i32(kCamera + 0x40C), c.value) << c.target;
  }
}

}  // namespace
}  // namespace plankrun::testing
