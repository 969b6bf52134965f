#pragma once
// What stands behind the service bridge in live mode: answers one service
// call (a name, 32-bit argument words and a text) with a 32-bit result. It may
// throw, and it may itself run natives that issue further service calls.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::runtime {

class ServiceHost {
 public:
  // The one virtual operation, in the first slot of the table.
  virtual std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args,
                             const std::string& text) = 0;

 protected:
  // Hosts are never deleted through this interface.
  ~ServiceHost() = default;
};

}  // namespace plankrun::runtime
