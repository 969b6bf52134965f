#pragma once
// A skater record with its HUD panel in a whole guest arena with the kits
// installed, for the panel natives called by retail address: panel and
// skater fields by offset, stack entries laid by the test, the retail tables
// the stack reads, and text widths answered at 10 pixels a character.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {

class PanelFixture : public KitsArena {
 protected:
  static constexpr std::uint32_t kSkater = 0x300000;
  static constexpr std::uint32_t kPanel = kSkater + 0x168;
  static constexpr std::uint32_t kNames = 0x380000;  // trick names, 0x200 bytes apart
  static constexpr std::uint32_t kCount = 0x26F0;
  static constexpr std::uint32_t kLines = 0x26F4;

  PanelFixture() {
    put_u32(kPanel, kSkater);
    a.host.during = [this](const SeenCall& call) {
      if (call.name == "font_text_width") {
        a.host.answers["font_text_width"] = static_cast<std::uint32_t>(call.text.size()) * pixels_per_character;
      }
    };
  }

  runtime::hud::Panel& panel() { return kits->panel; }

  std::uint32_t pfield(std::uint32_t offset) const { return u32(kPanel + offset); }
  void pset(std::uint32_t offset, std::uint32_t value) { put_u32(kPanel + offset, value); }
  std::uint32_t sfield(std::uint32_t offset) const { return u32(kSkater + offset); }
  void sset(std::uint32_t offset, std::uint32_t value) { put_u32(kSkater + offset, value); }

  static std::uint32_t entry(std::uint32_t index) { return kPanel + 0x7B0 + 40 * index; }
  std::int32_t efield(std::uint32_t index, std::uint32_t offset) const {
    return a.get<std::int32_t>(entry(index) + offset);
  }

  // Lays an entry at the top of the stack: the name text, points, kind and
  // half turns.
  void lay_entry(const std::string& name, std::int32_t points, std::int32_t kind, std::int32_t half_turns = 0) {
    const std::uint32_t index = pfield(kCount);
    const std::uint32_t text = kNames + 0x200 * index;
    a.put_text(text, name);
    put_u32(entry(index) + 0x00, text);
    a.put(entry(index) + 0x04, points);
    a.put(entry(index) + 0x0C, half_turns);
    a.put(entry(index) + 0x10, kind);
    put_u32(entry(index) + 0x14, 0);  // no repeat rule
    pset(kCount, index + 1);
  }
  void set_repeats(std::uint32_t index, std::int32_t count) {
    put_u32(entry(index) + 0x14, 1);
    a.put(entry(index) + 0x18, count);
  }

  void lay_table(std::uint32_t address, const std::vector<std::int32_t>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) a.put(address + 4 * static_cast<std::uint32_t>(i), words[i]);
  }

  std::string line(std::uint32_t index) const { return a.memory.cstring(kPanel + kLines + 100 * index, 100); }

  std::uint32_t pixels_per_character = 10;
};

}  // namespace plankrun::testing
