/*
 * Gives a folder's text a closing slash: "/a/b" becomes "/a/b/", while "/" stays.
 */
#include "runner/folder_form.h"

namespace plankrun::runner {

std::string folder_form(const std::filesystem::path& folder) {
  std::string text = folder.string();
  if (!text.empty() && text.back() != '/') text.push_back('/');
  return text;
}

}  // namespace plankrun::runner
