#pragma once
// Copying a part of one open file into another without the bytes passing
// through the program where the system allows it.

#include <cstdint>
#include <filesystem>

#include "platform/process.h"

namespace plankrun::platform {

// Opens `path` for reading; invalid on failure (a folder too), with the
// system error number in `error` when given.
FileHandle open_for_reading(const std::filesystem::path& path, int* error = nullptr);

// The size of the open file, or -1 when it cannot be found.
std::int64_t file_size(const FileHandle& file);

// Copies `size` bytes from `offset` of `from` to the current end of `to`: in
// the kernel (copy_file_range) where the two files allow it, else through a
// buffer of bounded size. The count copied, which is less than `size` when
// `from` ends first; -1 on a read or write error.
std::int64_t copy_file_part(const FileHandle& from, std::uint64_t offset, std::uint64_t size, FileHandle& to);

}  // namespace plankrun::platform
