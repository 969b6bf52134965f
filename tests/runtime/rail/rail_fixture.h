#pragma once
// The rail kit over a laid level: natives called by retail address, the
// trigger-file routines answered from the level's nodes.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/support/kits_arena.h"
#include "tests/support/rail_level.h"

namespace plankrun::testing {

class RailFixture : public KitsArena {
 protected:
  static constexpr std::uint32_t kPlayerCount = 0x533F3C;
  static constexpr std::uint32_t kCustomLevel = 0x5614C4;
  static constexpr std::uint32_t kRailHead = 0x56B860;
  static constexpr std::uint32_t kLookupBlock = 0x56B858, kLookupCount = 0x56B85C;
  static constexpr std::uint32_t kClassNew = 0x466B70, kClassDelete = 0x466BB0;
  static constexpr std::uint32_t kAllocLoadedBuffer = 0x46F490, kMemDelete = 0x46F4D0;
  static constexpr std::uint32_t kFirstRail = 0x240000, kRailStep = 0x40;
  static constexpr std::uint32_t kBlock = 0x230000;

  // Rail record fields.
  static constexpr std::uint32_t kState = 0x04, kType = 0x05, kStart = 0x06, kBoxMin = 0x08, kBoxMax = 0x14,
                                 kPrevious = 0x20, kNext = 0x24;

  RailFixture() {
    put_u32(kPlayerCount, 1);
    put_u32(0x5196A4, 0x4AAF10);  // the rail's virtual table: slot 0 is CRail_destruct
  }

  // Lays the level; CClass_OpNew answers successive rails from kFirstRail on
  // (zero-filled, as the allocator gives them), and `also` sees every call.
  RailLevel& lay(const std::vector<RailNode>& nodes, std::uint32_t level = 1,
                 std::function<void(const SeenCall&)> also = {}) {
    level_ = std::make_unique<RailLevel>(a, nodes, level);
    const std::string class_new = runtime::pcplatform::engine_service_name(kClassNew);
    a.host.answers[runtime::pcplatform::engine_service_name(kAllocLoadedBuffer)] = kBlock;
    level_->answer_calls(a.host, [this, class_new, also](const SeenCall& call) {
      if (call.name == class_new) {
        const std::uint32_t rail = kFirstRail + kRailStep * rails_made_++;
        for (std::uint32_t i = 0; i < kRailStep; i += 4) put_u32(rail + i, 0);
        a.host.answers[class_new] = rail;
      }
      if (also) also(call);
    });
    return *level_;
  }

  // The rails of the list from the head on.
  std::vector<std::uint32_t> rails() const {
    std::vector<std::uint32_t> out;
    for (std::uint32_t rail = u32(kRailHead); rail != 0 && out.size() < 64; rail = u32(rail + kNext)) {
      out.push_back(rail);
    }
    return out;
  }
  std::int16_t start_of(std::uint32_t rail) const { return a.get<std::int16_t>(rail + kStart); }
  std::vector<std::int16_t> starts() const {
    std::vector<std::int16_t> out;
    for (const std::uint32_t rail : rails()) out.push_back(start_of(rail));
    return out;
  }

  std::unique_ptr<RailLevel> level_;
  std::uint32_t rails_made_ = 0;
};

}  // namespace plankrun::testing
