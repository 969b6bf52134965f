#pragma once
// The launcher's read-only view of the game's tricks, read from TRICKS.BIN
// through the game's own trick database so that both agree on every trick
// index: each trick with its name, label, flags and kind, which trick fits
// which combination, the default trick set of each of the 20 skaters as a
// new career starts them, and the encoding of a trick set as the game's
// 53-byte trick binding block.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/tricks/trick_sets.h"

namespace bowlside2 {

enum class TrickKind : std::int32_t { flip = 0, grab = 1, lip = 2, grinds = 3, manuals = 4 };
inline constexpr std::array<std::string_view, 5> kTrickKindNames = {"Flip tricks", "Grab tricks", "Lip tricks",
                                                                    "Grinds", "Manuals"};

// Flag bits of a trick record.
inline constexpr std::uint16_t kTrickGrabOrFlip = 0x0300;
inline constexpr std::uint16_t kTrickFlipBit = 0x0200;
inline constexpr std::uint16_t kTrickGrindBit = 0x0800;
inline constexpr std::uint16_t kTrickManualBit = 0x2000;
inline constexpr std::uint16_t kTrickLipBit = 0x4000;
inline constexpr std::uint16_t kTrickSpecialBit = 0x8000;

inline constexpr std::size_t kSkaterSetCount = 20;
inline constexpr std::size_t kTrickBlockSize = 53;
inline constexpr std::uint8_t kNoTrick = 255;

using TrickBlock = std::array<std::uint8_t, kTrickBlockSize>;

struct TrickInfo {
  std::string name;   // as the trick database holds it
  std::string label;  // trick_label of the name
  std::uint16_t flags = 0;
  TrickKind kind = TrickKind::grab;
  bool special = false;
};

// The kind of a trick by its flags: manual, lip, grind, flip, else grab.
TrickKind trick_kind(std::uint16_t flags);

class TrickCatalog {
 public:
  std::vector<TrickInfo> tricks;          // by trick record index
  std::vector<TrickSet> skater_sets;      // the 20 skaters' default sets, unnamed

  // Reads the file whole and builds the catalogue; nothing, with one sentence
  // in `error`, when it cannot be opened or read.
  static std::optional<TrickCatalog> load(const std::filesystem::path& path, std::string& error);

  // Builds the catalogue from the file's bytes; nothing, with one sentence in
  // `error`, when the trick database or a skater's bindings reject them.
  static std::optional<TrickCatalog> from_image(std::vector<std::uint8_t> image, std::string& error);

  // The first trick whose name equals the text ignoring ASCII case, or -1.
  int find_trick(std::string_view name) const;

  // Whether the trick may sit on ordinary slot 0..29 / special combination 0..35.
  bool fits(int slot, int trick) const;
  bool fits_special(int combination, int trick) const;

  // A copy of a skater's default set; an empty set outside 0..19.
  TrickSet skater_set(int skater) const;

  // The trick binding block of a set; entries that cannot be encoded are left out.
  TrickBlock block(const TrickSet& set) const;

 private:
  bool valid_trick(int trick) const { return trick >= 0 && static_cast<std::size_t>(trick) < tricks.size(); }
};

// The block as 106 lower-case hexadecimal digits, high digit first.
std::string trick_block_hex(const TrickBlock& block);

}  // namespace bowlside2
