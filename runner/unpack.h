#pragma once
// The package step: the package's files written, as they are stored, into
// the data folder.

#include <filesystem>
#include <string_view>

namespace plankrun::runner {

// True when an archive path could leave the folder it is written into: it
// holds "\", "..", ":" or begins with "/".
bool unsafe_archive_path(std::string_view archive_path);

// Loads the package and writes every entry's stored bytes, undecoded, under
// its archive path into "<data folder>.part", then replaces the data folder
// with it. Throws RunnerFailure: "<package>: <reader's message>" and
// "unsafe path in the package: <archive path>" (exit code 2), "cannot write
// <path>" and "cannot move <from> to <to>: <reason>" (exit code 1). Nothing
// is written outside the temporary folder, and the data folder is touched
// only once every entry is written.
void unpack_package(const std::filesystem::path& package, const std::filesystem::path& data_folder);

}  // namespace plankrun::runner
