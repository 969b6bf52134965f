#pragma once
// A made-up installation of the game, built from the file formats and the
// retail data words the natives read: the static image (the runner's "PNSD"
// form) with the initializer table and every data word the road from the
// boot to the main menu and the options screen reads, and the package with
// the files that road loads (fonts, pictures, the trick file), all of them
// invented (numbered glyphs, flat colour bands). Where a word's value is the
// fixture's own choice, it is one every routine reading it accepts, and the
// choice is said where it is made.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/pkr2_builder.h"
#include "tests/support/static_image_builder.h"

namespace plankrun::testing {

// The path template's folder: the game's files are looked up as
// "<folder>\<name>", the package's one directory.
inline constexpr const char* kSyntheticDataFolder = "DATA";

std::vector<ImageBlock> synthetic_image_blocks();
std::string synthetic_static_image();

// The package's files, by name.
std::vector<Pkr2File> synthetic_game_files();
// ALL.PKR holding them in kSyntheticDataFolder.
std::string synthetic_package();
// The files as the runner unpacks the package: `data`/DATA/<name>.
void write_synthetic_data_folder(const std::filesystem::path& data);

}  // namespace plankrun::testing
