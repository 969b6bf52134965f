// The background task: its log, beginning one, the runner's data preparation
// and the frame's reactions to each kind of task that ends.

#include <gtest/gtest.h>

#include "launcher/main/play_text.h"
#include "launcher/main/ui_style.h"
#include "tests/launcher/app/app_fixture.h"

namespace bowlside2::testing {
namespace {

using plankrun::testing::write_file;

TEST(TaskLog, The4001stLineLeaves3001StartingAtTheOld1001st) {
  Task task;
  for (int i = 1; i <= 4000; ++i) task.add("line " + std::to_string(i));
  EXPECT_EQ(task.log_lines().size(), 4000u);
  task.add("line 4001");
  const std::vector<std::string> log = task.log_lines();
  ASSERT_EQ(log.size(), 3001u);
  EXPECT_EQ(log.front(), "line 1001");
  EXPECT_EQ(log.back(), "line 4001");
}

TEST(AppTask, ABusyTaskRefusesANewOneAndKeepsItsState) {
  Installation install;
  App& app = install.app;
  ASSERT_TRUE(app.begin_task(Task::prepare));
  app.task.add("working");
  app.task.error = "kept";
  EXPECT_FALSE(app.begin_task(Task::play));
  EXPECT_EQ(app.task.kind, Task::prepare);
  EXPECT_EQ(app.task.log_lines(), std::vector<std::string>{"working"});
  EXPECT_EQ(app.task.error, "kept");

  // end() alone frees the task for the next begin_task; no frame has to run in between.
  app.task.end(false, "stopped");
  ASSERT_TRUE(app.begin_task(Task::play));
  EXPECT_TRUE(app.task.log_lines().empty());
  EXPECT_EQ(app.task.error, "");
  EXPECT_FALSE(app.task.finished);
  EXPECT_TRUE(app.task.running);
  // Ended by hand, as no worker was started, so the app is not destroyed with a task marked as
  // running.
  app.task.end(true);
}

TEST(AppPrepare, TheRunnerPreparesTheGameFolder) {
  Installation install;
  App& app = install.app;
  Task task;
  // Runs on the calling thread with a task of its own, so the result, error and log can be read
  // straight after the call, without begin_task or a frame.
  EXPECT_FALSE(App::run_prepare(task, app.plankrun_exe(), app.layout.root(), app.layout.game(), false));
  EXPECT_EQ(task.error, "plankrun is missing from " + app.layout.build().string());
  // The runner is looked for before the first log line is added, so the next call with the same
  // task starts from an empty log.
  EXPECT_TRUE(task.log_lines().empty());

  install.install_runner(0);
  EXPECT_TRUE(App::run_prepare(task, app.plankrun_exe(), app.layout.root(), app.layout.game(), true));
  // The script writes its arguments first, so the text before "cwd=" is the full argument list in
  // order; --force is there because the last parameter is true.
  EXPECT_EQ(install.recorded().substr(0, install.recorded().find("cwd=")),
            "arg=--root\narg=" + app.layout.root().string() + "\narg=--game-dir\narg=" + app.layout.game().string() +
                "\narg=--prepare\narg=--force\n");
  EXPECT_NE(install.recorded().find("cwd=" + app.layout.game().string() + "\n"), std::string::npos);
  EXPECT_EQ(task.log_lines(),
            (std::vector<std::string>{"Unpacking the game data (first run only, about 200 MB)...", "runner says hello"}));

  install.install_runner(3);
  Task failing;
  EXPECT_FALSE(App::run_prepare(failing, app.plankrun_exe(), app.layout.root(), app.layout.game(), false));
  EXPECT_EQ(failing.error, "plankrun --prepare stopped with exit code 3");
}

TEST(AppImport, AFailedCopyNeverStartsTheRunner) {
  InterfaceContext interface;
  Installation install;
  App& app = install.app;
  install.install_runner(0);
  ImportPlan plan;
  plan.source = install.dir / "disc";
  // The plan names a file in a "disc" folder that was never created, so the copy is bound to fail.
  plan.items.push_back({"ALL.PKR", "ALL.PKR", 4, true});
  app.import_plan = plan;
  app.import_destination = (install.dir / "copy").string();
  // start_import does not claim the task itself; the caller begins it first, and the same goes for
  // start_prepare.
  ASSERT_TRUE(app.begin_task(Task::import));
  app.start_import();
  install.finish_task();
  EXPECT_FALSE(app.task.ok);
  EXPECT_NE(app.task.error, "");
  // The script creates this file whenever it runs, so its absence proves the runner was not
  // started.
  EXPECT_FALSE(std::filesystem::exists(install.record()));
  EXPECT_EQ(app.task.log_lines().front(), "Copying 1 files from " + plan.source.string() + " to " +
                                              app.import_destination + "...");
  EXPECT_TRUE(app.import_plan.has_value()) << "the plan stays for another try";
  EXPECT_EQ(app.task.kind, Task::import) << "the dialog shows the error";
}

TEST(AppPrepare, APreparedUsableFolderOpensTheMainScreen) {
  InterfaceContext interface;
  Installation install;
  App& app = install.app;
  install.install_runner(0);
  app.game_dir = app.layout.game();
  ASSERT_TRUE(app.begin_task(Task::prepare));
  app.start_prepare(false);
  install.finish_task();
  // The script ends with 0 but unpacks nothing. The frame looks at the folder itself and does not
  // take the exit code as proof that the data is there.
  EXPECT_EQ(app.task.kind, Task::prepare) << "no prepared data yet: the dialog stays with Done";
  EXPECT_EQ(app.screen, 0);

  install.prepare_data();
  // Accepted although the kind is still prepare, because the task before it has ended.
  ASSERT_TRUE(app.begin_task(Task::prepare));
  app.start_prepare(false);
  install.finish_task();
  EXPECT_EQ(app.screen, 1);
  EXPECT_EQ(app.task.kind, Task::none);
  EXPECT_EQ(app.status, "Game files ready.");
  EXPECT_FALSE(app.status_error);
}

TEST(AppFrame, UpscaleAndPlayEndsSetTheStatus) {
  InterfaceContext interface;
  Installation install;
  App& app = install.app;
  const struct {
    bool ok;
    const char* error;
    const char* status;
  } upscales[] = {
      {true, "", "Upscaled textures are ready."},
      {false, "Cancelled: 12 of 40 textures are done", "Cancelled: 12 of 40 textures are done"},
      {false, "the upscaler needs a Vulkan graphics card", "Texture upscaling failed: the upscaler needs a Vulkan graphics card"},
  };
  for (const auto& c : upscales) {
    ASSERT_TRUE(app.begin_task(Task::upscale));
    // Set so that the check after the frame can show it was dropped; an upscale changes what is on
    // the disk, whether it succeeds or not.
    app.upscale_readiness_valid = true;
    app.task.end(c.ok, c.error);
    app.frame();
    EXPECT_EQ(app.status, c.status);
    EXPECT_EQ(app.status_error, !c.ok);
    EXPECT_EQ(app.task.kind, Task::upscale);
    EXPECT_FALSE(app.upscale_readiness_valid);
  }
  // Switched on by the first round; the two failures after it do not switch it off.
  EXPECT_TRUE(app.settings.UpscaledTextures) << "a finished upscale with smooth filtering switches the pack on";

  // The code does not fit a signed 32-bit number and arrives as -1073741819; the text shows the
  // same bits as unsigned hex.
  EXPECT_EQ(game_stopped_text(static_cast<std::int32_t>(3221225477u)),
            "The game stopped unexpectedly (0xC0000005). See System > Open logs.");
  EXPECT_EQ(game_stopped_text(5), "The game stopped unexpectedly (0x00000005). See System > Open logs.");
}

TEST(AppFrame, DialogAnswersTakeFoldersFilesAndDestinations) {
  InterfaceContext interface;
  Installation install;
  App& app = install.app;
  // The first argument carries the kind of question as a number, 1 for the game folder and 3 for
  // the import destination. The answer takes effect only in the next frame, and a null list means
  // the dialog was cancelled.
  on_dialog(reinterpret_cast<void*>(std::intptr_t{1}), nullptr, 0);  // cancelled
  app.frame();
  EXPECT_EQ(app.setup_status, "");
  EXPECT_EQ(app.screen, 0);

  // The list of paths ends with a null pointer, as SDL passes it.
  const char* destination[] = {"/some/where", nullptr};
  on_dialog(reinterpret_cast<void*>(std::intptr_t{3}), destination, 0);
  app.frame();
  EXPECT_EQ(app.import_destination, "/some/where");

  const std::filesystem::path odd = install.dir / "odd";
  std::filesystem::create_directories(odd);
  // The package is present, so it is the unknown executable that makes the check refuse this
  // folder.
  write_file(odd / "Zalbo2.exe", "not the game");
  write_file(odd / "ALL.PKR", "PKR2");
  const std::string odd_text = odd.string();
  const char* odd_folder[] = {odd_text.c_str(), nullptr};
  on_dialog(reinterpret_cast<void*>(std::intptr_t{1}), odd_folder, 0);
  app.frame();
  EXPECT_EQ(app.setup_status,
            odd_text + ": " + check_game_folder(odd, app.layout.unpacked(), true).summary());
  EXPECT_TRUE(app.setup_status_error);

  install.prepare_data();  // the default folder is prepared now
  const std::string game_text = app.layout.game().string();
  const char* game_folder[] = {game_text.c_str(), nullptr};
  on_dialog(reinterpret_cast<void*>(std::intptr_t{1}), game_folder, 0);
  app.frame();
  EXPECT_EQ(app.screen, 1);
  EXPECT_EQ(app.task.kind, Task::none) << "prepared already: no task";
  // The default folder is stored as empty text, while game_dir holds its full path.
  EXPECT_EQ(app.settings.GameDir, "");
  EXPECT_EQ(app.game_dir, app.layout.game());
}

}  // namespace
}  // namespace bowlside2::testing
