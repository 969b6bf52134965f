#pragma once
// The kits over a whole maths arena, installed for the test's duration, so
// the render kit's natives run by retail address on records at their retail
// addresses.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "kitdll/natives/native_tables.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {

struct RenderNatives : ::testing::Test {
  RenderNatives() : kits(std::make_unique<kitdll::Kits>(a.memory, a.services)) { kitdll::g_kits = kits.get(); }
  ~RenderNatives() override { kitdll::g_kits = nullptr; }

  static const kitdll::Native& native(std::uint32_t address) {
    const kitdll::Native* row = kitdll::find_native(address);
    if (row == nullptr) throw std::runtime_error("no native at the address");
    return *row;
  }
  std::uint32_t call(std::uint32_t address, std::uint32_t word) { return native(address).thunk.words1(word); }
  // The native's thunk with these words (for a method: the object, 0, then its stack words).
  template <typename... Words>
  std::uint32_t run(std::uint32_t address, Words... words) {
    return native(address).thunk.template as<sizeof...(Words)>()(static_cast<std::uint32_t>(words)...);
  }

  // The text addresses of the assertions reported so far.
  std::vector<std::uint32_t> asserts() const {
    std::vector<std::uint32_t> out;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == "assert") out.push_back(call.args.at(0));
    }
    return out;
  }
  // The calls of one service name, in order.
  std::vector<SeenCall> calls(const std::string& name) const {
    std::vector<SeenCall> out;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == name) out.push_back(call);
    }
    return out;
  }
  // Answers the service `name` with first, first + step, ... one value a call.
  void count_up(const std::string& name, std::uint32_t first, std::uint32_t step) {
    a.host.answers[name] = first - step;  // raised before each answer
    a.host.during = [this, name, step](const SeenCall& call) {
      if (call.name == name) a.host.answers[name] += step;
    };
  }

  void put_u8(std::uint32_t address, int value) { a.put(address, static_cast<std::uint8_t>(value)); }
  int u8(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
  std::uint32_t u32(std::uint32_t address) const { return a.get<std::uint32_t>(address); }

  // A `width` x `height` window and one display buffer at `buffer` with its
  // ordering table at `table` and `room` bytes of packets from `primitives`.
  void screen(std::uint32_t width, std::uint32_t height, std::uint32_t buffer, std::uint32_t table,
              std::uint32_t primitives, std::uint32_t room) {
    a.put(0x29DA394, width);
    a.put(0x29DA398, height);
    a.put(0x560FD4, buffer);
    a.put(buffer + 132, table);
    a.put(0x560FD0, primitives);
    a.put(0x568628, primitives + room);
  }

  static constexpr std::uint32_t region_record(std::uint32_t region) { return 0x56D428 + 68 * region; }
  static constexpr std::uint32_t kViewFrame = 0x563AF0;
  static constexpr std::uint32_t kPreviousViewFrame = 0x564374;

  MathArena a;
  std::unique_ptr<kitdll::Kits> kits;
};

}  // namespace plankrun::testing
