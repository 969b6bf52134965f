/*
 * Turns a folder path into text that a file name can directly follow.
 */
#include "runner/with_separator.h"

namespace plankrun::runner {

std::string with_separator(const std::filesystem::path& path) {
  std::string text = path.string();
  // Emptiness is tested first because back() on an empty string is undefined.
  if (!text.empty() && text.back() != '/') text.push_back('/');
  return text;
}

}  // namespace plankrun::runner
