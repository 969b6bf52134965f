#pragma once
// The options screen's test fixture: the menu toolkit's real lists and items
// over fresh zero-filled blocks, a guest font, menu texts for every text
// word, retail constructors that answer their object, and answers computed
// from a call's words.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/options/host_options.h"
#include "tests/runtime/frontend/widgets/menu_arena.h"

namespace plankrun::testing::options_fixture {

using Words = std::vector<std::uint32_t>;

inline constexpr std::uint32_t kConstruct = 0x481210;
inline constexpr std::uint32_t kListHighlight = 0x470B20, kListHighlightedId = 0x470AB0;
inline constexpr std::uint32_t kBlocks = 0x20200000, kMenu = 0x20100000, kBackground = 0x20400000;

// Retail routines whose answer is the object they were given.
inline const std::set<std::string>& constructors() {
  static const std::set<std::string> names = {
      "sprite_construct", "prompt_window_construct", "engine_004189c0", "engine_004885d0", "engine_00418fc0",
      "engine_004840b0",  "engine_00485400",         "engine_004860d0", "engine_00486b10", "engine_004872b0",
      "engine_004873b0"};
  return names;
}

class OptionsScreens : public MenuArena {
 protected:
  OptionsScreens() {
    make_font(kFont, 40, 0);
    a.put_text(kReferenceText, "Ag");
    a.host.answers["font_find"] = kFont;
    a.host.answers["crt_new"] = kBackground;
    a.host.answers["engine_004d74a0"] = kBackground;
    a.host.answers["engine_00416de0"] = 1;  // one cheat unlocked
    put_u32(0x29DA394, 640);
    put_u32(0x29DA398, 480);
    put_u32(0x527D54, 240);
    // Every menu text word names one guest text.
    a.put_text(0x20300000, "ENTRY");
    for (std::uint32_t word = 0x52E300; word < 0x52EB00; word += 4) put_u32(word, 0x20300000);
    fresh_blocks(kBlocks);
    const auto blocks = a.host.during;
    a.host.during = [this, blocks](const SeenCall& call) {
      blocks(call);
      if (constructors().count(call.name) != 0) a.host.answers[call.name] = call.args.at(0);
      if (call.name == "engine_004189c0") {  // a stepper row: an item of the base class here
        put_u32(call.args.at(0), 0x518E10);
        put_u32(call.args.at(0) + 8, call.args.at(1));
        a.put<std::uint8_t>(call.args.at(0) + 12, 1);
      }
      if (call.name == "engine_004f7ce0") a.host.answers[call.name] = ++ticks;
      if (const auto found = computed.find(call.name); found != computed.end()) {
        a.host.answers[call.name] = found->second(call.args);
      }
    };
    runtime::host_options().controls_menu_disabled = false;
  }
  ~OptionsScreens() override { runtime::host_options().controls_menu_disabled = false; }

  // The menu in zero-filled memory, as the retail heap gives it.
  void construct() {
    for (std::uint32_t offset = 0; offset < 2560; offset += 4) put_u32(kMenu + offset, 0);
    method(kConstruct, kMenu);
  }
  std::uint32_t field(std::uint32_t offset) const { return u32(kMenu + offset); }
  std::uint32_t item(int table, int slot) const {
    static constexpr std::uint32_t tables[] = {868, 1252, 1636, 2020};
    return field(tables[table] + 4 * static_cast<std::uint32_t>(slot));
  }
  std::vector<int> ids(std::uint32_t list) const {
    std::vector<int> out;
    for (int i = 0; i < a.i32(list + 404); ++i) out.push_back(a.i32(u32(list + 20 + 4 * static_cast<std::uint32_t>(i)) + 8));
    return out;
  }
  void highlight(std::uint32_t list_offset, std::uint32_t id) { method(kListHighlight, field(list_offset), id); }
  void on_page(std::uint32_t page) {
    put_u32(kMenu + 2412, page);
    put_u32(kMenu + 2416, page);
  }
  std::uint32_t requested() const { return field(2416); }
  Words sounds() const {
    Words out;
    for (const auto& args : args_of("sfx")) out.push_back(args.at(0));
    return out;
  }
  // The position of the first call of that name, or the number of calls.
  std::size_t first(const std::string& name) const {
    const auto names = call_names();
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  }

  std::uint32_t ticks = 0;
  // Answers computed from a call's words, by service name.
  std::map<std::string, std::function<std::uint32_t(const Words&)>> computed;
};

}  // namespace plankrun::testing::options_fixture
