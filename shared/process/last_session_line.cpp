#include "shared/process/last_session_line.h"

#include <fstream>

namespace bowlside2 {

std::string last_session_line(const std::filesystem::path& sessions_log) {
  std::ifstream in(sessions_log, std::ios::binary);
  std::string last;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) last = line;
  }
  return last;
}

}  // namespace bowlside2
