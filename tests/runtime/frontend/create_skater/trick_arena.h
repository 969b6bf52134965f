/*
 * Answers the calls that trick screen code makes to its host, so that screens can be built and run
 * without the game. Each host call passes through one handler, which allocates, supplies fixed
 * results or runs the native that the call's name points to; such a native may make host calls of
 * its own and enter the handler again. A test lays tables, combinations and career blocks in guest
 * memory, runs a screen, then reads the recorded calls and allocations back. The heap position,
 * the tick and the answers are shared and carry on through a test.
 */
#pragma once
// The trick screens' world for their tests: a recording host with a bump
// heap (zero-filled blocks), one loaded font, images, prompts, boxes and the
// score counter answered in place, the roster's first player slot, career
// records, and a synthetic guest trick table inside a trick menu record.
// Calls by address ("engine_") and guest virtual calls ("vcall_") that land
// in the trick screens' own natives or the element natives run those
// natives, as the resolver would; every other call is only recorded.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kitdll/natives/native_tables.h"
#include "runtime/frontend/create_skater/trick_screen_layout.h"
#include "runtime/frontend/framework/screen_kit.h"
#include "tests/runtime/frontend/framework/screen_text_arena.h"

namespace plankrun::testing {

// Tests derive from this and steer it through on_call and refuse. The handler holds a pointer to
// the fixture, so the fixture must outlive the host's calls.
class TrickArena : public ScreenTextArena {
 protected:
  static constexpr std::uint32_t kHeap = 0x20200000;
  static constexpr std::uint32_t kTick = 0x56E31C;
  static constexpr std::uint32_t kConfirmVtable = 0x518784;
  static constexpr std::uint32_t kSlots = 0x56C584, kActiveSlot = 0x56C5E4;

  // The contents of one guest record of 40 bytes: the name at 0, then key, cost and flags as
  // 16-bit words at 32, 34 and 36.
  struct Trick {
    std::string name;
    std::uint16_t key;
    std::uint16_t cost;
    std::uint16_t flags;
  };

  TrickArena() {
    make_font(kFont, 40, 0);
    lay_vtables();
    put_text_word(0x52E30C, "%d of %d");
    put_text_word(0x52E7FC, "Buy %s for %d?");
    put_text_word(0x52E7F4, "-");
    put_text_word(0x52E7F0, "owned");
    put_text_word(0x52E444, "menu");
    // These words only need some text to point at, so they share one. The words above have texts
    // of their own, among them the formats with placeholders.
    for (const std::uint32_t word : {0x52E800u, 0x52E308u, 0x52E2F8u, 0x52E300u, 0x52E304u, 0x52E2FCu, 0x52E7DCu,
                                     0x52E7E0u, 0x52E7E8u, 0x52E7ECu, 0x52E968u, 0x52E410u, 0x52E414u})
      put_text_word(word, "text");
    a.put_text(0x541830, "back to %s");
    a.put_text(0x5252C4, "%d pts");
    for (const std::uint32_t text : {0x541914u, 0x54190Cu, 0x5417C4u, 0x527C58u, 0x52540Cu, 0x525400u, 0x5252F0u})
      a.put_text(text, "t");
    a.put<std::int32_t>(0x527D54, 240);
    a.put<std::int32_t>(0x29DA394, 1280);
    a.put<std::int32_t>(0x29DA398, 720);
    put_u32(0x560FD4, 0x20191000);
    set_character(0, 0);
    // The standing answer for pad_edges until a test stores another one.
    a.host.answers["pad_edges"] = 0xFFFFFFFF;
    a.host.during = [this](const SeenCall& call) { answer(call); };
  }

  // ---- The world

  void set_character(std::int32_t character, std::int32_t costume) {
    // Makes slot 0 the active one, so the character and costume written below are those of the
    // active slot.
    put_u32(kActiveSlot, 0);
    a.put<std::int32_t>(kSlots, character);
    a.put<std::int32_t>(kSlots + 8, costume);
  }
  static std::uint32_t career(std::uint32_t c) { return 0x568A6C + 260 * c; }
  static std::uint32_t block_of(std::uint32_t c) { return career(c) + 204; }
  // An empty block is 53 bytes of 255, not zeros. It begins 204 bytes into a career record of 260,
  // so it ends inside that record.
  void empty_block(std::uint32_t block) {
    for (std::uint32_t i = 0; i < 53; ++i) a.put<std::uint8_t>(block + i, 255);
  }
  // The guest trick table at `table`: its records and count word.
  void lay_table(std::uint32_t table, const std::vector<Trick>& tricks, std::int32_t count = -1) {
    put_u32(table, 0x519828);
    for (std::uint32_t i = 0; i < tricks.size(); ++i) {
      // Records start after the table's first word. The count word at 5124 = 4 + 128 * 40 leaves
      // room for 128 of them; one more would run into the count.
      const std::uint32_t record = table + 4 + 40 * i;
      a.put_text(record, tricks[i].name);
      a.put<std::uint16_t>(record + 32, tricks[i].key);
      a.put<std::uint16_t>(record + 34, tricks[i].cost);
      a.put<std::uint16_t>(record + 36, tricks[i].flags);
    }
    // A count of zero or more is stored as given, so a test can lay a table whose count differs
    // from its records. The default of -1 stores the number of tricks.
    a.put<std::int32_t>(table + 5124, count < 0 ? static_cast<std::int32_t>(tricks.size()) : count);
  }
  // A combination entry: the count and the button codes, the option byte.
  void lay_combo(std::uint32_t entry, std::vector<std::uint16_t> buttons, std::uint8_t options = 0) {
    // Clears the whole 12-byte entry first, so codes of an earlier, longer combination do not
    // remain.
    for (std::uint32_t i = 0; i < 12; ++i) a.put<std::uint8_t>(entry + i, 0);
    a.put<std::uint16_t>(entry, static_cast<std::uint16_t>(buttons.size()));
    for (std::uint32_t i = 0; i < buttons.size(); ++i) a.put<std::uint16_t>(entry + 2 + 2 * i, buttons[i]);
    // Written last, at byte 9. Three button codes fill bytes 2 to 7; a fourth would take bytes 8
    // and 9 and share this one.
    a.put<std::uint8_t>(entry + 9, options);
  }

  // ---- The host


  void answer(const SeenCall& call) {
    auto& answers = a.host.answers;
    const std::string& name = call.name;
    if (name == "operator_new" || name == "alloc") {
      const std::uint32_t size = call.args.at(0);
      // A refused request answers 0, yet its block is still cleared, listed and stepped over.
      // Later addresses are therefore the same with or without the refusal, and block_of_size also
      // finds refused blocks.
      answers[name] = refuse && refuse(size) ? 0 : next_;
      for (std::uint32_t i = 0; i < ((size + 15) & ~15u); i += 4) put_u32(next_ + i, 0);
      blocks.push_back({size, next_});
      // Rounds the size up to a multiple of 16, so a block of 20 bytes takes 32.
      next_ += (size + 15) & ~15u;
    } else if (name == engine(0x4F7CE0)) {
      // Each call moves the tick on by one and stores it, so code that waits for the tick to
      // change does not hang.
      const std::uint32_t ticks = u32(kTick) + 1;
      put_u32(kTick, ticks);
      answers[name] = ticks;
    } else if (name == "font_load" || name == "font_find") {
      answers[name] = kFont;
    } else if (name == engine(0x425FA0)) {
      // Only the first word of the box is set, which is enough for the screens to make virtual
      // calls on it.
      put_u32(call.args.at(0), kConfirmVtable);
      answers[name] = call.args.at(0);
    } else if (name == "prompt_window_construct" || name == "sprite_construct" || name == engine(0x425A40) ||
               name == engine(0x4A1440)) {
      answers[name] = call.args.at(0);
    } else if (const std::optional<std::uint32_t> address = routed(name)) {
      // Runs the native inside the host call. Its own calls are answered first, and its result
      // then becomes the answer to this one.
      answers[name] = run_native(*address, call.args);
    }
    // Comes after the answer is set, so a test's handler can still replace it.
    if (on_call) on_call(call);
  }
  // Gives the address to run, or nothing when the call is only to be recorded. The name carries
  // the address in hex after its prefix: engine_004c0e90 gives 0x4C0E90.
  static std::optional<std::uint32_t> routed(const std::string& name) {
    std::uint32_t address = 0;
    if (name.rfind("engine_", 0) == 0) {
      address = static_cast<std::uint32_t>(std::stoul(name.substr(7), nullptr, 16));
    } else if (name.rfind("vcall_", 0) == 0) {
      address = static_cast<std::uint32_t>(std::stoul(name.substr(6), nullptr, 16));
    } else {
      return std::nullopt;
    }
    const bool own = address >= 0x4BF860 && address <= 0x4C4300;
    const bool elements = address >= 0x4AC430 && address <= 0x4ACEC0;
    if (!own && !elements) return std::nullopt;
    // An address in range may still have no native. Checking here means run_native finds a row for
    // the addresses that answer() passes on.
    if (kitdll::find_native(address) == nullptr) return std::nullopt;
    return address;
  }
  static std::uint32_t run_native(std::uint32_t address, const std::vector<std::uint32_t>& args) {
    const kitdll::Native* row = kitdll::find_native(address);
    std::uint32_t w[12] = {};
    std::size_t n = 0, from = 0;
    // For this convention the object goes first, followed by a zero word, and the stack words
    // start at the third place. Two stack words thus make a call of four words.
    if (row->convention == kitdll::kRegisterThis) {
      w[n++] = args.empty() ? 0 : args[0];
      w[n++] = 0;
      from = 1;
    }
    // Arguments the caller left out are passed as 0 and surplus ones are dropped, so the native
    // gets exactly as many words as its row states.
    for (std::size_t i = 0; i < row->stack_words; ++i) w[n++] = from + i < args.size() ? args[from + i] : 0;
    switch (n) {
      case 0: return row->thunk.as<0>()();
      case 1: return row->thunk.as<1>()(w[0]);
      case 2: return row->thunk.as<2>()(w[0], w[1]);
      case 3: return row->thunk.as<3>()(w[0], w[1], w[2]);
      case 4: return row->thunk.as<4>()(w[0], w[1], w[2], w[3]);
      case 9: return row->thunk.as<9>()(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]);
      // A native with another number of words needs its own case above; until then the test fails
      // here instead of calling with the wrong shape.
      default: ADD_FAILURE() << "no test thunk for " << n << " words"; return 0;
    }
  }

  // The retail vtables: the trick screens' classes and the framework's elements.
  void lay_vtables() {
    const auto lay = [this](std::uint32_t table, std::vector<std::uint32_t> slots) {
      for (std::uint32_t i = 0; i < slots.size(); ++i) put_u32(table + 4 * i, slots[i]);
    };
    lay(0x5196A8, {0x4AC490, 0x4AC4D0, 0, 0, 0, 0x4AC570, 0x4AC580, 0});
    lay(0x5196C8, {0x4AC5F0, 0x4AC730, 0x4AC770, 0, 0, 0x4AC7C0, 0x4AC800, 0});
    lay(0x5196E8, {0x4AC970, 0x4AC4D0, 0x4ACB50, 0x4ACBD0, 0, 0x4AC570, 0x4AC580, 0});
    lay(0x519708, {0x4ACD60, 0x4AC4D0, 0x4ACE20, 0x4ACE60, 0, 0x4AC570, 0x4AC580, 0});
    lay(0x519830, {0x4BFA90, 0x4C0200, 0x4C0120, 0, 0, 0x4AC7C0, 0x4AC800, 0});
    lay(0x519850, {0x4C0E90, 0x4C13C0, 0x4C1080, 0, 0, 0x4AC7C0, 0x4AC800, 0});
    lay(0x519870, {0x4C40B0, 0x4C40E0, 0x4AC770, 0, 0, 0x4AC7C0, 0x4AC800, 0});
    // These addresses lie outside both ranges in routed(), so virtual calls on a confirmation box
    // are recorded and not run.
    lay(kConfirmVtable, {0x4261F0, 0x4262C0, 0x426300});
  }

  // ---- Reading the calls back

  std::vector<std::uint32_t> sounds() const {
    std::vector<std::uint32_t> out;
    for (const auto& args : args_of("sfx")) out.push_back(args.at(0));
    return out;
  }
  std::uint32_t block_of_size(std::uint32_t size, std::size_t nth = 0) const {
    // Counts only blocks of the wanted size, in order of allocation: nth = 1 skips the first match
    // and returns the second. The result is 0 when there are too few.
    for (const auto& [s, at] : blocks)
      if (s == size && nth-- == 0) return at;
    return 0;
  }

  std::function<void(const SeenCall&)> on_call;
  // Left empty, no allocation is refused. Otherwise it is asked with each requested size, before
  // rounding.
  std::function<bool(std::uint32_t size)> refuse;
  // Size and address of each request, in the order they were made.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks;
  std::uint32_t next_ = kHeap;
};

}  // namespace plankrun::testing
