#pragma once
// notes.txt in debug mode: one started and one ended line per run, under
// which the user types what they did and saw.

#include <filesystem>
#include <string>

namespace plankrun::runner {

// Writes the header when the file does not exist yet, then appends
// "[<stamp>] run started". Failures are ignored.
void note_run_started(const std::filesystem::path& notes, const std::string& stamp);

// "[<stamp>] run ended: <outcome>, played <seconds>s -> Logs/runs/<folder>",
// a line feed and one empty line.
std::string run_ended_note(const std::string& stamp, const std::string& outcome, unsigned long long played_seconds,
                           const std::string& folder_name);

}  // namespace plankrun::runner
