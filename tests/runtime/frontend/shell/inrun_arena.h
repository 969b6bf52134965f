#pragma once
// The in-run shell arena: one frame of the shell's update or display run
// live on the recording host, with a skater, the pads present, the shell's
// yes/no menu and any shell menu of text words built in guest memory.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/options/host_options.h"
#include "tests/runtime/frontend/shell/shell_arena.h"

namespace plankrun::testing {

inline std::string engine_call(std::uint32_t address) { return runtime::frontend::engine_name(address); }

class InRunArena : public ShellArena {
 protected:
  static constexpr std::uint32_t kUpdate = 0x44EAC0, kDisplay = 0x44CA60;
  static constexpr std::uint32_t kStatus = 0x561BFC, kEntryWord = 0x5616D8, kEndCode = 0x56A8D0;
  static constexpr std::uint32_t kGamePaused = 0x561C04, kPlayers = 0x533F3C, kGameMode = 0x533F38;
  static constexpr std::uint32_t kPad1Present = 0x56B144, kPad2Present = 0x56B2B0;
  static constexpr std::uint32_t kFirstSkater = 0x56A858, kSecondSkater = 0x56A85C, kSkaterList = 0x56A960;
  static constexpr std::uint32_t kTick = 0x56E31C, kGameFrame = 0x5685F4, kFrames = 0x5616E0;
  static constexpr std::uint32_t kYesNo = 0x561C1C, kPauseMenu = 0x561C40;
  static constexpr std::uint32_t kSkater = 0x600000, kMenuBlock = 0x650000;
  static constexpr std::uint32_t kSfx = 0;

  InRunArena() {
    runtime::host_options() = runtime::HostOptions{};
    put_u32(kPlayers, 1);
    put_u32(kPad1Present, 1);
    put_u32(kPad2Present, 1);
    put_u32(kFirstSkater, kSkater);
    put_u32(kSkaterList, kSkater);
    a.host.answers["operator_new"] = kMenuBlock;
  }
  ~InRunArena() override { runtime::host_options() = runtime::HostOptions{}; }

  void frame() { call(kUpdate); }
  void draw() { call(kDisplay); }

  // Text word `word` holding the address of a text of its own name.
  std::uint32_t text_word(std::uint32_t word) {
    const std::uint32_t text = 0x700000 + 0x40 * (word & 0xFFF);
    put_text(text, "T" + std::to_string(word));
    put_u32(word, text);
    return text;
  }
  // A shell menu at `menu`, held in `slot`, with the texts of the text words.
  void menu_of(std::uint32_t slot, std::uint32_t menu, std::initializer_list<std::uint32_t> words) {
    method(0x44B640, menu, 256, 0, 0, 335, 256, 22);
    for (std::uint32_t word : words) method(0x44B890, menu, text_word(word));
    put_u32(slot, menu);
  }
  // The menu's current line moved to the entry of the text word.
  void choose(std::uint32_t slot, std::uint32_t word) {
    const std::uint32_t menu = u32(slot);
    put_u8(menu + 6, method(0x44B800, menu, u32(word)));
  }
  void yes_no(bool yes) {
    menu_of(kYesNo, 0x660000, {0x52E410, 0x52E414});
    choose(kYesNo, yes ? 0x52E410 : 0x52E414);
  }
  std::vector<std::vector<std::uint32_t>> sounds() const { return args_of("sfx"); }
  std::vector<std::uint32_t> sound_ids() const {
    std::vector<std::uint32_t> out;
    for (const auto& args : args_of("sfx")) out.push_back(args.at(0));
    return out;
  }
  // Press a trigger byte for the next frame.
  void press(std::uint32_t pad, std::uint32_t button) { put_u8(pad + 16 * button + 1, 1); }
  static constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164;
  static constexpr std::uint32_t kCross = 3, kTriangle = 0, kStart = 14, kSelect = 15, kLeft = 8, kRight = 9;
};

}  // namespace plankrun::testing
