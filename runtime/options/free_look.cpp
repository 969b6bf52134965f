/*
 * One record per process, built when state() is first called.
 */
#include "runtime/options/free_look.h"

namespace plankrun::runtime::freelook {

FreeLookState& state() {
  static FreeLookState value;
  return value;
}

}  // namespace plankrun::runtime::freelook
