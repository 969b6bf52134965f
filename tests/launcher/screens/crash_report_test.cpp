// The crash card's state from a sessions line, the run folder it may name
// and the report zip with the user's note.

#include "launcher/screens/crash_card.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <functional>

#include "launcher/main/app.h"
#include "launcher/screens/page_requests.h"
#include "tests/launcher/screens/screens_fixture.h"
#include "tests/support/temp_dir.h"
#include <gtest/gtest.h>

namespace bowlside2::testing {
namespace {

namespace fs = std::filesystem;
using plankrun::testing::read_file;
using plankrun::testing::write_file;

// The same folder name that kDemoCrashLine carries: the tests feed that line to note_crash and
// expect crash_run_dir to be runs() / kRun, so the two have to change together.
constexpr const char* kRun = "2026-01-01_12-00-00_CRASH-3221225477";

// Gives a test an App without a window, laid out in a temporary folder that holds one run folder
// with a log in it. That is enough for make_report to find a run and zip it.
class CrashReport : public ::testing::Test {
 protected:
  CrashReport() {
    // Comes first because runs() in the next lines is taken from this layout.
    app.layout = plankrun::layout::Layout(dir.path());
    fs::create_directories(app.layout.runs() / kRun);
    write_file(app.layout.runs() / kRun / "game.log", "the run's log\n");
  }

  // Where note_crash and make_report are expected to put the zip: named after the run folder, in a
  // reports folder beside the logs.
  fs::path zip() const { return app.layout.logs() / "reports" / (std::string(kRun) + ".zip"); }

  // Declared before the App, so it is destroyed after it and the folder outlives the object that
  // uses it.
  plankrun::testing::TempDir dir;
  App app;
};

// The separator is a bar with a space on both sides, so "a |b| c" stays one field. Empty text
// gives one empty field, not none, and a separator at the end adds an empty field: "a | " gives
// "a" and "".
TEST(SessionFields, SplitOnlyAtTheFullSeparator) {
  const struct {
    const char* line;
    std::vector<std::string> fields;
  } cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"a | b", {"a", "b"}},
      {"a |b| c", {"a |b| c"}},
      {"a | ", {"a", ""}},
      {" | ", {"", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(App::session_fields(c.line), c.fields) << c.line;
}

// run_folder_of takes the whole field, with "folder runs" and either slash in front of a single
// name. More than one level, "." or "..", no name, an absolute path or another letter case give an
// empty path, which callers read as no folder.
TEST(RunFolder, OnlyOneFolderNameUnderTheRunsFolder) {
  const fs::path runs = "/inst/Logs/runs";
  const struct {
    const char* field;
    fs::path folder;
  } cases[] = {
      {"folder runs\\x", runs / "x"},
      {"folder runs/x", runs / "x"},
      {"folder runs\\", {}},
      {"folder runs/../../Saves", {}},
      {"folder runs\\..", {}},
      {"folder runs/.", {}},
      {"folder runs\\a\\b", {}},
      {"folder /etc", {}},
      {"folder Runs\\x", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(run_folder_of(c.field, runs), c.folder) << c.field;
}

// One call of note_crash does it all here: it splits the line, fills the card, finds the run
// folder and makes the zip without make_report being called by the test.
TEST_F(CrashReport, ACrashLineRaisesTheCardAndMakesTheZipAtOnce) {
  app.note_crash(kDemoCrashLine);
  EXPECT_TRUE(app.crash_visible);
  EXPECT_EQ(app.crash_outcome, "CRASH (3221225477)");
  EXPECT_EQ(app.crash_reason, "Access violation reading 0x00000010");
  EXPECT_EQ(app.crash_run_dir, app.layout.runs() / kRun);
  EXPECT_TRUE(fs::is_regular_file(zip()));
  EXPECT_EQ(app.report_zip, zip());
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix. The path after it is left out of the comparison.
  EXPECT_EQ(app.report_status.rfind("Report saved: ", 0), 0u) << app.report_status;
  EXPECT_FALSE(app.report_status_error);
}

// The outcome is the second field and the reason starts at the sixth; later separators belong to
// the reason, so "a | b | c" comes back whole. Five fields are too few to raise the card. An empty
// reason or the exact text "no error" is replaced by a sentence pointing to the log, while "No
// error" is kept as written.
TEST_F(CrashReport, OutcomesReasonsAndFieldCounts) {
  const struct {
    const char* line;
    bool visible;
    const char* reason;
  } cases[] = {
      {"d | HANG-SUSPECTED-then-quit | played 1 s | folder runs\\x | build b | stuck", true, "stuck"},
      {"d | OK | played 1 s | folder runs\\x | build b | fine", false, ""},
      {"d | CRASH (5) | played 1 s | folder runs\\x | build b", false, ""},
      {"d | crash | played 1 s | folder runs\\x | build b | lower case", false, ""},
      {"d | CRASH (5) | played 1 s | folder runs\\x | build b | a | b | c", true, "a | b | c"},
      {"d | CRASH (5) | played 1 s | folder runs\\x | build b | no error", true,
       "No error was recorded. The run's log has the details."},
      {"d | CRASH (5) | played 1 s | folder runs\\x | build b | ", true,
       "No error was recorded. The run's log has the details."},
      {"d | CRASH (5) | played 1 s | folder runs\\x | build b | No error", true, "No error"},
  };
  app.settings.DebugMode = true;  // no zip: only the card's state
  // The same App takes all rows in turn, so a hidden row after a visible one, such as OK after
  // HANG-SUSPECTED, also checks that the earlier card and its reason are cleared.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    app.note_crash(c.line);
    EXPECT_EQ(app.crash_visible, c.visible);
    EXPECT_EQ(app.crash_reason, c.reason);
  }
  EXPECT_FALSE(fs::exists(app.layout.logs() / "reports"));
}

// A folder field that run_folder_of turns down still raises the card, but crash_run_dir stays
// empty. With no folder to read from, neither note_crash nor a later make_report may produce a zip
// or a note.
TEST_F(CrashReport, AnEscapingRunFolderNeverZipsOrWritesOutsideTheRuns) {
  // Made beforehand so that a note written there would succeed and be seen by the check below,
  // instead of failing because the folder is absent.
  fs::create_directories(dir / "Saves");
  app.note_crash("d | CRASH (5) | played 1 s | folder runs/../../Saves | build b | boom");
  EXPECT_TRUE(app.crash_visible);
  EXPECT_TRUE(app.crash_run_dir.empty());
  EXPECT_EQ(app.report_status, "The run's log folder is gone.");
  EXPECT_TRUE(app.report_status_error);
  std::strcpy(app.crash_note.data(), "a note");
  EXPECT_FALSE(app.make_report(false));
  EXPECT_FALSE(fs::exists(dir / "Saves" / "what_happened.txt"));
  EXPECT_FALSE(fs::exists(app.layout.logs() / "reports"));
}

TEST_F(CrashReport, TheNoteIsStoredWithTheReportAndRemovedWhenCleared) {
  app.settings.DebugMode = true;
  app.note_crash(kDemoCrashLine);
  EXPECT_FALSE(fs::exists(zip())) << "debug mode waits for the user";
  // A long note has to come back uncut with one newline added. The copy below brings no
  // terminator, so the note ends at the zero byte that follows it in crash_note.
  const std::string note(2047, 'n');
  std::memcpy(app.crash_note.data(), note.data(), note.size());
  ASSERT_TRUE(app.make_report(false));
  EXPECT_EQ(read_file(app.crash_run_dir / "what_happened.txt"), note + "\n");
  // An empty note means no note file: the next report has to delete the one written before, or the
  // old text would go into the new zip.
  app.crash_note.fill('\0');
  ASSERT_TRUE(app.make_report(false));
  EXPECT_FALSE(fs::exists(app.crash_run_dir / "what_happened.txt"));

  // Without the run folder make_report fails and says so, yet report_zip still names the zip made
  // earlier. The OK line further down is what clears it.
  fs::remove_all(app.crash_run_dir);
  EXPECT_FALSE(app.make_report(false));
  EXPECT_EQ(app.report_status, "The run's log folder is gone.");
  EXPECT_EQ(app.report_zip, zip()) << "the earlier zip is kept";

  app.note_crash("d | OK | played 1 s | folder runs\\x | build b | fine");
  EXPECT_FALSE(app.crash_visible);
  EXPECT_TRUE(app.report_zip.empty());
}

// The note is put whole in place of an earlier one (a second name of that
// one keeps its bytes); a note that cannot be saved is told and the zip is
// made without it.
TEST_F(CrashReport, ANoteThatCannotBeSavedIsToldAndTheZipIsMadeWithoutIt) {
  app.settings.DebugMode = true;
  app.note_crash(kDemoCrashLine);
  const fs::path note_file = app.crash_run_dir / "what_happened.txt";
  write_file(note_file, "earlier\n");
  // A hard link shares the file's data, so writing over the note in place would change "held" as
  // well. It keeps "earlier" only if the new note is a separate file put under the old name.
  fs::create_hard_link(note_file, dir / "held");
  std::strcpy(app.crash_note.data(), "it froze on the ramp");
  ASSERT_TRUE(app.make_report(false));
  EXPECT_EQ(read_file(note_file), "it froze on the ramp\n");
  EXPECT_EQ(read_file(dir / "held"), "earlier\n");
  EXPECT_EQ(app.note_status, "");

  fs::remove(note_file);
  // A folder with something in it now has the note's name, so a file can't take its place. The old
  // zip is removed next, so that finding one afterwards proves this call made it.
  fs::create_directories(note_file / "in the way");
  fs::remove(zip());
  ASSERT_TRUE(app.make_report(false));
  EXPECT_TRUE(fs::is_regular_file(zip()));
  // The two messages are separate: a lost note leaves the report's own status a success and is
  // told in note_status alone.
  EXPECT_EQ(app.report_status, "Report saved: " + zip().string());
  EXPECT_EQ(app.note_status,
            "Your note could not be saved to " + note_file.string() + "; the zip is made without it.");
  EXPECT_TRUE(fs::is_directory(note_file / "in the way"));
  EXPECT_FALSE(fs::exists(note_file.string() + ".tmp"));

  // With the way clear, the note still held in crash_note is saved by the next report and the
  // message goes away.
  fs::remove_all(note_file);
  ASSERT_TRUE(app.make_report(false));
  EXPECT_EQ(app.note_status, "");
  EXPECT_EQ(read_file(note_file), "it froze on the ramp\n");
}

// Runs the card in the real window loop and reads back the text it draws, where the tests above
// look at the App's fields.
class CrashCard : public Screens {
 protected:
  // Every text the main screen draws in one frame, as the interface's log
  // gathers it (a window of its own would end the log: the main screen's
  // are inside the root window).
  std::string drawn_frame() {
    // A copy is needed because the hook is about to be replaced: calling app->hooks.main_screen
    // from inside the replacement would call itself without end.
    const std::function<void(App&)> main_screen = app->hooks.main_screen;
    std::string text;
    app->hooks.main_screen = [&](App& drawn) {
      ImGui::LogToBuffer();
      main_screen(drawn);
      // Copied before LogFinish, which empties the buffer.
      text = ImGui::GetCurrentContext()->LogBuffer.c_str();
      ImGui::LogFinish();
    };
    frames(1);
    // The replacement holds references to this function's locals, so it must not stay installed
    // after the return.
    app->hooks.main_screen = main_screen;
    return text;
  }
};

TEST_F(CrashCard, ShowsANoteThatCouldNotBeSaved) {
  on_main_screen();
  app->settings.DebugMode = true;
  const fs::path run = app->layout.runs() / kRun;
  // This fixture makes no run folder, so the test does, with a folder in the note's place to make
  // saving the note fail.
  fs::create_directories(run / "what_happened.txt" / "in the way");
  app->note_crash(kDemoCrashLine);
  std::strcpy(app->crash_note.data(), "it froze on the ramp");
  ASSERT_TRUE(app->make_report(false));
  const std::string line = "Your note could not be saved to " + (run / "what_happened.txt").string() +
                           "; the zip is made without it.";
  const std::string shown = drawn_frame();
  EXPECT_NE(shown.find("The game stopped unexpectedly (CRASH (3221225477))"), std::string::npos) << shown;
  EXPECT_NE(shown.find(line), std::string::npos) << shown;

  fs::remove_all(run / "what_happened.txt");
  ASSERT_TRUE(app->make_report(false));
  EXPECT_EQ(drawn_frame().find("Your note could not be saved"), std::string::npos);
}

}  // namespace
}  // namespace bowlside2::testing
