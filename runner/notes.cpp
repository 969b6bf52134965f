/*
 * Forms the two lines a run leaves in the notes: the started line is appended here, while the
 * ended line is only returned as text.
 */
#include "runner/notes.h"

#include "shared/whole_file/whole_file.h"

namespace plankrun::runner {

namespace {

constexpr const char* kHeader =
    "Type what you did and saw under the latest line (any time, even while the game runs).\n"
    "The launcher adds the run lines; AI reads this together with Logs/sessions.txt.\n"
    "\n";

}  // namespace

void note_run_started(const std::filesystem::path& notes, const std::string& stamp) {
  std::error_code error;
  // The header is added only when the check itself succeeded, so a failed check cannot put a
  // second header into an existing file.
  if (!std::filesystem::exists(notes, error) && !error) files::append_to_file(notes, kHeader);
  files::append_to_file(notes, "[" + stamp + "] run started\n");
}

std::string run_ended_note(const std::string& stamp, const std::string& outcome, unsigned long long played_seconds,
                           const std::string& folder_name) {
  return "[" + stamp + "] run ended: " + outcome + ", played " + std::to_string(played_seconds) +
         "s -> Logs/runs/" + folder_name + "\n\n";
}

}  // namespace plankrun::runner
