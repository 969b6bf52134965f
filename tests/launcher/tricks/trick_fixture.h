#pragma once
// A small TRICKS.BIN for the launcher's trick tests, made with the trick
// database's fixture builder: one trick of each kind, three specials and a
// first skater who starts with two ordinary tricks and three specials (the
// other 19 skaters start with none).

#include <cstdint>
#include <vector>

#include "tests/support/tricks_bin_builder.h"

namespace bowlside2::testing {

// Trick indices of the fixture, in record order.
enum FixtureTrick : int {
  kKickflip = 0,    // flip (last button Flip)
  kIndy = 1,        // grab
  kNosegrind = 2,   // grind
  kRock = 3,        // lip trick
  kManual = 4,      // manual
  kBigSpin = 5,     // special grind
  kSuperFlip = 6,   // special flip
  kSuperGrab = 7,   // special grab
};

inline std::vector<std::uint8_t> fixture_tricks_bin() {
  plankrun::testing::TricksBinBuilder builder;
  const std::uint16_t kickflip = builder.add_trick({1, 10}, "KICKFLIP", 100);
  builder.add_trick({1, 9}, "Indy Nosebone", 100);
  builder.add_trick({2, 2, 12}, "nosegrind", 100);
  const std::uint16_t rock = builder.add_trick({1, 12}, "rock to fakie", 100, 0x4000);
  builder.add_trick({1, 1}, "manual", 100);
  const std::uint16_t big_spin = builder.add_trick({1, 4, 12}, "big spin", 100, 0x8000);
  const std::uint16_t super_flip = builder.add_trick({1, 4, 10}, "super flip", 100, 0x8000);
  const std::uint16_t super_grab = builder.add_trick({2, 3, 9}, "super grab", 100, 0x8000);
  builder.add_character({{{1, 12}, rock, 0},
                         {{4, 10}, kickflip, 0},
                         {{1, 4, 12}, big_spin, 0x8000},
                         {{1, 4, 10}, super_flip, 0x8000},
                         {{2, 3, 9}, super_grab, 0x8000}});
  for (int c = 1; c < 20; ++c) builder.add_character({});  // the game has 20 skaters
  return builder.build();
}

}  // namespace bowlside2::testing
