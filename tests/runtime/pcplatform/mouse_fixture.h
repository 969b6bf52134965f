#pragma once
// The Kits aggregate over a whole guest arena for the menu mouse and its
// pickers: the menu mouse state at its retail addresses, guest objects whose
// virtual slots answer the recording host with chosen values (each slot has
// its own fake target, so its calls can be told apart), and the button words
// the kits hand to PCInput_SetPendingButtons.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/pcplatform/menu_mouse_globals.h"
#include "runtime/pcplatform/pc_kit.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {

namespace mm = runtime::pcplatform::menumouse;

class MouseFixture : public KitsArena {
 protected:
  runtime::pcplatform::NetGame& net() { return kits->net_game; }

  // The retail method at the address (convention 2) on the object, through
  // its thunk: the object word, the second register slot, then the words.
  template <typename... Words>
  std::uint32_t method(std::uint32_t address, std::uint32_t object, Words... words) {
    const kitdll::Native* row = kitdll::find_native(address);
    if (row == nullptr) {
      ADD_FAILURE() << "no native at 0x" << std::hex << address;
      return 0;
    }
    EXPECT_EQ(row->convention, 2) << row->name;
    EXPECT_EQ(row->stack_words, sizeof...(Words)) << row->name;
    return row->thunk.as<sizeof...(Words) + 2>()(object, 0, static_cast<std::uint32_t>(words)...);
  }

  // The pointer in menu space, the button word and the click and move bytes.
  void pointer(std::int32_t x, std::int32_t y) {
    a.put(mm::kPointerX, x);
    a.put(mm::kPointerY, y);
  }
  void mouse(std::uint32_t buttons, bool click, bool moved) {
    a.put(mm::kButtons, buttons);
    a.put<std::uint8_t>(mm::kClick, click ? 1 : 0);
    a.put<std::uint8_t>(mm::kMoved, moved ? 1 : 0);
  }
  void put_byte(std::uint32_t address, std::uint32_t value) { a.put(address, static_cast<std::uint8_t>(value)); }
  void put_half(std::uint32_t address, std::uint32_t value) { a.put(address, static_cast<std::uint16_t>(value)); }
  void put_i32(std::uint32_t address, std::int32_t value) { a.put(address, value); }
  std::uint32_t u8(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
  std::uint32_t u16(std::uint32_t address) const { return a.get<std::uint16_t>(address); }
  std::int32_t i32(std::uint32_t address) const { return a.get<std::int32_t>(address); }

  // Gives the guest object at `object` a virtual table whose slots answer as
  // given; returns the fake targets by slot.
  std::map<std::uint32_t, std::uint32_t> virtual_object(std::uint32_t object,
                                                        const std::map<std::uint32_t, std::uint32_t>& answers) {
    const std::uint32_t table = next_table_;
    next_table_ += 0x40;
    put_u32(object, table);
    std::map<std::uint32_t, std::uint32_t> targets;
    for (std::uint32_t slot = 0; slot < 16; ++slot) {
      const std::uint32_t target = next_target_;
      next_target_ += 0x10;
      put_u32(table + 4 * slot, target);
      targets[slot] = target;
      const auto found = answers.find(slot);
      if (found != answers.end()) a.host.answers[runtime::pcplatform::vcall_service_name(target)] = found->second;
    }
    return targets;
  }
  // The words of the calls of one guest virtual target.
  std::vector<std::vector<std::uint32_t>> vcalls(std::uint32_t target) const {
    return args_of(runtime::pcplatform::vcall_service_name(target));
  }

  // The button words handed to PCInput_SetPendingButtons, in order.
  std::vector<std::uint32_t> injected() const {
    std::vector<std::uint32_t> words;
    for (const auto& args : args_of("engine_004e4190")) words.push_back(args.at(0));
    return words;
  }
  // The last injected word, or 0 when none.
  std::uint32_t last_injected() const {
    const auto words = injected();
    return words.empty() ? 0 : words.back();
  }

 private:
  std::uint32_t next_table_ = 0x00C00000;
  std::uint32_t next_target_ = 0x00E00000;
};

}  // namespace plankrun::testing
