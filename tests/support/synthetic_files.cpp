// The synthetic installation's package: made-up fonts, pictures of flat
// colour bands, a trick file of one trick, empty models, two archives and a
// texture-set list, in one directory.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bmp_builder.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pre_builder.h"
#include "tests/support/psx_file_builder.h"
#include "tests/support/synthetic_checks.h"
#include "tests/support/synthetic_install.h"
#include "tests/support/synthetic_level.h"
#include "tests/support/temp_dir.h"
#include "tests/support/texture_set_list_builder.h"
#include "tests/support/tricks_bin_builder.h"

namespace plankrun::testing {

namespace {

// An 8-bit picture of two colours in bands eight rows high, so that no frame
// showing it is one flat colour.
std::string banded_picture(int width, int height, Rgb first, Rgb second) {
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) indices.push_back(static_cast<std::uint8_t>((y / 8) % 2));
  }
  return bmp_8(width, height, {first, second}, 2, indices);
}

// The main menu's wheel: 256 colours, its seven sectors drawn in the
// colours 200 + 8k the wheel tints.
std::string wheel_picture() {
  std::vector<Rgb> colours;
  for (int i = 0; i < 256; ++i) {
    colours.push_back({static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 91),
                       static_cast<std::uint8_t>(i * 53)});
  }
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) indices.push_back(static_cast<std::uint8_t>(200 + 8 * ((x / 8) % 7)));
  }
  return bmp_8(64, 64, colours, 256, indices);
}

// One trick for every character's stream to leave empty.
std::string trick_file() {
  TricksBinBuilder tricks;
  tricks.add_trick({1, 2}, "KICKFLIP", 100);
  for (int c = 0; c < 20; ++c) tricks.add_character({});
  return to_string(tricks.build());
}

}  // namespace

std::vector<Pkr2File> synthetic_game_files() {
  const Rgb white{250, 250, 250}, black{10, 10, 10};
  std::vector<Pkr2File> files = {
      pkr2_raw("TRICKS.BIN", trick_file()),
      pkr2_raw("LOGO.BMP", banded_picture(64, 32, {200, 40, 40}, {40, 40, 200})),
      pkr2_raw("TITLE.BMP", banded_picture(64, 32, {30, 120, 30}, {200, 200, 40})),
      pkr2_raw("WHEEL.BMP", wheel_picture()),
      pkr2_raw("WHEELTOP.BMP", banded_picture(32, 16, white, black)),
      pkr2_raw("LOADING.BMP", banded_picture(64, 32, {40, 160, 160}, {160, 40, 160})),
      pkr2_raw("OPTIONS.BMP", banded_picture(64, 32, {90, 20, 120}, {20, 90, 120})),
  };
  for (const char* name : {"BUTX.BMP", "BUTT.BMP", "BUTS.BMP"}) {
    files.push_back(pkr2_raw(name, banded_picture(16, 16, white, black)));
  }
  for (const char* name : {"SMALL.BMP", "UPARROW.BMP", "DNARROW.BMP"}) {
    files.push_back(pkr2_raw(name, banded_picture(16, 16, {250, 250, 0}, {0, 0, 250})));
  }
  for (const char* name : {"FACE.BMP", "LOCKED.BMP", "CUSTOM.BMP"}) {
    files.push_back(pkr2_raw(name, banded_picture(32, 32, {200, 160, 120}, {60, 40, 20})));
  }
  // Fonts of 96 glyphs of 8 x 8 pixels (two 16-bit units a row).
  const std::vector<FontGlyph> glyphs(96, FontGlyph{2, 8, 0, 8});
  for (const char* name : {"TITLE.FNT", "SMALL.FNT", "SYSTEM.FNT"}) files.push_back(pkr2_raw(name, font_file(glyphs)));
  // The main menu's and the options screen's archives, one made-up entry each.
  for (const char* name : {"MAINMENU.PRE", "OPTIONS.PRE"}) {
    files.push_back(pkr2_raw(name, pre_archive({{"note.txt", "synthetic"}})));
  }
  // The custom skaters' texture-set list: six empty sections.
  files.push_back(pkr2_raw("CRETEX.TXT", to_string(build_texture_set_list({}))));
  // The options screen's models: files without items or models.
  // The level load's shared objects files, empty too.
  for (const char* name : {"OPTA.PSX", "OPTB.PSX", "OPTC.PSX", "SYNOBJ.PSX", "SYNOB2.PSX"}) {
    files.push_back(pkr2_raw(name, to_string(build_psx_file({}))));
  }
  // The skater's part manifests (the shared one, named as the animation
  // file, and the model's own), one entry per part of the skater.
  for (const char* name : {kSyntheticAnimationName, kSyntheticSkaterName}) {
    files.push_back(pkr2_raw(std::string(name) + ".psh", synthetic_part_manifest(name)));
  }
  // The level the quick start loads (its trick file replaces the one above).
  add_synthetic_level(files);
  add_synthetic_checked_files(files);
  return files;
}

std::string synthetic_package() { return build_pkr2({{kSyntheticDataFolder, synthetic_game_files()}}); }

void write_synthetic_data_folder(const std::filesystem::path& data) {
  for (const Pkr2File& file : synthetic_game_files()) {
    write_file(data / kSyntheticDataFolder / file.name, file.stored);
  }
}

}  // namespace plankrun::testing
