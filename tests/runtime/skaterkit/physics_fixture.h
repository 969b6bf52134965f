#pragma once
// The skater fixture with the level's answers to the physics' line queries:
// every zone query records its line's end points and takes the next queued
// hit (no hit once the queue is empty), written into the line as the zone
// query would write it; faces are laid with their flag half and first word.

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "tests/runtime/skaterkit/skater_fixture.h"

namespace plankrun::testing {

class PhysicsFixture : public SkaterFixture {
 protected:
  static constexpr std::uint32_t kLine = 0x7FF01750;
  static constexpr std::uint32_t kZoneQuery = 0x466090;
  static constexpr std::uint32_t kFace = 0x310000;
  static constexpr std::uint32_t kBody = 0x320000;

  struct LineHit {
    std::uint32_t body = kBody;
    std::array<std::int32_t, 3> position{};
    std::array<std::int32_t, 3> normal{};  // Q12
    std::int32_t distance = 0;
    std::uint32_t face = kFace;
  };
  struct Line {
    std::array<std::int32_t, 3> start;
    std::array<std::int32_t, 3> end;
  };

  PhysicsFixture() {
    a.host.during = [this](const SeenCall& call) {
      if (call.name != runtime::pcplatform::engine_service_name(kZoneQuery)) return;
      const std::uint32_t at = call.args.at(0);
      Line line;
      for (std::uint32_t i = 0; i < 3; ++i) {
        line.start[i] = a.get<std::int32_t>(at + 4 * i);
        line.end[i] = a.get<std::int32_t>(at + 12 + 4 * i);
      }
      lines.push_back(line);
      LineHit hit;
      hit.body = 0;
      if (!hits.empty()) {
        hit = hits.front();
        hits.pop_front();
      }
      put_u32(at + 104, hit.body);
      for (std::uint32_t i = 0; i < 3; ++i) a.put(at + 108 + 4 * i, hit.position[i]);
      put_u32(at + 120, packed_xy(hit.normal));
      put_u32(at + 124, static_cast<std::uint16_t>(hit.normal[2]));
      a.put(at + 64, hit.distance);
      put_u32(at + 128, hit.face);
    };
  }

  static std::uint32_t packed_xy(const std::array<std::int32_t, 3>& n) {
    return static_cast<std::uint16_t>(n[0]) | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(n[1])) << 16);
  }
  static std::uint32_t packed_z(const std::array<std::int32_t, 3>& n) { return static_cast<std::uint16_t>(n[2]); }

  // Nine i16 of a matrix, row-major.
  std::vector<std::int16_t> matrix(std::uint32_t address) const {
    std::vector<std::int16_t> m;
    for (std::uint32_t i = 0; i < 9; ++i) m.push_back(a.get<std::int16_t>(address + 2 * i));
    return m;
  }

  // The forward vector whose normalised x is exactly d (z the rest of 4096).
  static std::array<std::int32_t, 3> unit_with_x(std::int32_t d) {
    const auto z = static_cast<std::int32_t>(std::ceil(std::sqrt(4096.0 * 4096.0 - static_cast<double>(d) * d)));
    return {d, 0, z};
  }

  // A face record with its flag half (+14) and first word (+0).
  void lay_face(std::uint16_t flag_half, std::uint16_t first_word = 0, std::uint32_t address = kFace) {
    a.put<std::uint16_t>(address, first_word);
    a.put<std::uint16_t>(address + 14, flag_half);
  }

  // The calls of that retail routine made as methods on the skater (the
  // object word dropped).
  std::vector<std::vector<std::uint32_t>> method_calls(std::uint32_t address) const {
    std::vector<std::vector<std::uint32_t>> out;
    for (const auto& words : engine_calls(address)) out.emplace_back(words.begin() + 1, words.end());
    return out;
  }

  std::deque<LineHit> hits;
  std::vector<Line> lines;
};

}  // namespace plankrun::testing
