// The update card's rules: when it shows, the download bar, the notes panel.

#include "launcher/settings_page/update_rules.h"

#include <gtest/gtest.h>

namespace bowlside2 {
namespace {

TEST(UpdateRules, WhenTheCardShows) {
  // Skipping v9.9 hides v9.9 but not v10.0. An install under way shows the card in spite of the
  // skip, yet not when the checks are turned off.
  const struct {
    bool checks, newer;
    const char* latest;
    const char* skipped;
    bool install, shown;
  } cases[] = {
      {true, true, "v9.9", "", false, true},      {true, true, "v9.9", "v9.9", false, false},
      {true, true, "v9.9", "v9.9", true, true},   {true, true, "v10.0", "v9.9", false, true},
      {false, true, "v9.9", "", false, false},    {false, true, "v9.9", "", true, false},
      {true, false, "v9.9", "", false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(update_card_shown(c.checks, c.newer, c.latest, c.skipped, c.install), c.shown)
        << c.checks << c.newer << " " << c.latest << " " << c.skipped << " " << c.install;
}

TEST(UpdateRules, DownloadBarLabels) {
  // A megabyte is 1048576 bytes here, so 1572864 reads as 1.5 MB. A fraction of -1 means the total
  // is unknown; 5 of 4 MB is held at 1.0 while the label keeps the real numbers.
  const struct {
    std::uint64_t done, total;
    const char* label;
    float fraction;
  } cases[] = {
      {0, 0, "Downloading...", -1.0f},
      {1572864, 0, "1.5 MB", -1.0f},  // no length from the server: a moving bar
      {1048576, 4194304, "1.0 of 4.0 MB", 0.25f},
      {5242880, 4194304, "5.0 of 4.0 MB", 1.0f},  // never past full
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so a call that left it unset would be noticed.
    float fraction = 0.5f;
    EXPECT_EQ(download_label(c.done, c.total, fraction), c.label);
    EXPECT_FLOAT_EQ(fraction, c.fraction) << c.label;
  }
}

TEST(UpdateRules, NotesPanelHeight) {
  EXPECT_FLOAT_EQ(notes_panel_height(18.0f, 8.0f, 1.0f), 36.0f) << "one line: just tall enough";
  // The cap is 150 times the scale in the last argument, hence 300 at a scale of 2.
  EXPECT_FLOAT_EQ(notes_panel_height(900.0f, 8.0f, 1.0f), 150.0f) << "long notes scroll";
  EXPECT_FLOAT_EQ(notes_panel_height(900.0f, 8.0f, 2.0f), 300.0f);
}

}  // namespace
}  // namespace bowlside2
