/*
 * Hands out one shared, writable hook record, so installed pointers persist.
 */
#include "runtime/options/score_hooks.h"

namespace plankrun::runtime::scorehooks {

Hooks& hooks() {
  static Hooks record;
  return record;
}

}  // namespace plankrun::runtime::scorehooks
