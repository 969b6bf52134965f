/*
 * Turns a call by address into a call by name: it builds the service name, unpacks the words and
 * forwards both.
 */
#include "runtime/bridge/service_host.h"

#include "runtime/bridge/address_names.h"

namespace plankrun::runtime {

std::uint32_t ServiceHost::call_address(std::uint32_t address, bool virtual_call, CallWords words,
                                        const std::string& text) {
  return call(address_service_name(address, virtual_call), words.vector(), text);
}

}  // namespace plankrun::runtime
