#pragma once
// The PC system layer over a whole guest arena (records at their retail
// addresses, the scratch window at 0x7FF00000) with a recording host, the
// retail texts a test needs laid at their guest addresses, and the frame
// pacing records restored after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "runtime/pcplatform/pc_system.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {

using Words = std::vector<std::uint32_t>;

class SystemFixture : public ::testing::Test {
 protected:
  SystemFixture() : saved_pacing_(runtime::framepacing::pacing()), saved_state_(runtime::framepacing::sub_tick_state()) {}
  ~SystemFixture() override {
    runtime::framepacing::pacing() = saved_pacing_;
    runtime::framepacing::sub_tick_state() = saved_state_;
  }

  // Runs without a service host: calls are logged, values come from `scripted`.
  void replay() { a.services.host = nullptr; }

  void put_word(std::uint32_t address, std::uint32_t value) { a.put(address, value); }
  void put_float(std::uint32_t address, float value) { a.put(address, value); }
  std::uint32_t word(std::uint32_t address) const { return a.get<std::uint32_t>(address); }
  std::uint8_t byte(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
  std::string text(std::uint32_t address) const {
    const std::string bytes = a.bytes(address, 512);
    return bytes.substr(0, bytes.find('\0'));
  }
  // A text at `where`, and its address stored in the word at `pointer`.
  void put_named(std::uint32_t pointer, std::uint32_t where, const std::string& name) {
    a.put_text(where, name);
    put_word(pointer, where);
  }

  // The host calls of one name, in order.
  std::vector<SeenCall> calls(const std::string& name) const {
    std::vector<SeenCall> found;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == name) found.push_back(call);
    }
    return found;
  }
  std::vector<std::string> call_names() const {
    std::vector<std::string> names;
    for (const SeenCall& call : a.host.seen) names.push_back(call.name);
    return names;
  }
  // The retail log lines issued, by guest text address.
  Words log_lines() const {
    Words lines;
    for (const SeenCall& call : calls("printf_log")) lines.push_back(call.args.at(0));
    return lines;
  }

  MathArena a;
  runtime::pcplatform::PcSystem sys{a.memory, a.services, nullptr};

 private:
  runtime::framepacing::PacingRecord saved_pacing_;
  runtime::framepacing::SubTickState saved_state_;
};

}  // namespace plankrun::testing
