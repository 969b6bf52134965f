// Asks a live service bridge for a value that no call made: prints the
// value it got, or the fault and exits 1.

#include <cstdio>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_services.h"
#include "tests/support/recording_host.h"

int main() {
  plankrun::testing::RecordingHost host;
  plankrun::runtime::RetailServices services;
  services.host = &host;
  try {
    std::printf("value %u\n", services.value("engine_004e4190", 77));
  } catch (const plankrun::runtime::ServiceFault& fault) {
    std::fprintf(stderr, "fault %s\n", fault.what());
    return 1;
  }
  return 0;
}
