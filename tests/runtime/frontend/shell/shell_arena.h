#pragma once
// The whole Kits aggregate over a guest arena, for the front-end shell's
// natives: byte access, texts laid in guest memory, replay scripts, and the
// calls of one service name.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/frontend/shell/front_screens.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {

class ShellArena : public KitsArena {
 protected:
  using Words = std::vector<std::uint32_t>;

  runtime::frontend::FrontScreens& shell() { return kits->screens_kit.front_screens; }

  std::uint32_t u8(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
  void put_u8(std::uint32_t address, std::uint32_t value) { a.put(address, static_cast<std::uint8_t>(value)); }
  std::int32_t i16(std::uint32_t address) const { return a.get<std::int16_t>(address); }
  void put_i16(std::uint32_t address, int value) { a.put(address, static_cast<std::int16_t>(value)); }
  void put_text(std::uint32_t address, const std::string& text) { a.put_text(address, text); }

  // Replay mode with the values queued under the service names.
  void script(const std::string& name, std::vector<std::int32_t> values) {
    for (std::int32_t v : values) a.services.scripted[name].push_back(v);
  }
  // The texts of the calls of that name (live or replayed).
  std::vector<std::string> texts_of(const std::string& name) const {
    std::vector<std::string> out;
    if (a.services.host != nullptr) {
      for (const SeenCall& call : a.host.seen) {
        if (call.name == name) out.push_back(call.text);
      }
    } else {
      for (const auto& call : a.services.calls) {
        if (call.name == name) out.push_back(call.text);
      }
    }
    return out;
  }
};

}  // namespace plankrun::testing
