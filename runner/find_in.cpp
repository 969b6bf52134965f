/*
 * Lists one folder without throwing and returns the first regular file whose folded name matches,
 * so all.pkr is found when ALL.PKR is asked for.
 */
#include "runner/find_in.h"

#include <string>

namespace plankrun::runner {

namespace {

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Only A to Z are folded, so the bytes of other UTF-8 letters pass unchanged.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

std::filesystem::path find_in(const std::filesystem::path& folder, std::string_view name) {
  const std::string wanted = ascii_lower(name);
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return {};
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) return {};
    if (ascii_lower(it->path().filename().string()) != wanted) continue;
    std::error_code status_error;
    if (it->is_regular_file(status_error)) return it->path();
  }
  return {};
}

}  // namespace plankrun::runner
