#pragma once
// The pad input kit over a whole guest arena with a recording host. The
// host's key test is answered as the platform answers it: 1 when any key of
// the zero-ended list at the slot pointer is down in the key state table.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/pcplatform/pad_input.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {

class PadFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kKeyStates = 0x6A43E4;
  static constexpr std::uint32_t kSlotPointers = 0x54ADCC;
  static constexpr std::uint32_t kPlaySet = 0x54AD94;
  static constexpr std::uint32_t kControlMode = 0x6A6964;
  static constexpr std::uint32_t kActionWords = 0x6A3F1C;

  PadFixture() {
    a.host.during = [this](const SeenCall& call) {
      if (call.name == "engine_004ec6b0") a.host.answers[call.name] = keys_held(call.args.at(1)) ? 1 : 0;
    };
    for (std::uint32_t slot = 0; slot < 14; ++slot) a.put(kSlotPointers + 4 * slot, kPlaySet + 4 * slot);
  }

  bool keys_held(std::uint32_t list) const {
    for (std::uint32_t i = 0; i < 4; ++i) {
      const std::uint8_t code = a.get<std::uint8_t>(list + i);
      if (code == 0) return false;
      if ((a.get<std::uint8_t>(kKeyStates + code) & 0x80) != 0) return true;
    }
    return false;
  }
  void press(std::uint8_t code, bool down = true) { a.put<std::uint8_t>(kKeyStates + code, down ? 0x80 : 0); }
  void bind(std::uint32_t slot, std::uint32_t codes) { a.put(kPlaySet + 4 * slot, codes); }
  std::uint16_t action(std::uint32_t pad) const { return a.get<std::uint16_t>(kActionWords + 2 * pad); }

  std::string text(std::uint32_t address) const {
    const std::string bytes = a.bytes(address, 512);
    return bytes.substr(0, bytes.find('\0'));
  }
  std::vector<std::string> call_names() const {
    std::vector<std::string> names;
    for (const SeenCall& call : a.host.seen) names.push_back(call.name);
    return names;
  }
  std::vector<SeenCall> calls(const std::string& name) const {
    std::vector<SeenCall> found;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == name) found.push_back(call);
    }
    return found;
  }

  MathArena a;
  runtime::pcplatform::PadInput pads{a.memory, a.services};
};

}  // namespace plankrun::testing
