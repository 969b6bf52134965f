#pragma once
// Texture-pack folders as the video library reads them: the folder list
// ("|"-separated, the first four), the picture names (16 lower-case
// hexadecimal digits of the texture key and ".png"), the key table with one
// entry per key (the first folder wins), the path of a picture, the size in a
// PNG's header (read before any decoding), and the cut-out class of a game
// upload.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plankrun::video::pack {

inline constexpr int kMaxFolders = 4;
inline constexpr std::size_t kMaxFolderText = 1023;
inline constexpr int kMaxPictureSide = 1024;

// The folder at `index` of the pack text; nothing when the text has fewer
// folders or that folder is empty.
std::optional<std::string_view> folder(std::string_view text, int index);

// The texture key a picture's file name stands for; nothing for every other name.
std::optional<std::uint64_t> key_of_name(std::string_view name);

struct PackKey {
  std::uint64_t key = 0;
  std::uint32_t folder = 0;
};

// Sorted by key, one entry a key: the lowest folder index wins.
void keep_first_of_each_key(std::vector<PackKey>& keys);

// The entry of `key` in a table made by keep_first_of_each_key, or null.
const PackKey* find(const std::vector<PackKey>& keys, std::uint64_t key);

// The folder, a "/" unless it already ends in "/" or "\", the key's 16 digits and ".png".
std::string picture_path(std::string_view folder, std::uint64_t key);

// Width and height from the first bytes of a PNG file (signature, then the
// IHDR chunk). False with a short error text for anything else.
bool header_size(const std::uint8_t* bytes, std::size_t size, int* width, int* height, std::string& error);

// The same for a file: reads only its first 33 bytes.
bool file_header_size(const std::string& path, int* width, int* height, std::string& error);

// 1 when every texel of a tightly packed upload is fully transparent or fully
// opaque and both occur, else 2 (formats without alpha, other formats and
// empty textures give 2).
std::uint8_t original_cutout(std::uint32_t format, const void* pixels, int width, int height);

}  // namespace plankrun::video::pack
