#pragma once
// The update card's rules that need no window: when it shows, the download
// bar's label and fill, and the height of the release notes panel.

#include <cstdint>
#include <string>

namespace bowlside2 {

// The card shows for a newer release while checks are on, unless the user
// skipped that tag and no install of it exists.
bool update_card_shown(bool check_for_updates, bool newer_found, const std::string& latest,
                       const std::string& skipped, bool install_exists);

// The download bar: "%.1f of %.1f MB" with the fill done / total (at most 1)
// when the total is known; else "%.1f MB" once bytes arrived, or
// "Downloading...", with no fill (a negative fraction).
std::string download_label(std::uint64_t done, std::uint64_t total, float& fraction);

// The notes panel: the wrapped notes' height, twice the vertical margin and
// 2 pixels, at most 150 x the interface scale.
float notes_panel_height(float text_height, float margin_y, float ui_scale);

}  // namespace bowlside2
