#pragma once
// The Kits over a whole guest address space, as for every native test, with
// the recording host also running each call by retail address that reaches
// a built native (the culls, the cell walk, the face tests, the commit), so
// one query runs through the whole walk. Calls to routines without a native
// (the environment index, the command point) are only recorded and answered
// from the host's table. The face cache starts empty.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kitdll/natives/native_tables.h"
#include "tests/support/kits_arena.h"
#include "tests/support/world_fixture.h"

namespace plankrun::testing {

inline constexpr std::uint32_t kLine = 0x7FF01000;  // the SLineInfo the tests ask through

class CollisionArena : public KitsArena {
 protected:
  CollisionArena() {
    a.host.during = [this](const SeenCall& seen) { dispatch(seen); };
    call(0x4629F0);  // M3dColij_FlushCache
    forget_calls();
  }

  // Runs the native of an "engine_%08x" call, if one is built.
  void dispatch(const SeenCall& seen) {
    if (!seen.name.starts_with("engine_")) return;
    const auto address = static_cast<std::uint32_t>(std::strtoul(seen.name.c_str() + 7, nullptr, 16));
    const kitdll::Native* row = kitdll::find_native(address);
    if (row == nullptr) return;
    // A caller may push words the callee does not take (the callee clears
    // no stack); the native gets its own.
    ASSERT_GE(seen.args.size(), row->stack_words) << row->name;
    const std::vector<std::uint32_t> w(seen.args.begin(), seen.args.begin() + row->stack_words);
    switch (w.size()) {
      case 0: row->thunk.as<0>()(); break;
      case 1: row->thunk.as<1>()(w[0]); break;
      case 2: row->thunk.as<2>()(w[0], w[1]); break;
      case 3: row->thunk.as<3>()(w[0], w[1], w[2]); break;
      case 4: row->thunk.as<4>()(w[0], w[1], w[2], w[3]); break;
      default: FAIL() << "no dispatch for " << w.size() << " words";
    }
  }

  // The end points of the record at kLine (20.12).
  void set_line(const Triple& start, const Triple& end) {
    a.put_i32s(kLine, {start[0], start[1], start[2], end[0], end[1], end[2]});
  }
  // Set-up, then the zone query with the linked objects, by retail address.
  void query(const Triple& start, const Triple& end, std::uint32_t mask_mode = 0) {
    set_line(start, end);
    call(0x4624D0, kLine);
    a.put<std::uint8_t>(kLine + 136, static_cast<std::uint8_t>(mask_mode));
    call(0x466090, kLine, 1);
  }

  std::uint32_t hit_body() const { return u32(kLine + 104); }
  std::uint32_t hit_face() const { return u32(kLine + 128); }
  std::uint32_t hit_model() const { return u32(kLine + 132); }
  std::int32_t hit_parameter() const { return a.i32(kLine + 140); }
  std::int32_t hit_distance() const { return a.i32(kLine + 64); }
  std::vector<int> hit_position() const { return a.i32s(kLine + 108, 3); }
  std::vector<int> hit_normal() const { return a.i16s(kLine + 120, 3); }

  // The argument words of every call to the retail address.
  std::vector<std::vector<std::uint32_t>> calls_to(std::uint32_t address) const {
    char name[32];
    std::snprintf(name, sizeof name, "engine_%08x", address);
    return args_of(name);
  }
};

}  // namespace plankrun::testing
