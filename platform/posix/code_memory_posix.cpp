/*
 * Opens already mapped pages to reading, writing and execution through mprotect, which needs a
 * page-aligned address.
 */
#include "platform/code_memory.h"

#include <sys/mman.h>

namespace plankrun::platform {

bool commit_executable(void* address, std::size_t size) {
  return mprotect(address, size, PROT_READ | PROT_WRITE | PROT_EXEC) == 0;
}

}  // namespace plankrun::platform
