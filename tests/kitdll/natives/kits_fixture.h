#pragma once
// A Kits aggregate over a small host buffer of guest memory (guest 0 .. 4 KiB,
// direct mode), installed as the library's instance for the test's duration,
// and a way to call a thunk under a chosen caller control word.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "kitdll/natives/x87_control.h"

namespace plankrun::testing {

class KitsFixture : public ::testing::Test {
 protected:
  KitsFixture() : arena(0x1000) {
    memory.base = arena.data();
    kits = std::make_unique<kitdll::Kits>(memory, services);
    kitdll::g_kits = kits.get();
  }
  ~KitsFixture() override { kitdll::g_kits = nullptr; }

  std::uint32_t guest_word(std::uint32_t address) const {
    std::uint32_t value;
    std::memcpy(&value, arena.data() + address, sizeof value);
    return value;
  }

  // Runs `call` with the caller's x87 control word set to `control_word`;
  // afterwards the control word is what `call` left, in `left`.
  template <typename Call>
  static auto under_control_word(std::uint16_t control_word, Call&& call, std::uint16_t* left = nullptr) {
    const std::uint16_t own = kitdll::read_x87_control();
    kitdll::load_x87_control(control_word);
    const auto result = call();
    const std::uint16_t after = kitdll::read_x87_control();
    kitdll::load_x87_control(own);
    if (left != nullptr) *left = after;
    return result;
  }

  std::vector<std::byte> arena;
  runtime::flat_memory::RetailMemory memory;
  runtime::RetailServices services;
  std::unique_ptr<kitdll::Kits> kits;
};

}  // namespace plankrun::testing
