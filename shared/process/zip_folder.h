#pragma once
// Packing a folder into a zip file with the system's archiver "bsdtar".

#include <filesystem>
#include <string>

namespace bowlside2 {

// Writes `zip_file` holding `folder` under its own name, replacing an older
// zip file and creating the zip file's folder. Blocks while the archiver
// runs. False, with one sentence in `error`, when the folder is missing, the
// archiver is missing, or it failed or left no zip file.
bool zip_folder(const std::filesystem::path& folder, const std::filesystem::path& zip_file, std::string& error);

}  // namespace bowlside2
