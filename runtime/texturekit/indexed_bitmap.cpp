// Loading 8-bit palettised bitmaps (or their replacement files) into texture
// records with their palette cache records, and counting the palette entries
// a texture uses.

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/texturekit/texel_colour.h"
#include "runtime/texturekit/texture_kit.h"
#include "runtime/texturekit/texture_layout.h"

namespace plankrun::runtime::texturekit {

namespace {

// The bitmap file layout.
constexpr std::uint32_t kBmpFileSize = 2;
// Offsets count from the start of the file: a 14-byte file header, then a 40-byte info header, so
// the colour table starts at 54.
constexpr std::uint32_t kBmpRowsOffset = 10;
constexpr std::uint32_t kBmpWidth = 18;
constexpr std::uint32_t kBmpHeight = 22;
constexpr std::uint32_t kBmpBits = 28;
constexpr std::uint32_t kBmpColoursUsed = 46;
constexpr std::uint32_t kBmpColours = 54;

// Retail texts of the game image.
constexpr std::uint32_t kShortFileLine = 0x54A0CC;
constexpr std::uint32_t kNot8BitAssert = 0x54A098;
constexpr std::uint32_t kCountMismatchLine = 0x54A064;

constexpr std::uint32_t kPaletteColours = 256;
constexpr std::uint32_t kBuiltKey = 0xFFFFFFFF;
constexpr std::uint32_t kNoFile = 0xFFFFFFFF;
// The same value the console formula below gives for 128, 128, 128: 16 in each five-bit field plus
// bit 15, so 0x4000 + 0x200 + 0x10 + 0x8000 = 0xC210.
constexpr std::uint16_t kGreyConsole = 0xC210;

}  // namespace

// Fills the given record, or a newly allocated one when `record` is 0, and returns it. What the
// record held before is dropped first, then the texels come from the bitmap or from a replacement
// file found under `name`. On a reload the old palette record survives and takes over the new
// colours.
std::uint32_t TextureKit::load_indexed_bitmap(std::uint32_t bitmap, std::uint32_t record, std::uint32_t keep,
                                              std::uint32_t name) {
  // Remembered now because `record` is overwritten when a new one is allocated.
  const bool caller_record = record != 0;
  std::uint32_t old_palette = 0;
  bool grey = false;
  if (caller_record) {
    const std::uint32_t flags = word(record + kRecFlags);
    // True-colour records keep a name address in the pixel field, so that field must not be
    // released as a buffer. The software renderer is left out because it releases the field just
    // below, and both together would release it twice.
    if ((flags & (kOwnsPixels | kTrueColour)) == kOwnsPixels && !software_renderer()) {
      release(word(record + kRecPixels));
      if ((flags & kPixelsSaved) != 0) release(word(record + kRecSaved));
    }
    if (software_renderer()) release(word(record + kRecPixels));
    old_palette = word(record + kRecPalette);
    set_word(record + kRecPalette, 0);
    grey = (flags & kGrey) != 0;
    // This replaces the whole flag word, which is why the grey flag is read first. With an old
    // palette the earlier flags stay.
    if (old_palette == 0) set_word(record + kRecFlags, kOwnsPalette);
  } else {
    record = call(kAllocRecordAddress);
    set_flags(record, kOwnsPalette);
  }
  const std::uint32_t palette = call(kAllocPalette);

  // The bitmap's own end bounds every row read from it. No bitmap (a picture
  // file that could not be loaded) is an empty one: only a replacement file
  // can give it texels.
  std::uint64_t bitmap_end = bitmap == 0 ? 0 : std::uint64_t{bitmap} + word(bitmap + kBmpFileSize);
  // A header field of the bitmap; 0 when the bitmap ends before it.
  const auto field = [&](std::uint32_t offset, std::uint32_t bytes) -> std::uint32_t {
    // The sum is 64-bit so that it cannot wrap near the top of guest memory. The lambda captures
    // by reference, so once `bitmap` and `bitmap_end` move to a replacement file it reads that
    // file instead.
    if (std::uint64_t{bitmap} + offset + bytes > bitmap_end) return 0;
    return bytes == 2 ? guest::read_scalar<std::uint16_t>(bridge.memory, bitmap + offset) : word(bitmap + offset);
  };
  auto width = static_cast<std::int32_t>(field(kBmpWidth, 4));
  auto height = static_cast<std::int32_t>(field(kBmpHeight, 4));
  std::uint32_t file_copy = 0;
  const std::uint32_t handle = open_image(0, name);
  if (handle != kNoFile) {
    call(kFileRead, {handle, kFileHeader, kFileHeaderBytes});
    call(kFileRead, {handle, kInfoHeader, kInfoHeaderBytes});
    // The second size keeps the dimensions of the bitmap passed in, before a replacement file
    // overwrites `width` and `height`.
    set_half(record + kRecSecondWidth, width);
    set_half(record + kRecSecondHeight, height);
    // Offset 14 of the info header is the bits per pixel; offsets 4 and 8 are the width and
    // height.
    if (guest::read_scalar<std::uint16_t>(bridge.memory, kInfoHeader + 14) == 24) {
      // A 24-bit file is not read any further here: the record only carries the address of its
      // name in the pixel field, and the flags mark it as such.
      set_word(record + kRecPixels, name);
      set_flags(record, kTrueColour | kNamedByText);
      width = static_cast<std::int32_t>(word(kInfoHeader + 4));
      height = static_cast<std::int32_t>(word(kInfoHeader + 8));
    } else {
      set_flags(record, kReplacementFile);
      const std::uint32_t size = word(kFileHeader + 2);
      file_copy = allocate(size);
      // The two header reads moved the file position, and the copy has to start at the file
      // header.
      call(kFileSeek, {handle, 0, 0});
      std::uint32_t got = call(kFileRead, {handle, file_copy, size});
      // The count is unsigned, so a failure such as -1 would look larger than `size`; the signed
      // test catches it. A short file is logged and used as far as it goes.
      if (got < size || static_cast<std::int32_t>(got) < 0) {
        call(kPrintfLog, {kShortFileLine, name});
        got = static_cast<std::int32_t>(got) < 0 ? 0 : got;
      }
      bitmap = file_copy;
      // Only the bytes really read count as bitmap, so the unfilled rest of the copy is never
      // taken for colours or rows.
      bitmap_end = std::uint64_t{file_copy} + std::min(got, size);
      // With the headers cut short the size becomes 0 x 0, and no rows are built.
      const bool whole_header = bitmap_end >= std::uint64_t{bitmap} + kBmpColours;
      width = whole_header ? static_cast<std::int32_t>(field(kBmpWidth, 4)) : 0;
      height = whole_header ? static_cast<std::int32_t>(field(kBmpHeight, 4)) : 0;
    }
    call(kFileClose, {handle});
    set_half(record + kRecWidth, width);
    set_half(record + kRecHeight, height);
  }
  if (const std::uint32_t surface = word(record + kRecSurface); surface != 0) {
    if (const std::uint32_t result = release_surface(surface); result != 0) fail(result, 2186, kTexFile);
    set_word(record + kRecSurface, 0);
  }

  const bool true_colour = (word(record + kRecFlags) & kTrueColour) != 0;
  std::uint32_t stride = static_cast<std::uint32_t>(width);
  if (!true_colour) {
    if (field(kBmpBits, 2) != 8) {
      bridge.services.assert_failed(kNot8BitAssert);
    }
    std::uint32_t colours = field(kBmpColoursUsed, 4);
    // In this format 0 colours used stands for the full 256 of an 8-bit bitmap.
    if (colours == 0 || colours > kPaletteColours) colours = kPaletteColours;  // the tables hold 256
    // Only the colours that lie inside the bitmap are read.
    const std::uint64_t table_start = std::uint64_t{bitmap} + kBmpColours;
    // Each colour takes four bytes: a bitmap that ends at offset 454 holds (454 - 54) / 4 = 100 of
    // them.
    const std::uint64_t inside = bitmap_end > table_start ? (bitmap_end - table_start) / 4 : 0;
    colours = static_cast<std::uint32_t>(std::min<std::uint64_t>(colours, inside));
    const std::uint32_t texture_table = allocate(kPaletteColours * 2);
    const std::uint32_t console_table = allocate(kPaletteColours * 2);
    ColourLayout layout;
    for (std::uint32_t c = 0; c < 4; ++c) {
      layout.bits[c] = word(kColourBits + 4 * c);
      layout.shift[c] = guest::read_scalar<std::uint8_t>(bridge.memory, kColourShifts + 4 * c);
    }
    const std::vector<std::uint8_t> table =
        colours == 0 ? std::vector<std::uint8_t>{} : bridge.memory.bytes(bitmap + kBmpColours, std::uint64_t{colours} * 4);
    std::vector<std::uint8_t> texture_bytes(std::size_t{colours} * 2), console_bytes(std::size_t{colours} * 2);
    for (std::uint32_t i = 0; i < colours; ++i) {
      const std::uint8_t b = table[4 * i], g = table[4 * i + 1], r = table[4 * i + 2];
      std::uint16_t texture = 0, console = 0;
      // A grey record gets the same mid grey for every colour read, key colours included.
      if (grey) {
        console = kGreyConsole;
        texture = colour_texel(layout, 128, 128, 128, true);
      } else if (!is_key_colour(b, g, r)) {
        // Blue goes to the high field and red to the low one: r 255, g 128, b 0 gives 0x1F + 0x200
        // + 0x8000 = 0x821F.
        console = static_cast<std::uint16_t>((b >> 3) << 10 | (g >> 3) << 5 | (r >> 3) | 0x8000);
        texture = colour_texel(layout, r, g, b, true);
      }
      // Guest words are little-endian, so the low byte goes first.
      texture_bytes[2 * i] = static_cast<std::uint8_t>(texture);
      texture_bytes[2 * i + 1] = static_cast<std::uint8_t>(texture >> 8);
      console_bytes[2 * i] = static_cast<std::uint8_t>(console);
      console_bytes[2 * i + 1] = static_cast<std::uint8_t>(console >> 8);
    }
    bridge.memory.write(texture_table, texture_bytes);
    bridge.memory.write(console_table, console_bytes);
    set_word(palette + kPalTexture, texture_table);
    set_word(palette + kPalKey, kBuiltKey);
    set_word(palette + kPalCount, kPaletteColours);
    set_word(palette + kPalConsole, console_table);

    // The rows, bottom row first in the file, top row first in the buffer.
    const std::uint32_t columns = static_cast<std::uint32_t>(std::max(width, 0));
    // A negative height, the format's mark for rows stored top first, gives no rows.
    const std::uint32_t rows = static_cast<std::uint32_t>(std::max(height, 0));
    // File rows are padded to four bytes and the buffer keeps that padding: 30 columns take a
    // stride of 32.
    stride = (columns + 3) & ~3u;
    // Three spare bytes are allocated per row but the rows stay packed at `stride`: 30 x 10 texels
    // allocate 350 bytes and fill 320. The 64-bit product lets the check below see sizes that a
    // word cannot hold.
    const std::uint64_t buffer_size = (std::uint64_t{stride} + 3) * rows;
    if (buffer_size > 0xFFFFFFFFu) {
      throw ServiceFault("D3DTex_LoadIndexedBitmap: a bitmap of " + std::to_string(columns) + " x " +
                         std::to_string(rows) + " texels is too large");
    }
    const std::uint32_t buffer = allocate(static_cast<std::uint32_t>(buffer_size));
    const std::uint64_t first_row = std::uint64_t{bitmap} + field(kBmpRowsOffset, 4);
    if (rows != 0 && stride != 0) {
      // Rows that lie past the bitmap's end stay zero.
      std::byte* texels = bridge.memory.resolve(buffer, std::uint64_t{stride} * rows, true);
      for (std::uint32_t i = 0; i < rows; ++i) {
        std::byte* row = texels + std::size_t{rows - 1 - i} * stride;
        // Clearing first gives the padding columns and any missing texels a defined value.
        std::memset(row, 0, stride);
        const std::uint64_t from = first_row + std::uint64_t{i} * stride;
        // Skips rather than stops, because the remaining rows still have to be cleared.
        if (from >= bitmap_end) continue;
        // The last row present may be partial: with 30 columns and 12 bytes left, 12 are copied.
        const auto inside = static_cast<std::uint32_t>(std::min<std::uint64_t>(columns, bitmap_end - from));
        std::memcpy(row, bridge.memory.resolve(static_cast<std::uint32_t>(from), inside, false), inside);
      }
    }
    set_word(record + kRecPixels, buffer);
    // Marks the buffer as the record's own, so that a later load into the same record releases it.
    set_flags(record, kOwnsPixels);
  }

  if (!caller_record) set_word(record + kRecSaved, 0);
  // An ordinary bitmap records its padded width, 32 for 30 columns. Replacement and true-colour
  // files already stored their unpadded size above.
  if ((word(record + kRecFlags) & (kReplacementFile | kTrueColour)) == 0) {
    set_half(record + kRecWidth, static_cast<std::int32_t>(stride));
    set_half(record + kRecHeight, height);
  }
  set_word(record + kRecPalette, palette);
  set_flags(record, kOpaque);
  // `bitmap` points into this copy when a replacement was read, so it may go only after colours
  // and rows have been copied out.
  if (file_copy != 0) release(file_copy);
  upload_texture(record, word(palette + kPalKey), keep, 0);

  // The new colours are copied into the old palette's tables, so holders of the old palette's
  // address see them without being told. The new palette record served only for the upload and is
  // then freed.
  if (caller_record && old_palette != 0 && !true_colour) {
    const std::uint32_t old_count = word(old_palette + kPalCount);
    const std::uint32_t new_count = word(palette + kPalCount);
    if (old_count == new_count) {
      bridge.memory.copy(word(old_palette + kPalTexture), word(palette + kPalTexture), std::uint64_t{new_count} * 2);
      bridge.memory.copy(word(old_palette + kPalConsole), word(palette + kPalConsole), std::uint64_t{new_count} * 2);
    } else {
      // With different counts the old palette keeps its old colours, and only the log tells of it.
      call(kPrintfLog, {kCountMismatchLine, name, old_count, new_count});
    }
    set_word(record + kRecPalette, old_palette);
    call(kFreePalette, {palette, 1});
  }
  return record;
}

// Maps every 16-bit texel value back to a palette index, then scans the texture and counts the
// distinct indexes it meets.
std::uint32_t TextureKit::count_used_palette_entries(std::uint32_t record) {
  const std::uint32_t palette = word(record + kRecPalette);
  const std::uint32_t lookup = allocate(0x10000);
  // Texel values that no palette colour has count as entry 0.
  std::vector<std::uint8_t> table(0x10000, 0);
  // An index must fit a byte of the table and one of the 256 `used` slots.
  const std::uint32_t count = std::min(word(palette + kPalCount), kPaletteColours);
  const std::uint32_t colours = word(palette + kPalTexture);
  for (std::uint32_t i = 0; i < count; ++i) {
    // When entries share a texel value the later one wins: if 3 and 7 are equal, only 7 can be
    // counted.
    table[guest::read_scalar<std::uint16_t>(bridge.memory, colours + 2 * i)] = static_cast<std::uint8_t>(i);
  }
  bridge.memory.write(lookup, table);

  const bool copy = software_renderer();
  std::uint32_t width = 0, height = 0, pitch = 0, pixels = 0;
  const std::uint32_t surface = word(record + kRecSurface);
  // The software renderer reads the record's own buffer, packed at two bytes per texel; otherwise
  // the surface is locked and brings its own size and pitch.
  if (copy) {
    width = static_cast<std::uint32_t>(std::max<std::int32_t>(half(record + kRecSurfaceWidth), 0));
    height = static_cast<std::uint32_t>(std::max<std::int32_t>(half(record + kRecSurfaceHeight), 0));
    pitch = width * 2;
    pixels = word(record + kRecPixels);
  } else {
    const Locked locked = lock(surface, kLockRead, 2804);
    width = locked.width;
    height = locked.height;
    pitch = locked.pitch;
    pixels = locked.pixels;
  }
  std::array<bool, kPaletteColours> used{};
  if (width != 0 && height != 0) {
    for (std::uint32_t y = 0; y < height; ++y) {
      const std::vector<std::uint8_t> row = bridge.memory.bytes(pixels + y * pitch, std::uint64_t{width} * 2);
      for (std::uint32_t x = 0; x < width; ++x) used[table[row[2 * x] | (row[2 * x + 1] << 8)]] = true;
    }
  }
  // Pairs with the lock above, so it must also run when the surface turned out empty.
  if (!copy) surface_or_fail("ddraw_surface_unlock", {surface, 0}, 2839);
  release(lookup);
  return static_cast<std::uint32_t>(std::count(used.begin(), used.end(), true));
}

}  // namespace plankrun::runtime::texturekit
