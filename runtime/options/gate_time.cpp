/*
 * Keeps a single GateTime, built on first call, shared by reference.
 */
#include "runtime/options/frame_count.h"

namespace plankrun::runtime::framepacing {

GateTime& gate_time() {
  static GateTime time;
  return time;
}

}  // namespace plankrun::runtime::framepacing
