#pragma once
// Stamps: what the runner remembers of the file an output was made from, so
// that a later run can tell whether to make it again.

#include <filesystem>
#include <string>

namespace plankrun::runner {

// "<size in bytes>:<last write time in nanoseconds since 1970 UTC>", the time
// in whole 100-nanosecond ticks (so it ends in 00). Empty when the file
// system cannot tell; an empty stamp matches nothing.
std::string stamp_of(const std::filesystem::path& path);

// The content of a stamp file; empty when it is missing or unreadable.
std::string read_stamp(const std::filesystem::path& stamp_file);

// True when a fresh stamp equals the stored one byte for byte.
bool stamp_matches(const std::string& stored, const std::string& fresh);

}  // namespace plankrun::runner
