/*
 * Ends a failed index check by throwing, so the accessor's read never happens; index 4 with count
 * 4 gives "view index 4 is outside name[4]".
 */
#include "runtime/bridge/view_index.h"

#include <string>

#include "runtime/bridge/faults.h"

namespace plankrun::runtime::guest::detail {

void index_fault(std::string_view name, std::uint64_t index, std::uint64_t count) {
  std::string message = "view index " + std::to_string(index) + " is outside ";
  message.append(name);
  message += "[" + std::to_string(count) + "]";
  throw MemoryFault(message);
}

}  // namespace plankrun::runtime::guest::detail
