/*
 * Resets the model state by running a table of small guest memory copies, each from a default word
 * to its working word.
 */
#include "runtime/renderkit/model_state_defaults.h"

#include <cstdint>

#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/scene_objects.h"

namespace plankrun::runtime::renderkit {

namespace {

// {to, from, bytes}.
struct Copy {
  std::uint32_t to, from, size;
};
constexpr Copy kDefaults[] = {
    {scene::kFogStartInForce, scene::kFogStart, 2}, {0x563A10, 0x56209C, 2}, {0x563A64, 0x564368, 2},
    {0x563A7C, 0x56436A, 2}, {0x563A88, 0x56436C, 2}, {0x563A80, 0x563AE4, 4}, {0x563A14, 0x563B34, 4},
    {0x563AE8, 0x563A60, 4},
};

}  // namespace

void reset_model_state(flat_memory::RetailMemory& memory) {
  for (const Copy& c : kDefaults) memory.copy(c.to, c.from, c.size);
  // The flip has no default word in the table, so it is simply set to zero.
  mathkit::fields::set_i16_at(memory, scene::kFlip, 0);
}

}  // namespace plankrun::runtime::renderkit
