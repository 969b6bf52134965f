#pragma once
// The world of the handicap and level select screens' tests: a recording host
// with a bump heap, a frame clock that advances one tick a delivery (the
// host's frame wait answering the tick after it), the loaded fonts, built
// pictures, prompts and constructors answered with their own block, the
// pads' trigger clear and the range clamp run by their natives, two player
// slots with their names and faces, and the second pad present.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/runtime/frontend/text/font_arena.h"

namespace plankrun::testing {

class ScreenVisitArena : public FontArena {
 protected:
  static constexpr std::uint32_t kHeap = 0x20200000;
  static constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164, kPadSize = 364;
  static constexpr std::uint32_t kPresent2 = 0x56B2B0;
  static constexpr std::uint32_t kTick = 0x56E31C, kStamp = 0x568624, kSky = 0x56114C;
  static constexpr std::uint32_t kNames = 0x20050000;  // guest texts the fixture lays out
  static constexpr std::uint32_t kScreenHeight = 0x527D54;

  ScreenVisitArena() {
    make_font(kFont, 40, 0);
    put_u32(kPresent2, 1);
    put_u32(kScreenHeight, 240);
    // Player slots 0 and 1 hold characters 2 and 3, each with a name and a face.
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
      const std::uint32_t character = 2 + slot;
      put_u32(0x56C584 + 12 * slot, character);
      const std::uint32_t record = 0x53A3B8 + 368 * character;
      a.put_text(record + 0x20, slot == 0 ? "ALPHA" : "BETA");
      put_u32(record + 0x150, text(slot == 0 ? "FACE_A.BMP" : "FACE_B.BMP"));
    }
    a.host.answers["pad_edges"] = 0xFFFFFFFF;  // no menu direction
    a.host.during = [this](const SeenCall& call) { answer(call); };
  }

  // A guest text laid out by the fixture; answers its address.
  std::uint32_t text(const std::string& value) {
    const std::uint32_t at = next_text_;
    a.put_text(at, value);
    next_text_ += static_cast<std::uint32_t>(value.size() + 16) & ~15u;
    return at;
  }
  // A text word (a guest word holding a text's address) pointing at the value.
  void text_word(std::uint32_t word, const std::string& value) { put_u32(word, text(value)); }

  // The trigger byte of a button record of a pad.
  static std::uint32_t trigger(std::uint32_t pad, std::uint32_t record) { return pad + 16 * record + 1; }
  void press(std::uint32_t address) { a.put<std::uint8_t>(address, 1); }
  std::uint8_t byte(std::uint32_t address) const { return a.get<std::uint8_t>(address); }

  void answer(const SeenCall& seen) {
    auto& answers = a.host.answers;
    const SeenCall& call = seen;
    const std::string& name = call.name;
    if (name == "operator_new" || name == "alloc" || name == "crt_new") {
      answers[name] = refused_.count(call.args.at(0)) != 0 ? 0 : next_;
      if (answers[name] != 0) next_ += (call.args.at(0) + 15) & ~15u;
    } else if (name == "engine_004f7ce0") {
      const std::uint32_t ticks = u32(kTick) + 1;
      put_u32(kTick, ticks);
      answers[name] = ticks;
    } else if (name == "clock_wait") {
      answers[name] = u32(kTick) + 2;
    } else if (name == "font_load" || name == "font_find") {
      answers[name] = kFont;
    } else if (name == "prompt_window_construct" || name == "sprite_construct" || name == "engine_004d74a0" ||
               constructors_.count(name) != 0) {
      answers[name] = call.args.at(0);
    } else if (name == "engine_00489670") {
      for (std::uint32_t record = 0; record < 20; ++record) a.put<std::uint8_t>(call.args.at(0) + 16 * record + 1, 0);
    } else if (name == "engine_004ca8d0") {
      KitsArena::call(0x4CA8D0, seen.args.at(0), seen.args.at(1), seen.args.at(2));
    } else if (dispatched_.count(name) != 0) {
      answers[name] = run_native(address_of(name), call.args);
    }
    ++seen_[name];
    if (on_call) on_call(call, seen_[name]);
  }

  // Calls by address ("engine_") or virtual calls ("vcall_") to the routine
  // at this address run its native, as the game's resolver does.
  void dispatch(std::uint32_t address) {
    char name[16];
    std::snprintf(name, sizeof name, "%08x", address);
    dispatched_.insert(std::string("engine_") + name);
    dispatched_.insert(std::string("vcall_") + name);
  }
  static std::uint32_t address_of(const std::string& name) {
    return static_cast<std::uint32_t>(std::stoul(name.substr(name.find('_') + 1), nullptr, 16));
  }
  // The native at the address run with the words (a method's object first).
  std::uint32_t run_native(std::uint32_t address, const std::vector<std::uint32_t>& w) {
    const kitdll::Native* row = kitdll::find_native(address);
    if (row == nullptr) {
      ADD_FAILURE() << "no native at 0x" << std::hex << address;
      return 0;
    }
    std::vector<std::uint32_t> words = w;
    if (row->convention == 2) words.insert(words.begin() + (words.empty() ? 0 : 1), 0u);
    words.resize(row->stack_words + (row->convention == 2 ? 2u : 0u), 0u);
    const auto at = [&](std::size_t i) { return words[i]; };
    switch (words.size()) {
      case 0: return row->thunk.as<0>()();
      case 1: return row->thunk.as<1>()(at(0));
      case 2: return row->thunk.as<2>()(at(0), at(1));
      case 3: return row->thunk.as<3>()(at(0), at(1), at(2));
      case 4: return row->thunk.as<4>()(at(0), at(1), at(2), at(3));
      case 5: return row->thunk.as<5>()(at(0), at(1), at(2), at(3), at(4));
      case 6: return row->thunk.as<6>()(at(0), at(1), at(2), at(3), at(4), at(5));
      case 7: return row->thunk.as<7>()(at(0), at(1), at(2), at(3), at(4), at(5), at(6));
      case 8: return row->thunk.as<8>()(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
      case 9: return row->thunk.as<9>()(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8));
      default: ADD_FAILURE() << "too many words for 0x" << std::hex << address; return 0;
    }
  }

  // Calls by address to these routines answer their first word (the block
  // they construct in).
  void answer_with_block(const std::string& name) { constructors_.insert(name); }
  // Allocations of that size answer 0.
  void refuse(std::uint32_t size) { refused_.insert(size); }

  int count(const std::string& name) const {
    const auto found = seen_.find(name);
    return found == seen_.end() ? 0 : found->second;
  }
  std::vector<std::uint32_t> sounds() const {
    std::vector<std::uint32_t> out;
    for (const auto& args : args_of("sfx")) out.push_back(args.at(0));
    return out;
  }
  // The texts of the "font_draw" calls, with their x and y.
  struct Drawn {
    std::int32_t x, y;
    std::string text;
    bool operator==(const Drawn&) const = default;
  };
  std::vector<Drawn> drawn() const {
    std::vector<Drawn> out;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == "font_draw") {
        out.push_back({static_cast<std::int32_t>(call.args.at(1)), static_cast<std::int32_t>(call.args.at(2)), call.text});
      }
    }
    return out;
  }
  void forget() {
    forget_calls();
    seen_.clear();
  }

  std::function<void(const SeenCall&, int)> on_call;
  std::uint32_t next_ = kHeap;
  std::uint32_t next_text_ = kNames;
  std::map<std::string, int> seen_;
  std::set<std::string> constructors_;
  std::set<std::uint32_t> refused_;
  std::set<std::string> dispatched_;
};

}  // namespace plankrun::testing
