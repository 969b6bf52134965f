// The 16-bit pixel copy of a texture, turning a texture grey, and destroying
// a record.

#include <algorithm>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/texturekit/texture_kit.h"
#include "runtime/texturekit/texture_layout.h"

namespace plankrun::runtime::texturekit {

// Maintains the software renderer's 16-bit texel copy, greys texels in place and takes records
// apart. ensure_source_pixels puts the copy in kRecPixels, which gray_texture then edits directly
// when the software renderer is on; otherwise it edits the locked surface. Ownership is tracked by
// kOwnsPixels and kPixelsSaved, and destroy_record relies on them to free each block once. A
// surface given up here has its field set to 0, so that it is not released again.
std::uint32_t TextureKit::ensure_source_pixels(std::uint32_t record, std::uint32_t keep) {
  if ((word(record + kRecFlags) & kOwnsPixels) != 0) {
    // The software renderer keeps the owned source pixels, because kRecPixels is about to point at
    // the texel copy. Otherwise they are freed here.
    if (software_renderer()) {
      // A block saved by an earlier run has to be freed before its address is overwritten.
      if ((word(record + kRecFlags) & kPixelsSaved) != 0) release(word(record + kRecSaved));
      set_word(record + kRecSaved, word(record + kRecPixels));
      set_flags(record, kPixelsSaved);
    } else {
      release(word(record + kRecPixels));
    }
  }
  const std::int32_t width = half(record + kRecSurfaceWidth);
  const std::int32_t height = half(record + kRecSurfaceHeight);
  // Two bytes a texel: 64 by 32 asks for 4096 bytes.
  const std::uint32_t copy = allocate(static_cast<std::uint32_t>(std::int64_t{width} * height * 2));
  set_word(record + kRecPixels, copy);
  const std::uint32_t surface = word(record + kRecSurface);
  const Locked in = lock(surface, kLockRead, 1278);
  // Rows stay inside both the locked surface and the copy.
  const std::uint32_t rows = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::max(height, 0)), in.height);
  const std::uint32_t row_bytes =
      std::min<std::uint32_t>(static_cast<std::uint32_t>(std::max(width, 0)), in.width) * 2;
  for (std::uint32_t y = 0; y < rows; ++y) {
    // Rows are packed without the surface's padding: with a locked width of 64 they lie 128 bytes
    // apart in the copy, even if the pitch is 256.
    bridge.memory.copy(copy + y * in.width * 2, in.pixels + y * in.pitch, row_bytes);
  }
  surface_or_fail("ddraw_surface_unlock", {surface, 0}, 1293);
  if (keep == 0) {
    if (const std::uint32_t result = release_surface(surface); result != 0) fail(result, 1298, kTexFile);
    // A 0 here makes the next upload create a new surface.
    set_word(record + kRecSurface, 0);
  }
  return 0;
}

std::uint32_t TextureKit::gray_texture(std::uint32_t record) {
  // These 1555 masks serve the software copy as they are. For a real surface they are replaced by
  // the masks of its own pixel format.
  std::uint32_t mask[4] = {0x7C00, 0x3E0, 0x1F, 0x8000};  // red, green, blue, alpha
  std::uint32_t shift[4] = {10, 5, 0, 15};
  std::uint32_t width = 0, height = 0, pitch = 0, pixels = 0;
  const bool copy = software_renderer();
  const std::uint32_t surface = word(record + kRecSurface);
  if (copy) {
    width = static_cast<std::uint32_t>(std::max<std::int32_t>(half(record + kRecSurfaceWidth), 0));
    height = static_cast<std::uint32_t>(std::max<std::int32_t>(half(record + kRecSurfaceHeight), 0));
    pitch = width * 2;
    pixels = word(record + kRecPixels);
  } else {
    for (std::uint32_t i = 0; i < 32; i += 4) set_word(kFormatBlock + i, 0);
    set_word(kFormatBlock, 32);
    surface_or_fail("ddraw_surface_pixel_format", {surface, kFormatBlock}, 2666);
    // The word at 12 is the bit count. Formats below 16 bits are left as they are, before anything
    // is locked.
    if (word(kFormatBlock + 12) < 16) return 0;
    for (std::uint32_t c = 0; c < 4; ++c) {
      mask[c] = word(kFormatBlock + 16 + 4 * c);
      shift[c] = call(kLowestBit, {mask[c]}) & 31;
    }
    const Locked locked = lock(surface, kLockWrite, 2698);
    width = locked.width;
    height = locked.height;
    pitch = locked.pitch;
    pixels = locked.pixels;
  }
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint32_t row = pixels + y * pitch;
    std::vector<std::uint8_t> bytes = bridge.memory.bytes(row, std::uint64_t{width} * 2);
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t texel = bytes[2 * x] | (std::uint32_t{bytes[2 * x + 1]} << 8);
      const std::uint32_t sum =
          ((texel & mask[2]) >> shift[2]) + ((texel & mask[1]) >> shift[1]) + ((texel & mask[0]) >> shift[0]);
      // The channels weigh the same and the result is darkened. White in 5-bit channels sums to
      // 93, and 93 * 550 / 3000 gives 17 out of 31.
      const std::uint32_t g = sum * 550 / 3000;
      // Alpha is carried over unchanged, and the masks keep each shifted grey inside its own
      // channel.
      const std::uint32_t grey = (texel & mask[3]) | ((g << shift[0]) & mask[0]) | ((g << shift[1]) & mask[1]) |
                                 ((g << shift[2]) & mask[2]);
      bytes[2 * x] = static_cast<std::uint8_t>(grey);
      bytes[2 * x + 1] = static_cast<std::uint8_t>(grey >> 8);
    }
    bridge.memory.write(row, bytes);
  }
  if (!copy) surface_or_fail("ddraw_surface_unlock", {surface, 0}, 2759);
  return 0;
}

// Fields are read before the record itself is freed at the end. The return value is the list head
// after unlinking, 0 once the list is empty.
std::uint32_t TextureKit::destroy_record(std::uint32_t record) {
  if (const std::uint32_t surface = word(record + kRecSurface); surface != 0) {
    if (const std::uint32_t result = release_surface(surface); result != 0) fail(result, 1838, kTexFile);
  }
  if (guest::read_scalar<std::uint8_t>(bridge.memory, kMaterialSwitch) == 0) {
    call(kAttachToMaterial, {word(record + kRecMaterial), 0});
  }
  const std::uint32_t next = word(record + kRecNext);
  const std::uint32_t previous = word(record + kRecPrevious);
  // Both list ends are checked: removing the only record finds next and previous 0, and so sets
  // head and tail to 0.
  if (word(kListHead) == record) set_word(kListHead, next);
  if (previous != 0) set_word(previous + kRecNext, next);
  if (next != 0) set_word(next + kRecPrevious, previous);
  if (word(kListTail) == record) set_word(kListTail, previous);
  set_word(kRecordCount, word(kRecordCount) - 1);

  const std::uint32_t flags = word(record + kRecFlags);
  const bool copy = software_renderer();
  // Under the software renderer kRecPixels is freed whether owned or not. The !copy test below
  // stops an owned but unsaved block from being freed a second time.
  if (copy) release(word(record + kRecPixels));
  if ((flags & kOwnsPixels) != 0) {
    if ((flags & kPixelsSaved) != 0) {
      release(word(record + kRecSaved));
    } else if (!copy) {
      release(word(record + kRecPixels));
    }
  }
  if ((guest::read_scalar<std::uint8_t>(bridge.memory, record + kRecFlags) & kOwnsPalette) != 0) {
    call(kFreePalette, {word(record + kRecPalette), 1});
  }
  release(record);
  return word(kListHead);
}

}  // namespace plankrun::runtime::texturekit
