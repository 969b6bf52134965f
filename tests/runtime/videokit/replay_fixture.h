#pragma once
// The replay kit's natives over a whole guest arena: the first player's
// skater and stream buffer laid, the retail width and class-code tables laid
// with made-up widths (the widest position class 16 bits), and helpers that
// read the stream words back.

#include <cstdint>
#include <vector>

#include "tests/support/kits_arena.h"
#include "tests/support/replay_tables.h"

namespace plankrun::testing {

class ReplayFixture : public KitsArena {
 protected:
  static constexpr std::uint32_t kFirst = 0x56E5D8;  // the first player's stream record
  static constexpr std::uint32_t kOther = 0x56E450;
  static constexpr std::uint32_t kSkater = 0x700000;
  static constexpr std::uint32_t kOtherSkater = 0x710000;
  static constexpr std::uint32_t kBuffer = 0x800000;
  static constexpr std::uint32_t kStream = kBuffer + 0x4800;
  static constexpr std::uint32_t kTicks = 0x56E320;
  static constexpr std::uint32_t kRequest = 0x56E774;

  ReplayFixture() {
    put_u32(0x56A858, kSkater);
    put_u32(0x533F3C, 1);
    ReplayWidths widths;
    widths.positions = {2, 4, 6, 8, 10, 12, 16};
    lay_replay_tables(a.memory, widths);
  }

  // The first record with an empty stream to write (or, with `playing`, to read).
  void open_stream(std::uint32_t record = kFirst, std::uint32_t buffer = kBuffer, bool playing = false) {
    put_u32(record + 4, buffer);
    put_u32(record + 12, buffer + 0x4800);
    put_u32(record + 20, buffer + 0x4800);
    put_u32(record + 24, 0);
    put_u32(record + 28, playing ? 0 : 32);
  }
  std::uint32_t word(std::uint32_t i, std::uint32_t stream = kStream) const { return u32(stream + 4 * i); }
  std::uint32_t pointer(std::uint32_t record = kFirst) const { return u32(record + 20); }

  std::uint32_t write(std::uint32_t value, std::int32_t count, std::uint32_t record = kFirst) {
    return call(0x4CCC70, record, value, static_cast<std::uint32_t>(count));
  }
  std::uint32_t read(std::int32_t count, std::uint32_t record = kFirst) {
    return call(0x4CD5A0, record, static_cast<std::uint32_t>(count));
  }
  std::int32_t read_signed(std::int32_t count, std::uint32_t record = kFirst) {
    return static_cast<std::int32_t>(call(0x4CD690, record, static_cast<std::uint32_t>(count)));
  }
  std::uint32_t flag(std::uint32_t record = kFirst) { return call(0x4CD710, record); }
  void flush(std::uint32_t record = kFirst) { call(0x4CBF70, record); }
  // Plays the stream written so far from its start.
  void rewind_for_reading(std::uint32_t record = kFirst) {
    put_u32(record + 20, u32(record + 12));
    put_u32(record + 28, 0);
  }
};

}  // namespace plankrun::testing
