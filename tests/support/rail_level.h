#pragma once
// A level's trigger nodes laid into a KitsArena for the rail code: the node
// table, each node's type, link list and rail trigger word, and a recording
// host hook that answers the trigger-file routines (the link list and the
// position decode by retail address) from the nodes laid here.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {

struct RailNode {
  std::int16_t type = 10;
  std::array<std::int32_t, 3> position{};  // Q12
  std::uint16_t word = 0;                  // the rail trigger word
  std::vector<std::int16_t> links;
};

class RailLevel {
 public:
  static constexpr std::uint32_t kTable = 0x200000;
  static constexpr std::uint32_t kNodes = 0x210000;
  static constexpr std::uint32_t kNodeBytes = 0x40;
  static constexpr std::uint32_t kPositionEnd = 0x10;  // the decode's answer, from the node's start
  static constexpr std::uint32_t kLinks = 0x20;
  static constexpr std::uint32_t kNodeTableWord = 0x56E210, kNodeCountWord = 0x56E214, kLevelWord = 0x56A898;
  static constexpr std::uint32_t kGetNodeLinks = 0x4C8550, kDecodeNodePosition = 0x4C8650;

  static std::uint32_t node_address(std::uint32_t n) { return kNodes + kNodeBytes * n; }

  // Lays the nodes for the level index (which places the trigger word).
  RailLevel(MathArena& a, const std::vector<RailNode>& nodes, std::uint32_t level = 1) : a(a), nodes(nodes) {
    a.put(kNodeTableWord, kTable);
    a.put(kNodeCountWord, static_cast<std::uint32_t>(nodes.size()));
    a.put(kLevelWord, level);
    // Node 0's slot is laid even without nodes: rail creation reads its type.
    a.put(kTable, node_address(0));
    for (std::uint32_t n = 0; n < nodes.size(); ++n) {
      const RailNode& node = nodes[n];
      const std::uint32_t at = node_address(n);
      a.put(kTable + 4 * n, at);
      a.put(at, node.type);
      a.put(at + kPositionEnd + (level < 10 || level == 13 ? 0 : 6), node.word);
      a.put(at + kLinks, static_cast<std::uint16_t>(node.links.size()));
      for (std::uint32_t i = 0; i < node.links.size(); ++i) a.put(at + kLinks + 2 + 2 * i, node.links[i]);
    }
  }

  // Answers the link-list and position-decode calls of a live run; `also`
  // sees every call after that.
  void answer_calls(RecordingHost& host, std::function<void(const SeenCall&)> also = {}) {
    const std::string links = runtime::pcplatform::engine_service_name(kGetNodeLinks);
    const std::string decode = runtime::pcplatform::engine_service_name(kDecodeNodePosition);
    host.during = [this, &host, links, decode, also](const SeenCall& call) {
      if (call.name == links) {
        host.answers[links] = node_address(call.args.at(0)) + kLinks;
      } else if (call.name == decode) {
        const std::uint32_t n = call.args.at(1);
        for (std::uint32_t i = 0; i < 3; ++i) a.put(call.args.at(0) + 4 * i, nodes.at(n).position[i]);
        host.answers[decode] = node_address(n) + kPositionEnd;
      }
      if (also) also(call);
    };
  }

  std::int16_t type(std::uint32_t n) const { return a.get<std::int16_t>(node_address(n)); }

  MathArena& a;
  std::vector<RailNode> nodes;
};

}  // namespace plankrun::testing
