#pragma once
// What stands behind the service bridge in live mode: answers one service
// call (a name, 32-bit argument words and a text) with a 32-bit result. It may
// throw, and it may itself run natives that issue further service calls.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/call_words.h"

namespace plankrun::runtime {

class ServiceHost {
 public:
  // The one virtual operation every host answers, in the first slot of the table.
  virtual std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args,
                             const std::string& text) = 0;

  // A call by retail address: the service "engine_%08x", or "vcall_%08x" for
  // a virtual call (the object first in the words). By default `call` under
  // that name; a host that resolves the address itself takes it as a number
  // with the words in place, and answers the same.
  virtual std::uint32_t call_address(std::uint32_t address, bool virtual_call, CallWords words,
                                     const std::string& text);

 protected:
  // Hosts are never deleted through this interface.
  ~ServiceHost() = default;
};

}  // namespace plankrun::runtime
