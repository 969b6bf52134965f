#pragma once
// The true-colour texture pack: one full-colour PNG for each 24-bit bitmap of
// the game's "newtex" and "newbmp" folders, named by the texture key of the
// bitmap's 16-bit ARGB1555 form (the form the game uploads, with the magenta
// colour key made transparent), so that the video library shows the
// full-colour picture in its place. "stamp.txt" records for how many bitmaps
// the pack was built.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "shared/texture/png.h"

namespace bowlside2::true_colour {

// The pack's version, written into its stamp.
inline constexpr int kPackVersion = 1;

// The outcome of a build.
struct Result {
  std::int32_t written = 0;  // pack files written in this build
  std::int32_t kept = 0;     // pack files that were there already
  std::int32_t skipped = 0;  // bitmaps not opened, not of the accepted form, or giving a key seen before
  std::int32_t failed = 0;   // pack files whose writing failed
  bool cancelled = false;    // the progress callback asked to stop
};

// Called before each bitmap with its index (from 0) and the number of
// bitmaps; false stops the build.
using Progress = std::function<bool(int index, int total)>;

// Converts the bytes of a bitmap file: an uncompressed, bottom-up, 24-bit
// bitmap of 1..256 x 1..256 pixels whose rows lie inside the file. Gives the
// key of its ARGB1555 form, the picture (top-down, full 8-bit colour, the
// colour key as 0, 0, 0, 0) and whether any pixel is the colour key. False,
// with the outputs untouched, for anything else.
bool convert(const std::vector<std::uint8_t>& bytes, std::uint64_t& key, png::Image& image, bool& has_transparency);

// Builds the missing pack files for the bitmaps below `package_data` into
// `pack`, then writes the stamp when nothing failed and it was not cancelled.
// Per-file problems are only counted.
Result build(const std::filesystem::path& package_data, const std::filesystem::path& pack,
             const Progress& progress = {});

// Writes "stamp.txt" with the number of bitmaps found now; true when the
// stream reported no error.
bool write_stamp(const std::filesystem::path& package_data, const std::filesystem::path& pack);

// True when the stamp names this pack version and the number of bitmaps
// found now, and that number is not 0. Any problem reads as not current.
bool is_current(const std::filesystem::path& package_data, const std::filesystem::path& pack);

// The number of entries directly in `folder` whose extension is exactly ".png".
int count_files(const std::filesystem::path& folder);

// The bitmaps below "newtex" and "newbmp" of `package_data` (regular files,
// ".bmp" in any letter case), sorted element by element.
std::vector<std::filesystem::path> list_bitmaps(const std::filesystem::path& package_data);

}  // namespace bowlside2::true_colour
