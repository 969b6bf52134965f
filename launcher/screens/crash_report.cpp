// The crash state of a finished game: the sessions line's fields, the card
// raised or lowered, and the report zip with the user's note.

#include <cstring>
#include <system_error>

#include "launcher/main/app.h"
#include "launcher/screens/crash_card.h"
#include "shared/process/shell.h"
#include "shared/process/text_paths.h"
#include "shared/process/zip_folder.h"
#include "shared/whole_file/whole_file.h"

namespace bowlside2 {

namespace {

constexpr const char* kSeparator = " | ";
constexpr const char* kNoteFile = "what_happened.txt";

bool folder_exists(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

// Writes the note beside the run's logs, or removes an earlier one when the
// note is empty. A note that cannot be written leaves the zip without it;
// the line the card shows then says so, and is empty otherwise.
std::string store_note(const App& app) {
  const std::filesystem::path file = app.crash_run_dir / kNoteFile;
  // The note sits in a fixed buffer, so the search for its end is bounded by the buffer's size.
  const std::size_t length = strnlen(app.crash_note.data(), app.crash_note.size());
  if (length == 0) {
    // Usually there is no earlier note, so a failed removal is ignored.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return {};
  }
  const std::string text = std::string(app.crash_note.data(), length) + "\n";
  if (plankrun::files::write_atomically(file, text)) return {};
  return "Your note could not be saved to " + utf8_of(file) + "; the zip is made without it.";
}

}  // namespace

std::filesystem::path run_folder_of(const std::string& field, const std::filesystem::path& runs) {
  constexpr std::string_view kPrefixes[] = {"folder runs\\", "folder runs/"};
  for (const std::string_view prefix : kPrefixes) {
    // The field must be longer than the prefix, so a bare "folder runs/" gives an empty path.
    // "folder runs/a1" gives a1 under runs, while "folder runs/a/b" is refused below.
    if (field.size() <= prefix.size() || field.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string name = field.substr(prefix.size());
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        name.find('\0') != std::string::npos)
      return {};
    return runs / path_from_utf8(name);
  }
  return {};
}

// Splits at each separator and keeps empty fields, so n separators give n + 1 fields: "a |  | b"
// gives "a", "" and "b". The step of 3 is the separator's length.
std::vector<std::string> App::session_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = line.find(kSeparator, start);
    if (at == std::string::npos) break;
    fields.push_back(line.substr(start, at - start));
    start = at + 3;
  }
  fields.push_back(line.substr(start));
  return fields;
}

void App::clear_crash() {
  crash_visible = false;
  crash_outcome.clear();
  crash_reason.clear();
  report_status.clear();
  report_status_error = false;
  note_status.clear();
  crash_note.fill('\0');
  crash_run_dir.clear();
  report_zip.clear();
}

// Clears first, so a line that reports no crash also lowers the card of an earlier game.
void App::note_crash(const std::string& line) {
  clear_crash();
  const std::vector<std::string> fields = session_fields(line);
  // Field 1 is the outcome, 3 the run folder and 5 the reason, so a shorter line cannot be read.
  if (fields.size() < 6) return;
  const std::string& outcome = fields[1];
  if (outcome.rfind("CRASH", 0) != 0 && outcome.rfind("HANG", 0) != 0) return;
  crash_visible = true;
  crash_outcome = outcome;
  crash_reason = fields[5];
  // The reason may contain the separator itself; joining the remaining fields restores its text.
  for (std::size_t i = 6; i < fields.size(); ++i) crash_reason += kSeparator + fields[i];
  if (crash_reason.empty() || crash_reason == "no error")
    crash_reason = "No error was recorded. The run's log has the details.";
  // Must be set before make_report, which zips this folder. In debug mode no zip is made until the
  // user asks for one.
  crash_run_dir = run_folder_of(fields[3], layout.runs());
  if (!settings.DebugMode) make_report(false);
}

bool App::make_report(bool reveal) {
  if (!folder_exists(crash_run_dir)) {
    report_status = "The run's log folder is gone.";
    report_status_error = true;
    return false;
  }
  // The note is written into the run folder before zipping, which is how it gets into the zip. A
  // failure here only sets note_status and the report goes on.
  note_status = store_note(*this);
  // Named after the run folder, so another report of the same run goes to the same path.
  const std::filesystem::path zip =
      layout.logs() / "reports" / (crash_run_dir.filename().string() + ".zip");
  std::string error;
  if (!zip_folder(crash_run_dir, zip, error)) {
    report_status = error;
    report_status_error = true;
    return false;
  }
  report_zip = zip;
  report_status = "Report saved: " + utf8_of(zip);
  report_status_error = false;
  if (reveal) reveal_in_explorer(zip);
  return true;
}

}  // namespace bowlside2
