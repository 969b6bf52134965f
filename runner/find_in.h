#pragma once
// Finds a retail file in the game folder whatever the letter case of its name.

#include <filesystem>
#include <string_view>

namespace plankrun::runner {

// The first entry of `folder`, in listing order, that is a regular file (links
// followed) and whose name equals `name` with ASCII letters folded to lower
// case. The path keeps the entry's own letter case. Subfolders are not
// searched. Empty when there is none or the folder cannot be listed.
std::filesystem::path find_in(const std::filesystem::path& folder, std::string_view name);

}  // namespace plankrun::runner
