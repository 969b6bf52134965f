#pragma once
// The model-state words a scene pass starts from: the fog start in force, the
// submission words, the three depth biases, the colour words and the flip,
// each taken from its default.

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::renderkit {

void reset_model_state(flat_memory::RetailMemory& memory);

}  // namespace plankrun::runtime::renderkit
