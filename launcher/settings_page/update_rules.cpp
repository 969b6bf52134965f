/*
 * Computes when the update card shows and how its download bar and notes panel are filled and
 * sized, from the arguments alone.
 */
#include "launcher/settings_page/update_rules.h"

#include <algorithm>
#include <cstdio>

namespace bowlside2 {

bool update_card_shown(bool check_for_updates, bool newer_found, const std::string& latest,
                       const std::string& skipped, bool install_exists) {
  return check_for_updates && newer_found && (latest != skipped || install_exists);
}

std::string download_label(std::uint64_t done, std::uint64_t total, float& fraction) {
  constexpr double kMiB = 1048576.0;
  char text[64];
  if (total > 0) {
    // Capped at 1 in case more bytes arrive than announced; 1572864 of 3145728 gives 0.5 and "1.5
    // of 3.0 MB".
    fraction = static_cast<float>(std::min(1.0, static_cast<double>(done) / static_cast<double>(total)));
    std::snprintf(text, sizeof text, "%.1f of %.1f MB", static_cast<double>(done) / kMiB,
                  static_cast<double>(total) / kMiB);
    return text;
  }
  fraction = -1.0f;
  if (done == 0) return "Downloading...";
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(done) / kMiB);
  return text;
}

float notes_panel_height(float text_height, float margin_y, float ui_scale) {
  // At scale 1 with a margin of 8, text of 40 gives 58, while text of 300 stops at 150.
  return std::min(text_height + 2.0f * margin_y + 2.0f, 150.0f * ui_scale);
}

}  // namespace bowlside2
