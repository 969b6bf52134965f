#pragma once
// The world arena with a trigger file laid in guest memory, and calls of
// chosen retail addresses that the kits make through the services routed to
// the natives there (through the resolver), so that a routine and the node
// routines it calls by address are tested together.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

#include "kitdll/resolver/resolver.h"
#include "tests/runtime/worldkit/world_arena.h"
#include "tests/support/trg_builder.h"
#include "tests/support/world_fixture.h"

namespace plankrun::testing {

// The node routines, reached by address from the other trigger natives.
inline constexpr std::uint32_t kDecodeNodePosition = 0x4C8650;
inline constexpr std::uint32_t kGetNodeLinks = 0x4C8550;
inline constexpr std::uint32_t kFindPreambleFlag = 0x4C5420;
inline constexpr std::uint32_t kFindPreambleEnd = 0x4C5440;
inline constexpr std::uint32_t kSkipAlignedCString = 0x4C5D70;
inline constexpr std::uint32_t kTrgBlock = 0x700000;

class TriggerArena : public WorldArena {
 protected:
  TriggerArena() {
    a.host.during = [this](const SeenCall& seen) {
      // The native's own calls grow the host's record, which holds `seen`.
      const SeenCall call = seen;
      const auto found = routed_.find(call.name);
      if (found != routed_.end()) a.host.answers[call.name] = kitdll::call_native_or_seam(found->second, call.args);
    };
  }

  // The kits' calls of these addresses run their natives.
  void route(std::initializer_list<std::uint32_t> addresses) {
    for (std::uint32_t address : addresses) routed_[engine_call(address)] = address;
  }
  void route_node_routines() {
    route({kDecodeNodePosition, kGetNodeLinks, kFindPreambleFlag, kFindPreambleEnd, kSkipAlignedCString});
  }

  LaidTrg lay(const std::vector<TrgNode>& nodes, std::uint32_t block = kTrgBlock) {
    return lay_trg(a, block, build_trg_file(nodes));
  }

  std::uint32_t calls_of(std::uint32_t address) const {
    return static_cast<std::uint32_t>(args_of(engine_call(address)).size());
  }

 private:
  std::map<std::string, std::uint32_t> routed_;
};

}  // namespace plankrun::testing
