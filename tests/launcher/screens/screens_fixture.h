#pragma once
// The launcher window of the window tests with the screens installed and an
// installation in a temporary folder whose game folder is usable and
// prepared; the interface clock and the controller buttons are the test's.

#include <filesystem>

#include "launcher/screens/install_screens.h"
#include "tests/launcher/window/window_fixture.h"
#include "tests/support/key_tables_builder.h"
#include "tests/support/static_image_builder.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::testing {

namespace fs = std::filesystem;

inline std::uint64_t g_test_clock_ms = 1;
inline std::uint32_t g_test_pad = 0;

class Screens : public LauncherWindow {
 protected:
  void SetUp() override {
    LauncherWindow::SetUp();
    app->layout = plankrun::layout::Layout(dir.path());
    fs::create_directories(app->layout.game());
    fs::create_directories(app->layout.package_data());
    fs::create_directories(app->layout.build());
    plankrun::testing::write_file(app->layout.game() / "ALL.PKR", "PKR2");
    plankrun::testing::write_file(app->layout.static_image(),
                                  plankrun::testing::build_static_image(
                                      plankrun::testing::key_table_blocks(plankrun::testing::standard_key_tables())));
    g_test_clock_ms = 1;
    g_test_pad = 0;
    app->interface_clock_ms = [] { return g_test_clock_ms; };
    app->pad.source = [] { return g_test_pad; };
    install_screens(*app);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) loop_iteration(*app, loop);
  }

  void on_main_screen() {
    app->load_game(app->layout.game());
    ASSERT_TRUE(game_usable(app->game_check));
    app->screen = 1;
  }

  plankrun::testing::TempDir dir;
};

}  // namespace bowlside2::testing
