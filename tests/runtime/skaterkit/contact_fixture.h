#pragma once
// The physics fixture with answers in turn: a retail routine given a list of
// answers answers its calls with them in order (0 once the list is used up),
// and a pad record for the skater.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "tests/runtime/skaterkit/physics_fixture.h"

namespace plankrun::testing {

class ContactFixture : public PhysicsFixture {
 protected:
  static constexpr std::uint32_t kPad = 0x360000;
  static constexpr std::uint32_t kOther = 0x340000;  // a second skater record

  ContactFixture() {
    put_u32(kSkater + 0x2CCC, kPad);
    auto zone = a.host.during;
    a.host.during = [this, zone](const SeenCall& call) {
      if (zone) zone(call);
      const auto found = in_turn.find(call.name);
      if (found == in_turn.end()) return;
      std::uint32_t next = 0;
      if (!found->second.empty()) {
        next = found->second.front();
        found->second.pop_front();
      }
      a.host.answers[call.name] = next;
    };
  }

  static std::string engine(std::uint32_t address) { return runtime::pcplatform::engine_service_name(address); }
  void answers_in_turn(std::uint32_t address, std::vector<std::uint32_t> values) {
    in_turn[engine(address)] = std::deque<std::uint32_t>(values.begin(), values.end());
  }
  // The engine calls in order, as (name, words).
  std::vector<std::pair<std::string, std::vector<std::uint32_t>>> engine_sequence() const {
    std::vector<std::pair<std::string, std::vector<std::uint32_t>>> out;
    for (const SeenCall& call : a.host.seen) {
      if (call.name.rfind("engine_", 0) == 0) out.emplace_back(call.name, call.args);
    }
    return out;
  }

  std::map<std::string, std::deque<std::uint32_t>> in_turn;
};

}  // namespace plankrun::testing
