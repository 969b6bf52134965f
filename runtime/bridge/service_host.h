#pragma once
// What stands behind the service bridge in live mode: answers one service
// call (a name, 32-bit argument words and a text) with a 32-bit result. It may
// throw, and it may itself run natives that issue further service calls.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/call_words.h"
#include "runtime/bridge/direct_calls.h"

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

  // Filled by a host whose call_address would only find the call in this
  // index and make it: a caller that finds its call there (find_open) makes
  // it itself, with the same answer, and leaves every other call to
  // call_address. Held in the host, one load from it; empty, it finds
  // nothing, and every call by address goes to call_address.
  DirectCalls direct_calls;

 protected:
  // Hosts are never deleted through this interface.
  ~ServiceHost() = default;
};

}  // namespace plankrun::runtime
