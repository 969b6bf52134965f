/*
 * Scans the action table in order, so "grab" gives 2 whatever its letter case.
 */
#include "launcher/core/actions.h"

#include "shared/ini/text.h"

namespace bowlside2 {

std::size_t action_index(std::string_view text) {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    if (equal_nocase(kActions[i].key, text)) return i;
  }
  return kActionCount;
}

}  // namespace bowlside2
