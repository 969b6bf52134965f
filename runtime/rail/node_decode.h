#pragma once
// The decode of a trigger node's position, shared by the kits that read
// rail nodes: TRG_DecodeNodePosition by retail address into the decode
// scratch (three Q12 words at 0x7FF00C00), answering the position end, the
// guest address just past the node's stored position.

#include <cstdint>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::rail {

// Under scripted replay the three position words come first and the
// routine's result fourth, all under the routine's service name.
std::uint32_t decode_node(pcplatform::PcKit& bridge, std::uint32_t node);

}  // namespace plankrun::runtime::rail
