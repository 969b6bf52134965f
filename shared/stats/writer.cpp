/*
 * Appends one visit to the statistics file, joining any lead-in and the visit's block into one
 * string so that a single append writes both.
 */
#include "shared/stats/writer.h"

#include "shared/scores/append_file.h"
#include "shared/stats/line_format.h"

namespace plankrun::stats {

bool append(const std::filesystem::path& path, const Visit& visit, std::string* error) {
  std::string bytes;
  if (scores::detail::has_content(path)) {
    // Without this line end the visit line would run on from an unfinished last line.
    bytes = scores::detail::file_line_end_needed(path);
  } else {
    bytes = std::string(kCommentLine) + "\n";
  }
  bytes += format_visit(visit);
  return scores::detail::append_bytes(path, bytes, error);
}

}  // namespace plankrun::stats
