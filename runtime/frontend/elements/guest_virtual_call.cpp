/*
 * Turns a virtual call on a guest object into a service call on the bridge, reading the object's
 * vtable only when a host is attached to answer it.
 */
#include "runtime/frontend/elements/guest_virtual_call.h"

#include <utility>

#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::frontend {

void forward_virtual_call(pcplatform::PcKit& bridge, std::string_view label, std::uint32_t slot,
                          std::uint32_t object, const std::vector<std::uint32_t>& words, std::string text) {
  std::vector<std::uint32_t> call_words;
  call_words.reserve(words.size() + 1);
  call_words.push_back(object);
  call_words.insert(call_words.end(), words.begin(), words.end());
  if (bridge.services.host == nullptr) {
    bridge.services.note(std::string(label), std::move(call_words), std::move(text));
    return;
  }
  const std::uint32_t table = core::views::word_at(bridge.memory, object);
  // Vtable entries are 4 bytes wide, so slot 7 is read at table + 28.
  const std::uint32_t target = core::views::word_at(bridge.memory, table + 4 * slot);
  bridge.services.note(pcplatform::vcall_service_name(target), std::move(call_words), std::move(text));
  // Must follow the note, since it renames the pending result that the note left.
  bridge.services.rename_pending(std::string(label));
}

}  // namespace plankrun::runtime::frontend
