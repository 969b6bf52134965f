#pragma once
// The data words and files that the game's own checks on the synthetic
// level's road read: each one a word or a file the installation would
// otherwise lack, so that the road from the quick start through the level
// loop reports no retail assertion.

#include <vector>

#include "tests/support/guest_image.h"
#include "tests/support/pkr2_builder.h"

namespace plankrun::testing {

void synthetic_checked_words(GuestImage& image);

// Appends the files those words name to a package directory's file list.
void add_synthetic_checked_files(std::vector<Pkr2File>& files);

}  // namespace plankrun::testing
