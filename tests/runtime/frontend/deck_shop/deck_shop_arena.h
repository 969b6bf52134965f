#pragma once
// The deck shop's world for its tests: a recording host with a bump heap, a
// frame clock that advances one tick a delivery, one loaded font, images and
// prompts answered in place, the retail vtables of the shop's classes and of
// the framework's elements, and twenty characters with their texture sets and
// career records. Calls by address ("engine_") and guest virtual calls
// ("vcall_") to the shop's own routines and to the element, texture-set and
// widget natives run those natives, as the resolver would; every other call
// is only recorded and answered from `answers`.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kitdll/natives/native_tables.h"
#include "runtime/frontend/deck_shop/deck_shop_layout.h"
#include "tests/runtime/frontend/framework/screen_text_arena.h"

namespace plankrun::testing {

class DeckShopArena : public ScreenTextArena {
 protected:
  static constexpr std::uint32_t kHeap = 0x20200000;
  static constexpr std::uint32_t kNames = 0x20100000;        // board and deck name texts
  static constexpr std::uint32_t kSharedEntries = 0x53BF78;  // a custom skater's entries past 7
  static constexpr std::uint32_t kTick = 0x56E31C;
  static constexpr std::uint32_t kFaceTable = 0x52CB58;

  DeckShopArena() {
    make_font(kFont, 40, 0);
    lay_vtables();
    for (std::uint32_t c = 0; c < 20; ++c) set_letters(c, std::string(2, static_cast<char>('a' + c)));
    for (std::uint32_t f = 0; f < 5; ++f) {
      a.put<std::int32_t>(kFaceTable + 8 * f, static_cast<std::int32_t>(819 * f));
      put_u32(kFaceTable + 8 * f + 4, 0x100 + f);
    }
    put_text_word(0x52E920, "Buy for %d?");
    put_text_word(0x52E910, "%s only");
    put_text_word(0x52E90C, "Locked");
    put_text_word(0x52E924, "Cash");
    put_text_word(0x52E928, "Price");
    for (std::uint32_t t = 0; t < 3; ++t) put_text_word(0x561CD0 + 4 * t, "Truck " + std::to_string(t));
    a.put_text(0x52B6E0, "key");
    a.put_text(0x52B7BC, "rack");
    a.put_text(0x52B7AC, "placeholder");
    a.put<std::int32_t>(0x527D54, 240);
    a.put<std::int32_t>(0x29DA394, 1280);
    a.put<std::int32_t>(0x29DA398, 720);
    put_u32(0x52CB54, 0x20190000);  // the shop's view record
    put_u32(0x560FD4, 0x20191000);  // the current display buffer
    a.host.answers["pad_edges"] = 0xFFFFFFFF;
    a.host.answers[engine(0x449030)] = 64;  // every resource is 64 bytes
    a.host.during = [this](const SeenCall& call) { answer(call); };
  }

  // ---- The world

  // Character c's board names "brd", the two letters (so that they are the
  // fourth and fifth characters), then "c.e"; its decks' names "deck c.e".
  void set_letters(std::uint32_t c, const std::string& letters) {
    for (std::uint32_t e = 0; e < 8; ++e) lay_entry(entry_of(c, e), c, e, letters);
  }
  void make_custom(std::uint32_t c) {
    put_u32(0x53A514 + 368 * c, 2);
    for (std::uint32_t e = 8; e < 20; ++e) lay_entry(kSharedEntries + 32 * e, c, e, "cu");
  }
  static std::uint32_t entry_of(std::uint32_t c, std::uint32_t e) { return 0x53A3FC + 368 * c + 32 * e; }
  void lay_entry(std::uint32_t entry, std::uint32_t c, std::uint32_t e, const std::string& letters) {
    const std::uint32_t board = kNames + 64 * (32 * c + e);
    a.put_text(board, "brd" + letters + std::to_string(c) + "." + std::to_string(e));
    a.put_text(board + 32, "deck " + std::to_string(c) + "." + std::to_string(e));
    put_u32(entry + 0, board);
    put_u32(entry + 4, board + 32);
    for (std::uint32_t s = 0; s < 5; ++s) put_u32(entry + 12 + 4 * s, 10 * e + s);
  }
  static std::uint32_t career(std::uint32_t c) { return 0x568A6C + 260 * c; }
  void set_career(std::uint32_t c, std::int32_t points, std::uint32_t owned) {
    a.put<std::int32_t>(career(c) + 8, points);
    put_u32(career(c) + 52, owned);
  }
  // The shop's words as the screen's set-up leaves them.
  void open_shop(std::uint32_t character, bool buying, std::uint32_t owner, std::int32_t deck) {
    put_u32(runtime::frontend::deckshop::kShopCharacter, character);
    a.put<std::uint8_t>(runtime::frontend::deckshop::kBuyingMode, buying ? 1 : 0);
    put_u32(runtime::frontend::deckshop::kDeckOwner, owner);
    a.put<std::int32_t>(runtime::frontend::deckshop::kDeckIndex, deck);
    put_u32(runtime::frontend::deckshop::kShopPlayer, 0);
  }

  // ---- The host


  void answer(const SeenCall& call) {
    auto& answers = a.host.answers;
    const std::string& name = call.name;
    ++seen_[name];
    if (name == "operator_new" || name == "alloc" || name == "crt_new") {
      answers[name] = next_;
      const std::uint32_t size = call.args.at(0);
      // The retail heap's blocks come zero-filled; the loaded-buffer heap's do not.
      const std::uint32_t fill = name == "alloc" ? 0xCDCDCDCD : 0;
      for (std::uint32_t i = 0; i < ((size + 15) & ~15u); i += 4) put_u32(next_ + i, fill);
      next_ += (size + 15) & ~15u;
      if (refuse_ && refuse_(call)) answers[name] = 0;
    } else if (name == engine(0x4F7CE0)) {
      const std::uint32_t ticks = u32(kTick) + 1;
      put_u32(kTick, ticks);
      answers[name] = ticks;
    } else if (name == "font_load" || name == "font_find") {
      answers[name] = kFont;
    } else if (name == "prompt_window_construct" || name == "sprite_construct" || name == engine(0x425FA0) ||
               name == engine(0x4D74A0)) {
      answers[name] = call.args.at(0);
    } else if (const std::optional<std::uint32_t> address = routed(name)) {
      answers[name] = run_native(*address, call.args);
    }
    if (on_call) on_call(call, seen_[name]);
  }

  // The native that a call by address or a virtual call lands in, when the
  // tests let it run.
  static std::optional<std::uint32_t> routed(const std::string& name) {
    std::uint32_t address = 0;
    if (name.rfind("engine_", 0) == 0) {
      address = static_cast<std::uint32_t>(std::stoul(name.substr(7), nullptr, 16));
    } else if (name.rfind("vcall_", 0) == 0) {
      address = static_cast<std::uint32_t>(std::stoul(name.substr(6), nullptr, 16));
    } else {
      return std::nullopt;
    }
    const bool shop = address >= 0x444500 && address < 0x448800;
    const bool elements = address >= 0x4AC430 && address <= 0x4ACEC0;
    const bool widgets = address == 0x4547F0 || address == 0x4A1440 || address == 0x4A1540 || address == 0x4A1ED0;
    if (!shop && !elements && !widgets) return std::nullopt;
    if (kitdll::find_native(address) == nullptr) return std::nullopt;
    return address;
  }
  static std::uint32_t run_native(std::uint32_t address, const std::vector<std::uint32_t>& args) {
    const kitdll::Native* row = kitdll::find_native(address);
    std::uint32_t w[16] = {};
    std::size_t n = 0;
    std::size_t from = 0;
    if (row->convention == kitdll::kRegisterThis) {
      w[n++] = args.empty() ? 0 : args[0];
      w[n++] = 0;
      from = 1;
    }
    for (std::size_t i = 0; i < row->stack_words; ++i) w[n++] = from + i < args.size() ? args[from + i] : 0;
    switch (n) {
      case 0:
        return row->thunk.as<0>()();
      case 1:
        return row->thunk.as<1>()(w[0]);
      case 2:
        return row->thunk.as<2>()(w[0], w[1]);
      case 3:
        return row->thunk.as<3>()(w[0], w[1], w[2]);
      case 4:
        return row->thunk.as<4>()(w[0], w[1], w[2], w[3]);
      case 5:
        return row->thunk.as<5>()(w[0], w[1], w[2], w[3], w[4]);
      case 6:
        return row->thunk.as<6>()(w[0], w[1], w[2], w[3], w[4], w[5]);
      case 7:
        return row->thunk.as<7>()(w[0], w[1], w[2], w[3], w[4], w[5], w[6]);
      case 8:
        return row->thunk.as<8>()(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
      case 9:
        return row->thunk.as<9>()(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]);
      default:
        ADD_FAILURE() << "no test thunk for " << n << " words";
        return 0;
    }
  }

  // The retail vtables: the shop's classes and the framework's elements.
  void lay_vtables() {
    const auto lay = [this](std::uint32_t table, std::vector<std::uint32_t> slots) {
      for (std::uint32_t i = 0; i < slots.size(); ++i) put_u32(table + 4 * i, slots[i]);
    };
    lay(0x5196A8, {0x4AC490, 0x4AC4D0, 0, 0, 0, 0x4AC570, 0x4AC580, 0});
    lay(0x5196C8, {0x4AC5F0, 0x4AC730, 0x4AC770, 0, 0, 0x4AC7C0, 0x4AC800, 0});
    lay(0x5196E8, {0x4AC970, 0x4AC4D0, 0x4ACB50, 0x4ACBD0, 0, 0x4AC570, 0x4AC580, 0});
    lay(0x519708, {0x4ACD60, 0x4AC4D0, 0x4ACE20, 0x4ACE60, 0, 0x4AC570, 0x4AC580, 0});
    lay(0x518914, {0x444FF0, 0x4450E0, 0x4AC770, 0, 0x445540, 0x4AC7C0, 0x4AC800, 0});
    lay(0x518934, {0x4456A0, 0x445780, 0x445740, 0, 0, 0x4AC570, 0x4AC580, 0});
    lay(0x518954, {0x445CF0, 0x445D80, 0x4AC770, 0, 0, 0x4AC7C0, 0x4AC800, 0});
    lay(0x518974, {0x4460A0, 0x446150, 0x446180, 0, 0, 0x4AC570, 0x4AC580, 0});
    lay(0x518994, {0x446650, 0x4AC730, 0x4AC770, 0, 0, 0x4AC7C0, 0x4AC800, 0});
    lay(0x5189B4, {0x446920, 0x446990, 0x446900, 0x446910});
    lay(0x5189C4, {0x446C20, 0x446FB0, 0x447340, 0x447440});
    lay(0x5189D8, {0x448480, 0x448540, 0x448740, 0x448790});
  }

  // ---- Reading the calls back

  int count(const std::string& name) const {
    const auto found = seen_.find(name);
    return found == seen_.end() ? 0 : found->second;
  }
  std::vector<std::uint32_t> sounds() const {
    std::vector<std::uint32_t> out;
    for (const auto& args : args_of("sfx")) out.push_back(args.at(0));
    return out;
  }

  // Runs after the fixture's own answer, with the call and how many of its
  // name were seen so far.
  std::function<void(const SeenCall&, int)> on_call;
  // True for an allocation the heap should refuse.
  std::function<bool(const SeenCall&)> refuse_;
  std::uint32_t next_ = kHeap;
  std::map<std::string, int> seen_;
};

}  // namespace plankrun::testing
