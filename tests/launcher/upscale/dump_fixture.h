#pragma once
// A texture dump folder ("index.tsv" and one picture a key), a class table
// and a pack folder for the upscale pass, built texture by texture.

#include <filesystem>
#include <string>

#include "launcher/texture/upscale/inputs.h"
#include "shared/texture/png.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::upscale::testing {

class DumpFixture {
 public:
  DumpFixture();

  std::filesystem::path dump() const { return dir_ / "TextureDump"; }
  std::filesystem::path table() const { return dir_ / "texture_classes.tsv"; }
  std::filesystem::path out() const { return dir_ / "Upscaled"; }
  std::filesystem::path true_colour() const { return dir_ / "TrueColour"; }

  // Adds a dumped texture with its index row ("wrap" is the index's word) and
  // its class row ("world" or "2d").
  void add(const std::string& key, const png::Image& picture, const std::string& cls, const std::string& wrap = "wrap");
  // Adds only the rows, with the given size, and no picture.
  void add_rows(const std::string& key, int width, int height, const std::string& cls);
  // Adds only a class row.
  void add_class(const std::string& key, const std::string& cls);

  // The pack picture of a key; false when there is none.
  bool read_pack(const std::string& key, png::Image& picture) const;
  // The colour type of a pack picture (2 RGB, 6 RGBA).
  int pack_colour_type(const std::string& key) const;

 private:
  void append(const std::filesystem::path& file, const std::string& line) const;

  plankrun::testing::TempDir dir_;
};

// The 16-digit key text of a small number.
std::string key(unsigned number);

// A picture of one colour.
png::Image filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

// A picture whose pixels all differ: (x * 7, y * 11, x + y, 255).
png::Image patterned(int width, int height);

}  // namespace bowlside2::upscale::testing
