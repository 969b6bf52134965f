/*
 * Flushes standard output first, so progress lines printed earlier come out before the error.
 */
#include "runner/fail.h"

#include <cstdio>
#include <cstdlib>

namespace plankrun::runner {

void fail(const std::string& message, int exit_code) {
  std::fflush(stdout);
  std::fprintf(stderr, "plankrun: %s\n", message.c_str());
  std::exit(exit_code);
}

}  // namespace plankrun::runner
