#include "launcher/core/settings_options.h"

#include <cstddef>

namespace bowlside2 {

int fog_option_index(int value) {
  if (value <= 100) return 0;
  if (value <= 150) return 1;
  if (value <= 275) return 2;
  if (value <= 500) return 3;
  return 4;
}

int anisotropy_option_index(int value) {
  // Values 0 to 8; the ones without a row of their own go to the last row.
  constexpr std::array<int, 9> kRows = {0, 1, 2, 5, 3, 5, 5, 5, 4};
  if (value < 0 || value > 8) return 5;
  return kRows[static_cast<std::size_t>(value)];
}

int detail_option_index(int value) {
  switch (value) {
    case 100: return 0;
    case 200: return 1;
    case 400: return 2;
    default: return 3;
  }
}

int supersample_option_index(int value) {
  switch (value) {
    case 150: return 1;
    case 200: return 2;
    case 300: return 3;
    case 400: return 4;
    default: return 0;
  }
}

}  // namespace bowlside2
