#pragma once
// An installation in a temporary folder for the App tests: the layout, a
// game folder with the package (its data counts as prepared once
// `prepare_data` made the unpacked data folder), the key tables in the static
// image, and a stand-in runner that records its
// arguments, working folder and environment.

#include <imgui.h>

#include <filesystem>
#include <string>

#include "launcher/main/app.h"
#include "tests/support/byte_fields.h"
#include "tests/support/key_tables_builder.h"
#include "tests/support/static_image_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace bowlside2::testing {

namespace fs = std::filesystem;

// The interface library's context for the frame, without a window.
struct InterfaceContext {
  InterfaceContext() { ImGui::CreateContext(); }
  ~InterfaceContext() { ImGui::DestroyContext(); }
};

class Installation {
 public:
  Installation() {
    app.layout = plankrun::layout::Layout(dir.path());
    fs::create_directories(app.layout.game());
    fs::create_directories(app.layout.unpacked());
    fs::create_directories(app.layout.build());
    plankrun::testing::write_file(app.layout.game() / "ALL.PKR", "PKR2");
    plankrun::testing::write_file(
        app.layout.static_image(),
        plankrun::testing::build_static_image(plankrun::testing::key_table_blocks(plankrun::testing::standard_key_tables())));
  }

  void prepare_data() { fs::create_directories(app.layout.package_data()); }

  // A runner that records what it was started with into `record` and ends
  // with `exit_code`.
  void install_runner(int exit_code) {
    const fs::path runner = app.plankrun_exe();
    plankrun::testing::write_file(runner,
                                  "#!/bin/sh\n"
                                  "{ for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; printf 'cwd=%s\\n' \"$(pwd)\"; "
                                  "env | sed 's/^/env=/'; } > '" +
                                      record().string() + "'\necho runner says hello\nexit " +
                                      std::to_string(exit_code) + "\n");
    fs::permissions(runner, fs::perms::owner_all);
  }

  fs::path record() const { return dir / "runner-record.txt"; }

  std::string recorded() const { return plankrun::testing::read_file(record()); }

  // Waits for the task's worker to end; the frame has not reacted yet.
  void wait_for_worker() {
    ASSERT_TRUE(plankrun::testing::wait_until([this] { return app.task.finished.load(); }))
        << "the task's worker did not end";
  }

  // Waits for the task's worker to end, then lets the frame react.
  void finish_task() {
    ASSERT_NO_FATAL_FAILURE(wait_for_worker());
    app.frame();
  }

  plankrun::testing::TempDir dir;
  App app;
};

}  // namespace bowlside2::testing
