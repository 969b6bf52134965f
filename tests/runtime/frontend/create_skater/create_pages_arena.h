#pragma once
// The world of the create-a-skater box and page tests: the screen visit
// world (bump heap, the loaded font, sprites and counters answered in place)
// with the boxes' and pages' own calls by address and the budget window's
// virtual update run by their natives, the retail texts the pages read, and
// a current character in player slot 0 that is either a built-in character
// or a custom skater of custom slot 0.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/framework/screen_visit_arena.h"

namespace plankrun::testing {

class CreatePagesArena : public ScreenVisitArena {
 protected:
  static constexpr std::uint32_t kBuiltIn = 4, kCustom = 6;  // the characters the tests use
  static constexpr std::uint32_t kCustomRecord = 0x56A488;   // custom slot 0
  static constexpr std::uint32_t kScreenWidth = 0x29DA394, kScreenHeightPx = 0x29DA398;

  CreatePagesArena() {
    for (const std::uint32_t routine : {0x425FA0u, 0x426310u, 0x4262C0u, 0x426300u, 0x4261F0u, 0x4B6D90u, 0x4B6560u,
                                        0x4B70B0u, 0x4B7040u}) {
      dispatch(routine);
    }
    answer_with_block("engine_004a1440");  // the score counters
    // The vtables the budget window and the confirmation box are reached through.
    lay_vtable(0x51975C, {0x4B7040, 0x4AC730, 0x4AC770, 0, 0x4B70B0});
    lay_vtable(0x518784, {0x4261F0, 0x4262C0, 0x426300});
    text_word(0x52E410, "YES");
    text_word(0x52E414, "NO");
    text_word(0x52E968, "DONE");
    a.put<std::uint8_t>(0x53A514 + 368 * kCustom, 2);  // the only custom character, of custom slot 0
    put_u32(0x56C5E4, 0);
    choose(kBuiltIn);
    // The skater widgets' virtual slots run their natives, as the resolver
    // runs them through the retail vtables.
    kits->screens_kit.menu_toolkit.intercept = [this](std::uint32_t object, std::uint32_t slot,
                                                      const std::vector<std::uint32_t>& words) {
      return kits->screens_kit.skater_window_helpers.dispatch(object, slot, words);
    };
  }

  void lay_vtable(std::uint32_t table, const std::vector<std::uint32_t>& slots) {
    for (std::uint32_t i = 0; i < slots.size(); ++i) put_u32(table + 4 * i, slots[i]);
  }
  // Player slot 0 holds the character (custom slot 0 for the custom one).
  void choose(std::uint32_t character) {
    put_u32(0x56C584, character);
    put_u32(0x56C588, 0);
  }
  static std::uint32_t career(std::uint32_t character) { return 0x568A6C + 260 * character; }
  void set_stats(std::uint32_t character, const std::vector<int>& stats) {
    for (std::uint32_t i = 0; i < stats.size(); ++i) a.put<std::int8_t>(career(character) + 56 + i, static_cast<std::int8_t>(stats[i]));
  }
  std::vector<int> stats(std::uint32_t character) const {
    std::vector<int> out;
    for (std::uint32_t i = 0; i < 10; ++i) out.push_back(a.get<std::int8_t>(career(character) + 56 + i));
    return out;
  }
  // The confirm and back triggers of a pad.
  void press_confirm(std::uint32_t pad = 0) { press(trigger(kPad1 + kPadSize * pad, 3)); }
  void press_back(std::uint32_t pad = 0) { press(trigger(kPad1 + kPadSize * pad, 0)); }
  std::uint8_t confirm_byte(std::uint32_t pad = 0) const { return byte(trigger(kPad1 + kPadSize * pad, 3)); }
  std::uint8_t back_byte(std::uint32_t pad = 0) const { return byte(trigger(kPad1 + kPadSize * pad, 0)); }
  // The first 2 KiB of the guest filled with a pattern, and whether it is
  // still there: the writes through an object word of 0 would land there.
  void guard_low() {
    for (std::uint32_t at = 0; at < 0x800; at += 4) put_u32(at, 0xA5A5A5A5);
  }
  bool low_untouched() const {
    for (std::uint32_t at = 0; at < 0x800; at += 4) {
      if (u32(at) != 0xA5A5A5A5) return false;
    }
    return true;
  }
  // The menu direction the next pad polls answer.
  void direction(std::uint32_t d) { a.host.answers["pad_edges"] = d; }
  // The retail texts and names the stat page and its budget window read.
  void lay_stat_page_texts() {
    for (std::uint32_t i = 0; i < 10; ++i) text_word(0x52E80C + 4 * i, "STAT " + std::to_string(i));
    for (const std::uint32_t word : {0x52E800u, 0x52E804u, 0x52E38Cu}) text_word(word, "LABEL");
    text_word(0x52E808, "%d spent on %d point%s");
    text_word(0x52E390, "No points placed");
    text_word(0x52E394, "%d point%s placed");
    text_word(0x52E398, "%s, %d point%s left");
    for (const std::uint32_t name : {0x527C68u, 0x52D84Cu, 0x525908u, 0x5258F8u, 0x52B780u, 0x527960u, 0x52796Cu,
                                     0x526ACCu}) {
      a.put_text(name, "NAME");
    }
  }
};

}  // namespace plankrun::testing
