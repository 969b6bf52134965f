// Opening images and uploading texture records: the staging surface filled
// from a 24-bit bitmap file or from palette indices, the texture surface
// sized by the device limits, and the blit between them.

#include <algorithm>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/texturekit/texel_colour.h"
#include "runtime/texturekit/texture_kit.h"
#include "runtime/texturekit/texture_layout.h"

namespace plankrun::runtime::texturekit {

namespace {

// Retail texts and data of the game image.
constexpr std::uint32_t kImagesAllowed = 0x549F24;  // byte
constexpr std::uint32_t kImageMode = 0x6A6964;
constexpr std::uint32_t kDefaultFolder = 0x55FE10;
constexpr std::uint32_t kFolderFormat = 0x549FE4;
constexpr std::uint32_t kPlainFormat = 0x549FD8;
constexpr std::uint32_t kNameFormat = 0x549FC8;
constexpr std::uint32_t kNameArgument = 0x549FD0;
constexpr std::uint32_t kFormatArgument = 0x549FF4;
constexpr std::uint32_t kTooLargeLine = 0x549FFC;
constexpr std::uint32_t kNoPaletteLine = 0x54A044;
// Bounds both the folder comparison and the search for a backslash in a name.
constexpr std::uint32_t kTextLimit = 256;
// As a signed number this is -1, in line with the negative handles that mean a failed open.
constexpr std::uint32_t kNoFile = 0xFFFFFFFF;

constexpr const char* kDumpMessage =
    "D3DTex_UploadTexture: the texture dump switch (0x006a0544) is set; the debug dump is not part of a "
    "standalone program";

}  // namespace

// Builds a path in the kImageName scratch text and opens it. A non-zero number takes precedence
// over the name, and with neither the answer is kNoFile.
std::uint32_t TextureKit::open_image(std::uint32_t number, std::uint32_t name) {
  const auto open = [this] { return call(kFileOpen, {kImageName, 0}); };
  if (number != 0) {
    // Numbered images open if the byte is set or the mode is 1; either is enough.
    if (guest::read_scalar<std::uint8_t>(bridge.memory, kImagesAllowed) == 0 && word(kImageMode) != 1) return kNoFile;
    const std::vector<std::uint8_t> folder = bridge.memory.bytes(kImageFolder, kTextLimit);
    const std::vector<std::uint8_t> fallback = bridge.memory.bytes(kDefaultFolder, kTextLimit);
    // A folder that differs from the default is tried first, and a failed open there falls through
    // to the plain path. All 256 bytes are compared, including those after the text's end.
    if (folder != fallback) {
      call(kCrtSprintf, {kImageName, kFolderFormat, kFormatArgument, kImageFolder, number});
      const std::uint32_t handle = open();
      if (static_cast<std::int32_t>(handle) >= 0) return handle;
    }
    call(kCrtSprintf, {kImageName, kPlainFormat, kFormatArgument, number});
    return open();
  }
  if (name == 0) return kNoFile;
  const std::string text = bridge.memory.cstring(name, kTextLimit);
  const std::size_t slash = text.find('\\');
  // Drops everything up to the first backslash: "a\b\c" becomes "b\c". A name without one is used
  // whole.
  const std::uint32_t rest = slash == std::string::npos ? name : name + static_cast<std::uint32_t>(slash) + 1;
  call(kCrtSprintf, {kImageName, kNameFormat, kNameArgument, rest});
  return open();
}

// Picks a palette, fills a staging surface of the picture's size, creates the texture surface if
// the record has none, blits one to the other and releases the staging surface. The software
// renderer then gets its texel copy. `keep` says whether the surface survives that copy, and a
// non-zero `blit_rect` asks for an unstretched blit.
std::uint32_t TextureKit::upload_texture(std::uint32_t record, std::uint32_t key, std::uint32_t keep,
                                         std::uint32_t blit_rect) {
  // The palette cache record of the key.
  if (word(record + kRecPalette) == 0) {
    std::uint32_t palette = word(kPaletteHead);
    while (palette != 0 && word(palette + kPalKey) != key) palette = word(palette + kPalNext);
    if (palette == 0) {
      // A key missing from the cache is logged and the upload goes on with the first cached
      // palette.
      call(kPrintfLog, {kNoPaletteLine, key});
      set_word(record + kRecPalette, word(kPaletteHead));
    } else {
      set_word(record + kRecPalette, palette);
      const std::uint32_t console = word(palette + kPalConsole);
      // The first console colour being 0 marks the record. This is checked only when the key was
      // found here, not for a record that arrived with its palette.
      if (console != 0 && guest::read_scalar<std::uint16_t>(bridge.memory, console) == 0) {
        set_flags(record, kColourZeroClear);
      }
    }
  }

  const std::int32_t width = half(record + kRecWidth);
  const std::int32_t height = half(record + kRecHeight);
  make_surface_desc(kStagingDesc, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                    kStagingCaps, 0);
  surface_or_fail("ddraw_create_surface", {kStagingDesc, kStagingId}, 1577);
  // Copied out because kStagingId is a shared scratch word.
  const std::uint32_t staging = word(kStagingId);
  if ((word(record + kRecFlags) & kTrueColour) != 0) {
    upload_rgb_pixels(staging, record);
  } else {
    upload_indexed_pixels(staging, record, word(record + kRecPalette));
  }
  if (word(kDumpSwitch) != 0) throw ServiceFault(kDumpMessage);

  // These stay at the picture's size when the record already has a surface.
  std::uint32_t w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
  if (word(record + kRecSurface) == 0) {
    // A 100 by 60 picture becomes 128 by 64 here, and 128 by 128 if square textures are asked for
    // too.
    if (word(kPowerOfTwo) != 0) {
      w = next_power_of_two(w);
      h = next_power_of_two(h);
    }
    if (word(kSquare) != 0) w = h = std::max(w, h);
    // One side over its limit undoes the rounding of both. With a largest width of 400, a 300-wide
    // picture rounded to 512 goes back to 300.
    if (w > word(kLargestWidth) || h > word(kLargestHeight)) {
      call(kPrintfLog, {kTooLargeLine});
      w = static_cast<std::uint32_t>(width);
      h = static_cast<std::uint32_t>(height);
    }
    w = std::max(w, word(kSmallestWidth));
    h = std::max(h, word(kSmallestHeight));
    set_half(record + kRecSurfaceWidth, static_cast<std::int32_t>(w));
    set_half(record + kRecSurfaceHeight, static_cast<std::int32_t>(h));
    make_surface_desc(kTextureDesc, w, h, kTextureCaps, kTextureCaps2);
    // The service writes the new surface id directly into the record.
    surface_or_fail("ddraw_create_surface", {kTextureDesc, record + kRecSurface}, 1668);
  }

  const std::uint32_t surface = word(record + kRecSurface);
  // Decides which size pair receives the surface size below, and whether the pairs are exchanged
  // at the end.
  const bool swapped = (word(record + kRecFlags) & (kReplacementFile | kTrueColour)) != 0;
  if (blit_rect != 0) {
    set_word(kBlitRect, 0);
    set_word(kBlitRect + 4, 0);
    // The target rectangle has the picture's own size at the top left corner, so texels are copied
    // one to one and the rest of a larger surface is not covered.
    set_word(kBlitRect + 8, static_cast<std::uint32_t>(width));
    set_word(kBlitRect + 12, static_cast<std::uint32_t>(height));
    surface_or_fail("ddraw_surface_blt", {surface, kBlitRect, staging, 0}, 1682);
    // For a 100 by 60 picture on a 128 by 64 surface, a swapped record gets 128 by 64 in the
    // second pair. The exchange below then moves it to the first pair and 100 by 60 to the second.
    const std::uint32_t size_field = swapped ? kRecSecondWidth : kRecWidth;
    set_half(record + size_field, static_cast<std::int32_t>(w));
    set_half(record + size_field + 2, static_cast<std::int32_t>(h));
  } else {
    // Without a rectangle the blit covers the whole surface, stretching the picture to fit.
    surface_or_fail("ddraw_surface_blt", {surface, 0, staging, 0}, 1699);
  }
  surface_or_fail("ddraw_surface_release", {staging}, 1703);
  // Has to follow the blit, since it reads the finished texels back from the texture surface.
  if (software_renderer()) ensure_source_pixels(record, keep);
  if (swapped) {
    const std::int16_t first_width = half(record + kRecWidth), first_height = half(record + kRecHeight);
    set_half(record + kRecWidth, half(record + kRecSecondWidth));
    set_half(record + kRecHeight, half(record + kRecSecondHeight));
    set_half(record + kRecSecondWidth, first_width);
    set_half(record + kRecSecondHeight, first_height);
  }
  return 0;
}

// Fills the staging surface from a 24-bit bitmap file, converting each pixel to the surface's own
// channel layout. The file is closed and the surface unlocked on both the drawing path and the
// path that draws nothing.
void TextureKit::upload_rgb_pixels(std::uint32_t staging, std::uint32_t record) {
  for (std::uint32_t i = 0; i < 32; i += 4) set_word(kFormatBlock + i, 0);
  set_word(kFormatBlock, 32);
  surface_or_fail("ddraw_surface_pixel_format", {staging, kFormatBlock}, 1031);
  ColourLayout layout;
  // Alpha is left at 0 bits because colour_texel is called without it and sets 0x8000 itself. A
  // red mask of 0x7C00 gives 5 bits and shift 10.
  for (int c = 0; c < 3; ++c) {
    const std::uint32_t mask = word(kFormatBlock + 16 + 4 * static_cast<std::uint32_t>(c));
    layout.bits[c] = call(kBitCount, {mask});
    layout.shift[c] = call(kLowestBit, {mask});
  }
  const std::uint32_t flags = word(record + kRecFlags);
  // A record named by text keeps the text's address in kRecPixels; otherwise kRecSaved holds the
  // image number.
  const std::uint32_t handle = (flags & kNamedByText) != 0 ? open_image(0, word(record + kRecPixels))
                                                           : open_image(word(record + kRecSaved), 0);
  const Locked out = lock(staging, kLockWrite, 1064);
  // Without a file nothing is read: the staging texels stay 0.
  if (handle != kNoFile) {
    call(kFileRead, {handle, kFileHeader, kFileHeaderBytes});
    call(kFileRead, {handle, kInfoHeader, kInfoHeaderBytes});
    // In the bitmap info header, width is at offset 4 and height at 8. Pixel rows are read
    // straight after the two headers.
    const std::uint32_t width = word(kInfoHeader + 4);
    const auto height = static_cast<std::int32_t>(word(kInfoHeader + 8));
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, stored as 16.
    // The sum is done in 64 bits so that a huge width from the file cannot wrap.
    const std::uint64_t row_bytes = (std::uint64_t{width} * 3 + 3) & ~std::uint64_t{3};
    // A height of 0 or less, which includes top-down bitmaps, draws nothing and goes to the unlock
    // at the end.
    if (height >= 1 && row_bytes <= 0xFFFFFFFFu) {
      const std::uint32_t row = allocate(static_cast<std::uint32_t>(row_bytes));
      // Rows and columns stay inside both the file's picture and the locked surface.
      const std::uint32_t columns = std::min(width, out.width);
      // With 5-bit channels, 128 becomes 16 in each, which makes 0xC210 in a 1555 layout.
      const std::uint16_t grey = colour_texel(layout, 128, 128, 128, false);
      // A file that ends before its picture does ends the rows with it.
      bool file_ended = false;
      for (std::int32_t i = 0; i < height && !file_ended; ++i) {
        const std::uint32_t got = call(kFileRead, {handle, row, static_cast<std::uint32_t>(row_bytes)});
        // A failed read answered as a negative number would look large when unsigned, so the sign
        // is tested separately. The short row is still drawn before the loop ends.
        file_ended = got < row_bytes || static_cast<std::int32_t>(got) < 0;
        // Bitmaps store the bottom row first: with a height of 4, the first row read goes to y 3.
        const std::uint32_t y = static_cast<std::uint32_t>(height - 1 - i);
        // The test comes after the read, so skipped rows still move the file on to the next one.
        if (width == 0 || y >= out.height) continue;
        const std::vector<std::uint8_t> bgr = bridge.memory.bytes(row, std::uint64_t{columns} * 3);
        std::vector<std::uint8_t> texels(std::size_t{columns} * 2);
        for (std::uint32_t x = 0; x < columns; ++x) {
          std::uint16_t texel = grey;
          if ((flags & kGrey) == 0) {
            const std::uint8_t b = bgr[3 * x], g = bgr[3 * x + 1], r = bgr[3 * x + 2];
            if (is_key_colour(b, g, r)) {
              // 0 is free to mean see-through because ordinary texels carry 0x8000; black is
              // stored as 0x8000.
              texel = 0;
              set_flags(record, 0, kOpaque);
            } else {
              texel = colour_texel(layout, r, g, b, false);
            }
          }
          texels[2 * x] = static_cast<std::uint8_t>(texel);
          texels[2 * x + 1] = static_cast<std::uint8_t>(texel >> 8);
        }
        bridge.memory.write(out.pixels + y * out.pitch, texels);
      }
      surface_or_fail("ddraw_surface_unlock", {staging, 0}, 1113);
      release(row);
      call(kFileClose, {handle});
      return;
    }
  }
  // Reached without a file, or with a picture whose size was refused.
  surface_or_fail("ddraw_surface_unlock", {staging, 0}, 1113);
  if (handle != kNoFile) call(kFileClose, {handle});
}

// Looks palette indices up in the 16-bit texture colours and writes them to the staging surface.
// With a palette count other than 16 or 256, only the kOpaque flag changes.
void TextureKit::upload_indexed_pixels(std::uint32_t staging, std::uint32_t record, std::uint32_t palette) {
  const std::int32_t w = half(record + kRecWidth);
  const std::int32_t h = half(record + kRecHeight);
  const Locked out = lock(staging, kLockWrite, 1144);
  // Assumed opaque until put_row meets a colour of 0.
  set_flags(record, kOpaque);
  const std::uint32_t count = word(palette + kPalCount);
  const std::uint32_t table = word(palette + kPalTexture);
  std::uint32_t source = word(record + kRecPixels);
  const auto colour = [&](std::uint32_t index) {
    return guest::read_scalar<std::uint16_t>(bridge.memory, table + index * 2);
  };
  // Texels beyond the locked surface are not written.
  const auto put_row = [&](std::int32_t y, const std::vector<std::uint16_t>& texels) {
    if (static_cast<std::uint32_t>(y) >= out.height) return;
    const std::size_t n = std::min<std::size_t>(texels.size(), out.width);
    std::vector<std::uint8_t> bytes(n * 2);
    for (std::size_t x = 0; x < n; ++x) {
      // Only texels that land on the surface count; a clear one cut off at the right edge leaves
      // the flag set.
      if (texels[x] == 0) set_flags(record, 0, kOpaque);
      bytes[2 * x] = static_cast<std::uint8_t>(texels[x]);
      bytes[2 * x + 1] = static_cast<std::uint8_t>(texels[x] >> 8);
    }
    bridge.memory.write(out.pixels + static_cast<std::uint32_t>(y) * out.pitch, bytes);
  };
  if (count == 256 && h > 0 && w > 0) {
    // Source rows are padded to an even length: a width of 5 takes 6 bytes.
    const std::uint32_t row_bytes = (static_cast<std::uint32_t>(w) + 1) & ~1u;
    for (std::int32_t y = 0; y < h; ++y, source += row_bytes) {
      const std::vector<std::uint8_t> indices = bridge.memory.bytes(source, static_cast<std::uint32_t>(w));
      std::vector<std::uint16_t> texels;
      for (std::uint8_t index : indices) texels.push_back(colour(index));
      put_row(y, texels);
    }
  } else if (count == 16 && h > 0) {
    // Two pixels share a byte, and rows are again padded to an even length: a width of 5 needs 3
    // bytes and takes 4. A width of 0 gives 0 bytes and is skipped.
    const std::uint32_t row_bytes = ((static_cast<std::uint32_t>(w) + 3) >> 1) & ~1u;
    if (row_bytes >= 2) {
      for (std::int32_t y = 0; y < h; ++y, source += row_bytes) {
        const std::vector<std::uint8_t> indices = bridge.memory.bytes(source, row_bytes);
        std::vector<std::uint16_t> texels;
        for (std::uint8_t pair : indices) {
          if (texels.size() == static_cast<std::size_t>(w)) break;
          // The low half of the byte is the left pixel. With an odd width the last high half is
          // dropped.
          texels.push_back(colour(pair & 0xF));
          if (texels.size() < static_cast<std::size_t>(w)) texels.push_back(colour(pair >> 4));
        }
        put_row(y, texels);
      }
    }
  }
  surface_or_fail("ddraw_surface_unlock", {staging, 0}, 1234);
}

}  // namespace plankrun::runtime::texturekit
