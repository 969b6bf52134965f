/*
 * A function-local static gives every caller the same options record.
 */
#include "runtime/options/host_options.h"

namespace plankrun::runtime {

HostOptions& host_options() {
  static HostOptions options;
  return options;
}

}  // namespace plankrun::runtime
