// The game files page's answers from the choosers, the task dialog's
// progress labels, the upscale dialog's recommended scale and the "Bind"
// dialog's life.

#include "launcher/screens/task_dialog.h"

#include <algorithm>

#include "launcher/main/ui_style.h"
#include "launcher/screens/path_picker.h"
#include "tests/launcher/screens/screens_fixture.h"
#include "tests/support/permission_bits.h"

namespace bowlside2::testing {
namespace {

// Plays the file chooser's part by calling its callback directly. The kind travels as a number
// inside the user data pointer, the list of files ends with a null pointer, and -1 stands for no
// filter chosen. The path is borrowed from the caller for the length of the call.
void answer(int kind, const std::string& path) {
  const char* files[] = {path.c_str(), nullptr};
  on_dialog(reinterpret_cast<void*>(static_cast<std::intptr_t>(kind)), files, -1);
}

// Kind 2 is the disc image chooser, as in zenity_arguments(2, ...) below. A file that is no disc
// image must leave no import plan behind and put a message in setup_status.
TEST_F(Screens, AnUnrecognisedDiscImageSetsTheSetupError) {
  const fs::path image = dir / "broken.iso";
  plankrun::testing::write_file(image, "not a disc image");
  app->screen = 0;
  answer(2, image.string());
  frames(1);
  EXPECT_FALSE(app->import_plan);
  EXPECT_TRUE(app->setup_status_error);
  EXPECT_FALSE(app->setup_status.empty());
}

// Kind 3 asks for the import destination. Where no outside dialog is used, open_picker shows a
// text field instead, and confirming it must have the effect that a chooser's answer has.
TEST_F(Screens, ThePathFieldAnswersAsTheChooserOfItsKind) {
  app->screen = 0;
  app->import_destination = "/before";
  open_picker(*app, 3);
  // A kind of 0 means no field is open, so there is nothing here to type into.
  if (app->picker_kind == 0) GTEST_SKIP() << "zenity is installed: its own dialog answers";
  EXPECT_EQ(app->picker_text, "/before") << "the field starts at the destination";
  app->picker_text = "/picked/folder";
  frames(2);  // the field takes the focus
  key(SDL_SCANCODE_RETURN);
  // Press and release are given a frame apart, so that the interface sees the key go down before
  // it goes up.
  frames(1);
  key(SDL_SCANCODE_RETURN, 0, false);
  frames(1);
  EXPECT_EQ(app->picker_kind, 0) << "the field closes";
  EXPECT_EQ(app->import_destination, "/picked/folder");
}

// The image chooser gets two filters and no --directory, the folder chooser the reverse switch.
// The start folder is passed with a slash at its end, which makes zenity open that folder instead
// of preselecting a file of that name.
TEST(ZenityArguments, TheDiscImageChooserHasItsTwoFilters) {
  const std::vector<std::string> image = zenity_arguments(2, "/start");
  EXPECT_NE(std::find(image.begin(), image.end(), "--file-filter=Disc images (*.iso, *.bin, *.img) | *.iso *.bin *.img"),
            image.end());
  EXPECT_NE(std::find(image.begin(), image.end(), "--file-filter=All files | *"), image.end());
  EXPECT_EQ(std::find(image.begin(), image.end(), "--directory"), image.end());
  EXPECT_NE(std::find(image.begin(), image.end(), "--filename=/start/"), image.end());
  const std::vector<std::string> folder = zenity_arguments(1, "/start");
  EXPECT_NE(std::find(folder.begin(), folder.end(), "--directory"), folder.end());
}

// One Task is changed step by step. task_progress_label returns the text and sets fraction through
// its reference; an empty text means there is no amount to show.
TEST(TaskProgress, LabelsPerKindAndStep) {
  Task task;
  float fraction = 0.0f;
  task.kind = Task::import;
  EXPECT_EQ(task_progress_label(task, fraction), "") << "a total still 0 shows the Working bar";
  // Amounts are bytes, shown in units of 1048576: 5 of 20 such units give "5 / 20 MB" and a
  // fraction of 0.25.
  task.import_progress.total = 20 * 1048576;
  task.import_progress.done = 5 * 1048576;
  EXPECT_EQ(task_progress_label(task, fraction), "5 / 20 MB");
  EXPECT_FLOAT_EQ(fraction, 0.25f);
  task.import_progress.done = 20 * 1048576;
  EXPECT_EQ(task_progress_label(task, fraction), "") << "all copied: the checks that follow have no amount";

  task.kind = Task::upscale;
  task.upscale_progress.total = 2000000;
  task.upscale_progress.done = 1234567;
  // The step decides the unit: step 3 counts textures with thousands separators, step 2 counts
  // scan steps and step 1 counts downloaded bytes as MB.
  task.upscale_progress.step = 3;
  EXPECT_EQ(task_progress_label(task, fraction), "Upscaling textures: 1,234,567 of 2,000,000");
  task.upscale_progress.step = 2;
  task.upscale_progress.total = 6;
  // More done than the total: the label shows 9 of 6 as it stands, and the fraction alone is held
  // at 1.
  task.upscale_progress.done = 9;
  EXPECT_EQ(task_progress_label(task, fraction), "Scanning the game for textures: step 9 of 6");
  EXPECT_FLOAT_EQ(fraction, 1.0f) << "capped";
  task.upscale_progress.step = 1;
  task.upscale_progress.total = 3 * 1048576;
  task.upscale_progress.done = 1048576;
  EXPECT_EQ(task_progress_label(task, fraction), "Downloading: 1 of 3 MB");

  task.kind = Task::prepare;
  EXPECT_EQ(task_progress_label(task, fraction), "");
}

// The sizes add up to 3 MB, 14 tracks of 1 MB and 20 movies of half a MB, which is 27 MB. The
// 400000 bytes of the last item are under half a MB and don't change the rounded sum.
TEST(ImportSection, CountsTracksAndMoviesByTheirFolder) {
  ImportPlan plan;
  plan.items.push_back({"ZALBO2.EXE", "Zalbo2.exe", 3 * 1048576, true});
  for (int i = 0; i < 14; ++i) plan.items.push_back({"m", "Music/track" + std::to_string(i) + ".ogg", 1048576, false});
  for (int i = 0; i < 20; ++i) plan.items.push_back({"v", "med/Movies/m" + std::to_string(i) + ".bik", 524288, false});
  plan.items.push_back({"x", "Music", 400000, false});  // no slash: not a track
  EXPECT_EQ(import_contents(plan), "Game, 14 music tracks, 20 movies (27 MB)");
}

// One state is filled in the order a real setup would go, and the three rows are read after each
// stage. The tool without its models isn't installed yet, and a texture count without census_done
// is marked as unfinished.
TEST(UpscaleDialog, StatusRows) {
  upscale_setup::SetupState state;
  EXPECT_EQ(upscaler_status(state), "Not installed");
  EXPECT_EQ(textures_status(state), "Not scanned yet");
  EXPECT_EQ(upscaled_status(state), "None");
  state.tool = true;
  state.dumped = 1500;
  EXPECT_EQ(upscaler_status(state), "Model not installed");
  EXPECT_EQ(textures_status(state), "1,500 found (scan not finished)");
  state.models = true;
  state.census_done = true;
  state.upscaled = 1200;
  // The 5 bytes over 300 MB must not show in the text.
  state.upscaled_bytes = 300 * 1048576 + 5;
  EXPECT_EQ(upscaler_status(state), "Installed");
  EXPECT_EQ(textures_status(state), "1,500 found");
  EXPECT_EQ(upscaled_status(state), "None") << "no stamp: the set is not finished";
  state.stamped = true;
  EXPECT_EQ(upscaled_status(state), "1,200 (300 MB)");
}

// Both flags are set first, so that finding them false proves delete_upscaled_pack cleared them.
// Otherwise the launcher would go on treating a deleted pack as ready for use.
TEST_F(Screens, DeletingTheUpscaledPackSwitchesItOffAndReports) {
  plankrun::testing::write_file(app->layout.upscaled() / "a.png", "picture");
  app->settings.UpscaledTextures = true;
  app->upscale_readiness_valid = true;
  delete_upscaled_pack(*app);
  EXPECT_FALSE(fs::exists(app->layout.upscaled()));
  EXPECT_FALSE(app->settings.UpscaledTextures);
  EXPECT_FALSE(app->upscale_readiness_valid);
  EXPECT_EQ(app->status, "Upscaled textures deleted.");
  EXPECT_FALSE(app->status_error);
}

TEST_F(Screens, APackThatCannotBeDeletedIsReportedAndSwitchedOffAllTheSame) {
  plankrun::testing::write_file(app->layout.upscaled() / "sub" / "b.png", "picture");
  // Removing a file needs write permission on the folder that holds it, so without it b.png can't
  // be deleted, though the folder can still be listed.
  fs::permissions(app->layout.upscaled() / "sub", fs::perms::owner_read | fs::perms::owner_exec);
  app->settings.UpscaledTextures = true;
  {
    plankrun::testing::PermissionBitsApply bits;  // root too cannot empty the read-only folder
    delete_upscaled_pack(*app);
  }
  // Given back before the checks, so that the temporary folder can be removed at the end whatever
  // they find.
  fs::permissions(app->layout.upscaled() / "sub", fs::perms::owner_all);
  EXPECT_FALSE(app->settings.UpscaledTextures);
  EXPECT_TRUE(app->status_error);
  // Only the beginning is compared, because the rest is the system's own error text.
  EXPECT_EQ(app->status.rfind("Could not delete " + app->layout.upscaled().string() + ": ", 0), 0u) << app->status;
}

// The first height counts unless it is 0, then the second does: 1440 with 1080 gives 4, and 0 with
// 1080 gives 2. The change from 2 to 4 lies above 1080 and no higher than 1440.
TEST(UpscaleDialog, TheRecommendedScaleFollowsTheDisplay) {
  EXPECT_EQ(recommended_scale(1080, 0), 2);
  EXPECT_EQ(recommended_scale(2160, 0), 4);
  EXPECT_EQ(recommended_scale(1440, 1080), 4);
  EXPECT_EQ(recommended_scale(0, 1440), 4);
  EXPECT_EQ(recommended_scale(0, 1080), 2);
  EXPECT_EQ(recommended_scale(0, 0), 2) << "nothing known";
}

// The popup opens and closes with capture.active. The prompt is worked out from the capture at the
// time of the call: hotkey 0 is Screenshot, and with hotkey at -1 the action is named instead, 0
// being Ollie. A pad hotkey may be several buttons, a pad action is one.
TEST_F(Screens, TheBindDialogFollowsTheCapture) {
  on_main_screen();
  app->capture = KeyCapture{};
  app->capture.active = true;
  app->capture.hotkey = 0;
  frames(1);
  EXPECT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup));
  EXPECT_EQ(capture_prompt(*app), "Press a key for Screenshot");
  EXPECT_STREQ(capture_help(*app), "Hold Ctrl, Alt or Shift for a combination. Esc to cancel.");
  app->capture.pad = true;
  EXPECT_EQ(capture_prompt(*app), "Press the buttons for Screenshot together, then release");
  app->capture.hotkey = -1;
  app->capture.action = 0;
  EXPECT_EQ(capture_prompt(*app), "Press a button for Ollie");
  EXPECT_STREQ(capture_help(*app), "Esc to cancel");

  app->capture.active = false;  // the event loop finished it
  frames(1);
  EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup));
}

// The dialog stays for as long as task.kind names a task, even one that failed with an empty error
// text. The test sets the kind back to none by hand, after which the popup has to be gone.
TEST_F(Screens, TheTaskDialogClosesWithItsCloseButtonOnly) {
  on_main_screen();
  app->task.kind = Task::upscale;
  app->task.ok = false;
  app->task.error = "";
  frames(2);
  EXPECT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup)) << "a failed task keeps its dialog";
  app->task.kind = Task::none;
  frames(2);
  EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup));
}

}  // namespace
}  // namespace bowlside2::testing
