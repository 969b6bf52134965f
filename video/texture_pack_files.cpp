/*
 * Finds replacement pictures in pack folders and inspects them cheaply. Folder texts and file
 * names are turned into folder indices and keys, the key table is sorted and thinned once, and
 * lookups then search it by halving. Picture sizes come from the fixed start of a PNG file, with
 * no decoding. A separate scan tells whether an uploaded texture uses its alpha purely as a
 * cut-out.
 */
#include "video/texture_pack_files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "shared/hal/pn_hal.h"
#include "shared/hal/texture_key_text.h"

namespace plankrun::video::pack {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// 8 + 4 + 4 + 13 + 4 bytes.
constexpr std::size_t kHeaderBytes = 33;  // signature, IHDR length, type, 13 bytes of data, CRC

std::uint32_t big_endian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

// Empty pieces keep their place in the count: in "a||b" index 1 gives nothing while index 2 gives
// "b". An empty result therefore does not mean that the list has ended.
std::optional<std::string_view> folder(std::string_view text, int index) {
  if (index < 0) return std::nullopt;
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const std::size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) return std::nullopt;
    start = bar + 1;
  }
  const std::size_t bar = text.find('|', start);
  const std::string_view piece = text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
  if (piece.empty()) return std::nullopt;
  return piece;
}

std::optional<std::uint64_t> key_of_name(std::string_view name) {
  // The length test comes first because substr throws when its start lies beyond the end of the
  // name.
  if (name.size() != 20 || name.substr(16) != ".png" || !hal::is_texture_key_text(name.substr(0, 16))) {
    return std::nullopt;
  }
  return hal::texture_key_of_text(name.substr(0, 16));
}

void keep_first_of_each_key(std::vector<PackKey>& keys) {
  // Ordering equal keys by folder puts the lowest folder first in each run, and std::unique keeps
  // the first of a run. Entries (7, 2), (5, 1), (7, 0) end up as (5, 1), (7, 0).
  std::sort(keys.begin(), keys.end(), [](const PackKey& a, const PackKey& b) {
    return a.key != b.key ? a.key < b.key : a.folder < b.folder;
  });
  keys.erase(std::unique(keys.begin(), keys.end(), [](const PackKey& a, const PackKey& b) { return a.key == b.key; }),
             keys.end());
}

// Halving search, so the table must still be sorted by key. The result points into the vector and
// is invalid once the vector is reallocated or its entries are moved.
const PackKey* find(const std::vector<PackKey>& keys, std::uint64_t key) {
  const auto it = std::lower_bound(keys.begin(), keys.end(), key,
                                   [](const PackKey& entry, std::uint64_t k) { return entry.key < k; });
  return it != keys.end() && it->key == key ? &*it : nullptr;
}

std::string picture_path(std::string_view folder, std::uint64_t key) {
  std::string path(folder);
  if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
  return path + hal::texture_key_text(key) + ".png";
}

bool header_size(const std::uint8_t* bytes, std::size_t size, int* width, int* height, std::string& error) {
  // The size is tested before the comparison so that fewer than eight bytes are never read past
  // their end.
  if (bytes == nullptr || size < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes)) {
    error = "not a PNG file";
    return false;
  }
  if (size < kHeaderBytes) {
    error = "the PNG header is cut short";
    return false;
  }
  // After the signature come the chunk length at byte 8, its type at 12, the width at 16 and the
  // height at 20, with numbers stored high byte first. The CRC is not compared.
  if (big_endian(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
    error = "the PNG file does not start with its header";
    return false;
  }
  const std::uint32_t w = big_endian(bytes + 16);
  const std::uint32_t h = big_endian(bytes + 20);
  // The upper limit also makes both values fit an int. The outputs are written only after every
  // check has passed.
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) {
    error = "the PNG header gives an impossible size";
    return false;
  }
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

bool file_header_size(const std::string& path, int* width, int* height, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open";
    return false;
  }
  std::array<std::uint8_t, kHeaderBytes> head{};
  // A short file or a read error gives a smaller count, which header_size then rejects, so neither
  // needs its own test here.
  const std::size_t got = std::fread(head.data(), 1, head.size(), file);
  std::fclose(file);
  return header_size(head.data(), got, width, height, error);
}

// No byte count is passed in, so `pixels` must hold width * height texels of 4 bytes, or 2 for the
// 16-bit formats. The scan stops at the first partly transparent texel, since that settles the
// answer.
std::uint8_t original_cutout(std::uint32_t format, const void* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return 2;
  if (format != PN_TEXTURE_BGRA8888 && format != PN_TEXTURE_ARGB1555 && format != PN_TEXTURE_ARGB4444) return 2;
  const auto* p = static_cast<const std::uint8_t*>(pixels);
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  bool clear = false;
  bool opaque = false;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t alpha = 0;
    std::uint32_t full = 0;
    if (format == PN_TEXTURE_BGRA8888) {
      alpha = p[i * 4 + 3];
      full = 255;
    } else {
      std::uint16_t w = 0;
      std::memcpy(&w, p + i * 2, 2);
      // One alpha bit can only be 0 or 1, so an ARGB1555 texel never counts as partly transparent.
      alpha = format == PN_TEXTURE_ARGB1555 ? w >> 15 : w >> 12;
      full = format == PN_TEXTURE_ARGB1555 ? 1 : 15;
    }
    if (alpha == 0) {
      clear = true;
    } else if (alpha == full) {
      opaque = true;
    } else {
      return 2;
    }
  }
  return clear && opaque ? 1 : 2;
}

}  // namespace plankrun::video::pack
