/*
 * Builds bitmap files in memory as byte strings. Each builder takes its pixels top to bottom,
 * walks them from the last row to the first, pads every row to four bytes and only then writes the
 * headers, because the size fields need the finished rows. The 8-bit and 4-bit builders share one
 * function for the header and colour table, while the 24-bit one writes its own header. Fields are
 * appended strictly in file order, so adding or moving one shifts every offset after it. The pixel
 * or index list must hold at least width times height entries.
 */
#include "tests/support/bmp_builder.h"

#include "tests/support/byte_fields.h"

namespace plankrun::testing {

std::string bmp_24(int width, int height, const std::vector<Rgb>& pixels) {
  // Rounds the row up to a multiple of four: a width of 3 needs 9 bytes and gets 12, a width of 4
  // needs exactly 12 and gets no padding.
  const std::size_t stride = (3 * static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
  std::string rows;
  for (int stored = 0; stored < height; ++stored) {
    const std::size_t row = static_cast<std::size_t>(height - 1 - stored);
    std::string line;
    for (int x = 0; x < width; ++x) {
      const Rgb& rgb = pixels[row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      // The format stores a pixel as blue, green, red, the reverse of Rgb.
      line += static_cast<char>(rgb[2]);
      line += static_cast<char>(rgb[1]);
      line += static_cast<char>(rgb[0]);
    }
    line.resize(stride, '\0');
    rows += line;
  }
  std::string file = "BM";
  // 54 is the 14-byte file header plus the 40-byte information header; with no colour table the
  // pixels start right there.
  append_u32(file, static_cast<std::uint32_t>(54 + rows.size()));
  append_u32(file, 0);
  append_u32(file, 54);
  append_u32(file, 40);
  append_u32(file, static_cast<std::uint32_t>(width));
  append_u32(file, static_cast<std::uint32_t>(height));
  append_u16(file, 1);
  append_u16(file, 24);
  append_u32(file, 0);
  append_u32(file, static_cast<std::uint32_t>(rows.size()));
  for (int i = 0; i < 4; ++i) append_u32(file, 0);
  return file + rows;
}

std::string bmp_24(int width, int height, Rgb colour) {
  return bmp_24(width, height, std::vector<Rgb>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour));
}

namespace {

// The file of bottom-up `rows` of `bits` per pixel after a colour table.
std::string palettised(int width, int height, std::uint16_t bits, const std::vector<Rgb>& colours,
                       std::uint32_t colours_used, const std::string& rows) {
  std::string table;
  // Each table entry takes four bytes, the last one unused, so 256 colours push the pixels to
  // offset 54 + 1024 = 1078.
  for (const Rgb& rgb : colours) {
    table += static_cast<char>(rgb[2]);
    table += static_cast<char>(rgb[1]);
    table += static_cast<char>(rgb[0]);
    table += '\0';
  }
  const auto offset = static_cast<std::uint32_t>(54 + table.size());
  std::string file = "BM";
  append_u32(file, static_cast<std::uint32_t>(offset + rows.size()));
  append_u32(file, 0);
  append_u32(file, offset);
  append_u32(file, 40);
  append_u32(file, static_cast<std::uint32_t>(width));
  append_u32(file, static_cast<std::uint32_t>(height));
  append_u16(file, 1);
  append_u16(file, bits);
  append_u32(file, 0);
  append_u32(file, static_cast<std::uint32_t>(rows.size()));
  append_u32(file, 0);
  append_u32(file, 0);
  // Written as given and not compared with the table's real length, so a caller can make the two
  // disagree.
  append_u32(file, colours_used);
  append_u32(file, 0);
  return file + table + rows;
}

}  // namespace

std::string bmp_8(int width, int height, const std::vector<Rgb>& colours, std::uint32_t colours_used,
                  const std::vector<std::uint8_t>& indices) {
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
  std::string rows;
  for (int stored = 0; stored < height; ++stored) {
    const std::size_t row = static_cast<std::size_t>(height - 1 - stored);
    // Cuts one row out of the flat index list: at width 5, row 2 is entries 10 to 14, then padded
    // to 8 bytes.
    std::string line(indices.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(width)),
                     indices.begin() + static_cast<std::ptrdiff_t>((row + 1) * static_cast<std::size_t>(width)));
    line.resize(stride, '\0');
    rows += line;
  }
  return palettised(width, height, 8, colours, colours_used, rows);
}

std::string bmp_4(int width, int height, const std::vector<Rgb>& colours, const std::vector<std::uint8_t>& indices) {
  const auto w = static_cast<std::size_t>(width);
  // Two pixels share a byte and an odd last one takes a byte of its own: width 5 needs 3 bytes and
  // is padded to 4, width 9 needs 5 and is padded to 8.
  const std::size_t stride = ((w + 1) / 2 + 3) & ~std::size_t{3};
  std::string rows;
  for (int stored = 0; stored < height; ++stored) {
    const std::size_t row = static_cast<std::size_t>(height - 1 - stored);
    std::string line(stride, '\0');
    for (std::size_t x = 0; x < w; ++x) {
      const auto index = static_cast<std::uint8_t>(indices[row * w + x] & 0x0F);
      // The line starts zeroed, so the odd pixel can be merged in without losing the even one:
      // indices 0xA and 0x3 become 0xA3.
      line[x / 2] = static_cast<char>(static_cast<std::uint8_t>(line[x / 2]) | (x % 2 == 0 ? index << 4 : index));
    }
    rows += line;
  }
  return palettised(width, height, 4, colours, static_cast<std::uint32_t>(colours.size()), rows);
}

}  // namespace plankrun::testing
