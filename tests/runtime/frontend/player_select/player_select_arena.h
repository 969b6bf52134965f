#pragma once
// The player select screen's test arena: the kits over a whole guest space,
// a recording host that hands out heap blocks, builds images in place and
// runs the frame clock forward, a font to copy, and helpers to lay the
// roster's characters, player slots and pads.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/runtime/frontend/text/font_arena.h"

namespace plankrun::testing {

class PlayerSelectArena : public FontArena {
 protected:
  using Words = std::vector<std::uint32_t>;

  static constexpr std::uint32_t kHeap = 0x20200000;
  static constexpr std::uint32_t kScratch = 0x7FF00400;
  static constexpr std::uint32_t kCurrentPlayer = 0x56A888;
  static constexpr std::uint32_t kGameMode = 0x561C74;
  static constexpr std::uint32_t kScreenWord = 0x561C78;

  PlayerSelectArena() {
    a.host.during = [this](const SeenCall& call) {
      if (call.name == "operator_new" || call.name == "alloc" || call.name == "crt_new") {
        a.host.answers[call.name] = refuse_alloc_ ? 0 : next_;
        if (!refuse_alloc_) next_ += (call.args.at(0) + 15) & ~15u;
      } else if (call.name == "sprite_construct" || call.name == "prompt_window_construct") {
        a.host.answers[call.name] = call.args.at(0);
      } else if (call.name == "engine_004f7ce0") {
        a.host.answers[call.name] = ++ticks_;  // the frame clock advances a tick a call
      }
      if (hook) hook(call);
    };
    make_font(kFont, 40, 0);
    a.host.answers["font_find"] = kFont;
  }

  // Character c: its availability word and its flag word.
  void character(std::int32_t c, bool available, std::uint32_t flags = 0) {
    put_u32(0x53A510 + 368 * static_cast<std::uint32_t>(c), available ? 1 : 0);
    put_u32(0x53A514 + 368 * static_cast<std::uint32_t>(c), flags);
  }
  void all_available() {
    for (std::int32_t c = 0; c < 20; ++c) character(c, true);
  }
  // Player slot s holds character c.
  void slot(std::uint32_t s, std::int32_t c) { put_u32(0x56C584 + 12 * s, static_cast<std::uint32_t>(c)); }
  std::int32_t slot_character(std::uint32_t s) const { return a.i32(0x56C584 + 12 * s); }
  void active(std::uint32_t s) { put_u32(0x56C5E4, s); }
  // Sets the trigger (or held) byte of a button of a player's pad.
  void trigger(std::uint32_t player, std::uint32_t button) {
    a.put<std::uint8_t>(0x56AFF8 + 364 * player + 16 * button + 1, 1);
  }
  void hold(std::uint32_t player, std::uint32_t button) {
    a.put<std::uint8_t>(0x56AFF8 + 364 * player + 16 * button, 1);
  }
  std::uint8_t trigger_byte(std::uint32_t player, std::uint32_t button) const {
    return a.get<std::uint8_t>(0x56AFF8 + 364 * player + 16 * button + 1);
  }
  // The sound ids played, in order.
  Words sounds() const {
    Words out;
    for (const Words& args : args_of("sfx")) out.push_back(args.at(0));
    return out;
  }
  // The names of the calls by retail address, as the hex addresses.
  std::vector<std::string> engine_calls() const {
    std::vector<std::string> out;
    for (const std::string& name : call_names()) {
      if (name.rfind("engine_", 0) == 0) out.push_back(name.substr(7));
    }
    return out;
  }
  void answer(std::uint32_t address, std::uint32_t value) {
    char name[32];
    std::snprintf(name, sizeof name, "engine_%08x", address);
    a.host.answers[name] = value;
  }
  // A block of the test's own taken from the heap the host hands out.
  std::uint32_t block(std::uint32_t size) {
    const std::uint32_t at = next_;
    next_ += (size + 15) & ~15u;
    return at;
  }

  std::function<void(const SeenCall&)> hook;
  bool refuse_alloc_ = false;

 private:
  std::uint32_t next_ = kHeap;
  std::uint32_t ticks_ = 0;
};

}  // namespace plankrun::testing
