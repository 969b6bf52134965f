#pragma once
// The kits over a whole guest arena with a career under way: career mode,
// player 1's skater record, the active roster slot's character, and helpers
// that lay out levels, goal records, gap tables and trigger nodes.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {

class CareerArena : public KitsArena {
 protected:
  static constexpr std::uint32_t kSkater = 0x60000000, kSecondSkater = 0x60010000;
  static constexpr std::uint32_t kTexts = 0x61000000;  // guest texts the tests lay out
  static constexpr std::uint32_t kGapTable = 0x62000000;
  static constexpr std::uint32_t kNodes = 0x63000000;  // node address array; the nodes follow

  CareerArena() {
    put_u32(0x533F38, 1);
    put_u32(0x56A858, kSkater);
    put_u32(kSkater + 0x2CC0, 3);
    as_character(3);
    gaps({});
  }

  std::uint8_t u8(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
  std::uint16_t u16(std::uint32_t address) const { return a.get<std::uint16_t>(address); }
  void put_u8(std::uint32_t address, std::uint8_t value) { a.put(address, value); }
  void put_u16(std::uint32_t address, std::uint16_t value) { a.put(address, value); }

  void as_character(std::uint32_t c) {
    put_u32(0x56C5E4, 0);
    put_u32(0x56C584, c);
  }
  void on_level(std::uint32_t level) { put_u32(0x56A898, level); }
  static std::uint32_t record(std::uint32_t c) { return 0x568A6C + 260 * c; }
  std::uint16_t goal_word(std::uint32_t c, std::uint32_t level) const { return u16(record(c) + 12 + 2 * level); }
  void set_goal_word(std::uint32_t c, std::uint32_t level, std::uint16_t word) {
    put_u16(record(c) + 12 + 2 * level, word);
  }
  // A character's flag and unlocked words in the character table.
  static std::uint32_t flags(std::uint32_t c) { return 0x53A514 + 368 * c; }
  static std::uint32_t unlocked(std::uint32_t c) { return 0x53A510 + 368 * c; }
  static std::uint32_t level_record(std::uint32_t level) { return 0x53C240 + 428 * level; }
  static std::uint32_t goal_record(std::uint32_t level, std::uint32_t n) { return level_record(level) + 0x70 + 24 * n; }
  void competition(std::uint32_t level) { put_u8(level_record(level), 1); }

  // A guest text; its address.
  std::uint32_t text(const std::string& s) {
    const std::uint32_t at = kTexts + next_text_;
    a.put_text(at, s);
    next_text_ += static_cast<std::uint32_t>(s.size() + 16) & ~15u;
    return at;
  }
  std::string guest_text(std::uint32_t address) const { return kits->career.bridge.memory.cstring(address, 256); }

  // The ten goal records of a level by type; each goal n gets the message
  // "goal n" and the reward `reward`.
  void goal_types(std::uint32_t level, std::initializer_list<std::uint32_t> types, std::int32_t reward = 0) {
    std::uint32_t n = 0;
    for (std::uint32_t type : types) {
      put_u32(goal_record(level, n), type);
      put_u32(goal_record(level, n) + 12, static_cast<std::uint32_t>(reward));
      put_u32(goal_record(level, n) + 16, text("goal " + std::to_string(n)));
      ++n;
    }
  }

  // The gap table: one record per (kind, number), then the end marker; the
  // addresses of the records.
  struct Gap {
    std::int16_t kind, number;
  };
  std::vector<std::uint32_t> gaps(std::initializer_list<Gap> list) {
    put_u32(0x56DD58, kGapTable);
    std::vector<std::uint32_t> out;
    std::uint32_t at = kGapTable;
    for (const Gap& g : list) {
      a.put<std::int16_t>(at + 2, g.kind);
      a.put<std::int16_t>(at + 4, g.number);
      out.push_back(at);
      at += 44;
    }
    a.put<std::int16_t>(at + 4, -1);
    return out;
  }
  void gap_range(std::uint32_t level, std::int32_t low, std::int32_t high) {
    put_u32(level_record(level) + 0x68, static_cast<std::uint32_t>(low));
    put_u32(level_record(level) + 0x6C, static_cast<std::uint32_t>(high));
  }

  // Trigger nodes of (type, kind); the node addresses.
  struct Node {
    std::uint16_t type;
    std::uint8_t kind;
  };
  std::vector<std::uint32_t> nodes(std::initializer_list<Node> list) {
    put_u32(0x56E210, kNodes);
    put_u32(0x56E214, static_cast<std::uint32_t>(list.size()));
    std::vector<std::uint32_t> out;
    std::uint32_t i = 0;
    for (const Node& n : list) {
      const std::uint32_t at = kNodes + 0x1000 + 16 * i;
      put_u32(kNodes + 4 * i, at);
      put_u16(at, n.type);
      put_u8(at + 2, n.kind);
      out.push_back(at);
      ++i;
    }
    return out;
  }

  // The texts of the on-screen messages shown, in order.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == "message") out.push_back(call.text);
    }
    return out;
  }

 private:
  std::uint32_t next_text_ = 0;
};

}  // namespace plankrun::testing
