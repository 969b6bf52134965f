/* Compiled as C: the header's layout assertions hold for a C compiler too, and
   the texture key is the same function on both sides of the border. */
#include "shared/hal/pn_hal.h"

uint64_t pn_hal_test_key_from_c(int32_t width, int32_t height, uint32_t format, const void* pixels, size_t count) {
  return pn_hal_texture_key(width, height, format, pixels, count);
}
