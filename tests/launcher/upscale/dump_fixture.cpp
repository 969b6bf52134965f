/*
 * Lays out in a temporary folder the files an upscale pass reads, and reads back what it writes.
 * The constructor writes both tables with only their header line, and each add call then appends
 * rows, so rows stand in call order. Free functions supply keys and small pictures.
 */
#include "tests/launcher/upscale/dump_fixture.h"

#include <cstdio>

#include "shared/hal/texture_key_text.h"
#include "tests/support/png_builder.h"

namespace bowlside2::upscale::testing {

namespace fs = std::filesystem;

DumpFixture::DumpFixture() {
  fs::create_directories(dump());
  plankrun::testing::write_file(dump() / "index.tsv",
                                "# key\twidth\theight\tformat\talpha\tuse\twrap\tmod2x\tvolatile\ttag\n");
  plankrun::testing::write_file(table(), "# key\twidth\theight\tclass\tevidence\tcensus\n");
}

// Rereads and rewrites the whole file for each line, so the cost grows with the square of the
// rows.
void DumpFixture::append(const fs::path& file, const std::string& line) const {
  plankrun::testing::write_file(file, plankrun::testing::read_file(file) + line + "\n");
}

// The picture is written first, so a failed write throws before any row exists. The index row says
// "opaque" whatever alpha the picture holds.
void DumpFixture::add(const std::string& key, const png::Image& picture, const std::string& cls,
                      const std::string& wrap) {
  std::string error;
  if (!png::write(dump() / (key + ".png"), picture, true, error)) throw std::runtime_error(error);
  append(dump() / "index.tsv", key + "\t" + std::to_string(picture.width) + "\t" + std::to_string(picture.height) +
                                   "\targb1555\topaque\tworld\t" + wrap + "\tno\t0\tcensus");
  add_class(key, cls);
}

void DumpFixture::add_rows(const std::string& key, int width, int height, const std::string& cls) {
  append(dump() / "index.tsv", key + "\t" + std::to_string(width) + "\t" + std::to_string(height) +
                                   "\targb1555\topaque\tworld\twrap\tno\t0\tcensus");
  add_class(key, cls);
}

// The size columns hold 8 whatever the picture's size; the true size stands in the index row.
void DumpFixture::add_class(const std::string& key, const std::string& cls) {
  append(table(), key + "\t8\t8\t" + cls + "\tseen\t1");
}

bool DumpFixture::read_pack(const std::string& key, png::Image& picture) const {
  std::string error;
  return png::read(out() / (key + ".png"), picture, error);
}

// The first chunk of a PNG is IHDR: width in bytes 0-3, height in 4-7, bit depth in 8, colour type
// in 9. The pack picture must exist.
int DumpFixture::pack_colour_type(const std::string& key) const {
  return static_cast<unsigned char>(
      plankrun::testing::png_chunks(plankrun::testing::read_file(out() / (key + ".png"))).front().data[9]);
}

std::string key(unsigned number) { return plankrun::hal::texture_key_text(0xabc0000000000000ull + number); }

png::Image filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  png::Image image(width, height);
  for (std::size_t at = 0; at < image.pixels.size(); at += 4) {
    image.pixels[at] = r;
    image.pixels[at + 1] = g;
    image.pixels[at + 2] = b;
    image.pixels[at + 3] = a;
  }
  return image;
}

// 7 and 11 are odd, so the wrapped bytes stay distinct up to 256 pixels a side: x = 40 gives 280 -
// 256 = 24.
png::Image patterned(int width, int height) {
  png::Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.pixels.data() + 4 * (static_cast<std::size_t>(y) * width + x);
      p[0] = static_cast<std::uint8_t>(x * 7);
      p[1] = static_cast<std::uint8_t>(y * 11);
      p[2] = static_cast<std::uint8_t>(x + y);
      p[3] = 255;
    }
  return image;
}

}  // namespace bowlside2::upscale::testing
