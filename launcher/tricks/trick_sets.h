#pragma once
// The user's trick sets for Quick Start and their file "TrickSets.ini": one
// section a set, named by the set, holding the trick of each ordinary
// combination under the combination's key and the five specials as
// "Special1" .. "Special5" = "<combination>: <trick>".

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/tricks/trick_combos.h"
#include "shared/ini/ini_file.h"

namespace bowlside2 {

inline constexpr std::size_t kTrickSetSpecials = 5;
inline constexpr std::size_t kMaxTrickSetNameLength = 40;

struct TrickSet {
  struct Special {
    std::string combo;  // key of a special combination, or empty
    std::string trick;  // trick name, or empty
    bool operator==(const Special&) const = default;
  };

  std::string name;
  std::array<std::string, kOrdinaryComboCount> combos;  // by ordinary slot: a trick name or empty
  std::array<Special, kTrickSetSpecials> specials;

  // Byte for byte: letter case counts.
  bool operator==(const TrickSet&) const = default;
};

// 1 to 40 bytes, no surrounding white space, not starting with ';' or '#',
// and none of line feed, carriage return, '[' and ']'.
bool trick_set_name_valid(std::string_view name);

// The sets of a document, one per section with a valid name, in section
// order. Never fails: values that name nothing stay as written.
std::vector<TrickSet> read_trick_sets(const IniFile& document);

// The whole file for the sets (CR LF line ends); sets with invalid names are
// left out.
IniFile write_trick_sets(const std::vector<TrickSet>& sets);

}  // namespace bowlside2
