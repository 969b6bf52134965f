#pragma once
// Forwarding of one guest virtual call through the bridge, under a label that
// the caller chooses to name the slot. The menu toolkit and the element tree
// both forward this way.
//
// Live (a service host attached): the target is read from slot `slot` of the
// object's vtable, the call goes out as "vcall_%08x" of the target with the
// object before the argument words, and its pending result is renamed to the
// label, so the caller takes it with `RetailServices::value(label, ...)`.
// Scripted replay: the call is noted under the label itself, with the same
// words, and no guest memory is read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

void forward_virtual_call(pcplatform::PcKit& bridge, std::string_view label, std::uint32_t slot,
                          std::uint32_t object, const std::vector<std::uint32_t>& words, std::string text);

}  // namespace plankrun::runtime::frontend
