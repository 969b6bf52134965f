#pragma once
// The main menu's world for its tests: a recording host with a bump heap, a
// frame clock that advances one tick a delivery, the loaded fonts, made
// sprites, prompts and text boxes answered in place, the heap copy, the pads'
// trigger clear, and the entry table with seven wheel angles.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/runtime/frontend/text/font_arena.h"

namespace plankrun::testing {

class MainMenuArena : public FontArena {
 protected:
  static constexpr std::uint32_t kHeap = 0x20200000;
  static constexpr std::uint32_t kPalette = 0x20180000;  // the wheel sprite's palette
  static constexpr std::uint32_t kEntries = 0x534504;
  static constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164;
  static constexpr std::uint32_t kCross1 = 0x56B029, kCross2 = 0x56B195, kStart1 = 0x56B0D9, kStart2 = 0x56B245;
  static constexpr std::uint32_t kLeft1 = 0x56B079, kRight1 = 0x56B089, kL1 = 0x56B038;
  static constexpr std::uint32_t kPresent1 = 0x56B144, kPresent2 = 0x56B2B0;
  static constexpr std::uint32_t kTick = 0x56E31C, kStamp = 0x568624;
  static constexpr std::uint32_t kCardFlag = 0x52CB3C, kSavedEntry = 0x533E98, kSky = 0x56114C;

  MainMenuArena() {
    make_font(kFont, 40, 0);
    for (std::uint32_t i = 0; i < 7; ++i) {
      a.put<std::int32_t>(kEntries + 12 * i, static_cast<std::int32_t>(585 * i));
      a.put<std::int32_t>(kEntries + 12 * i + 4, static_cast<std::int32_t>(100 + i));
      a.put<std::int32_t>(kEntries + 12 * i + 8, static_cast<std::int32_t>(200 + i));
    }
    for (std::uint32_t i = 0; i < 256; ++i) a.put<std::uint16_t>(kPalette + 2 * i, static_cast<std::uint16_t>(i * 0x0421));
    put_u32(kPresent1, 1);
    put_u32(kPresent2, 1);
    a.host.during = [this](const SeenCall& call) { answer(call); };
  }

  void answer(const SeenCall& call) {
    auto& answers = a.host.answers;
    const std::string& name = call.name;
    if (name == "operator_new" || name == "alloc" || name == "crt_new") {
      answers[name] = next_;
      next_ += (call.args.at(0) + 15) & ~15u;
    } else if (name == "engine_004f7ce0") {
      const std::uint32_t ticks = u32(kTick) + 1;
      put_u32(kTick, ticks);
      answers[name] = ticks;
    } else if (name == "font_load" || name == "font_find") {
      answers[name] = kFont;
    } else if (name == "prompt_window_construct" || name == "sprite_construct_b" || name == "sprite_construct" ||
               name == "textbox_construct" || name == "engine_004d74a0") {
      answers[name] = call.args.at(0);
    } else if (name == "sprite_get_palette") {
      answers[name] = kPalette;
    } else if (name == "mem_copy") {
      a.memory.copy(call.args.at(0), call.args.at(1), call.args.at(2));
    } else if (name == "pad_clear") {
      for (std::uint32_t record = 0; record < 22; ++record) a.put<std::uint8_t>(call.args.at(0) + 16 * record + 1, 0);
    }
    ++seen_[name];
    if (on_call) on_call(call, seen_[name]);
  }

  // The number of calls of that name so far.
  int count(const std::string& name) const {
    const auto found = seen_.find(name);
    return found == seen_.end() ? 0 : found->second;
  }
  // The sound ids played, in order.
  std::vector<std::uint32_t> sounds() const {
    std::vector<std::uint32_t> out;
    for (const auto& args : args_of("sfx")) out.push_back(args.at(0));
    return out;
  }

  // Runs after the fixture's own answer, with the call and how many of its
  // name were seen so far.
  std::function<void(const SeenCall&, int)> on_call;
  std::uint32_t next_ = kHeap;
  std::map<std::string, int> seen_;
};

}  // namespace plankrun::testing
