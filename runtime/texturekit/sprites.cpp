// Sprites: a bitmap loaded as a texture and cut into tiles that fit the
// device's texture limit, each tile a texture record with its own surface,
// scene material and picture rectangle.

#include <algorithm>

#include "runtime/bridge/faults.h"
#include "runtime/texturekit/texture_kit.h"
#include "runtime/texturekit/texture_layout.h"

namespace plankrun::runtime::texturekit {

namespace {

// Sprite record.
constexpr std::uint32_t kSpriteRecord = 0;
constexpr std::uint32_t kSpriteTiles = 4;
// The rectangles run parallel to the tiles and the materials: entry k of each belongs to the same
// tile.
constexpr std::uint32_t kSpriteRects = 8;
constexpr std::uint32_t kSpriteCount = 12;
constexpr std::uint32_t kSpriteMaterials = 16;
constexpr std::uint32_t kSpriteDepth = 20;
constexpr std::uint32_t kSpritePicture = 24;

constexpr std::uint32_t kFullScreenDepth = 0x3C23D70A;  // 0.01f
constexpr std::uint32_t kPanelDepth = 0x3F666666;       // 0.9f
constexpr std::uint32_t kMaterialBytes = 44;
// Four words: left, top, right and bottom, the last two exclusive.
constexpr std::uint32_t kRectBytes = 16;
constexpr std::int32_t kWideTile = 512;

}  // namespace

// Loads the bitmap into a temporary record, turns that into tiles, and attaches one material to
// each tile. The caller gives up `bitmap`, which is deleted on the way.
std::uint32_t TextureKit::sprite_create(std::uint32_t sprite, std::uint32_t bitmap, std::uint32_t name,
                                        std::uint32_t flag) {
  set_word(sprite + kSpritePicture, 0);
  // Only the low byte counts, so a flag of 0x100 means a panel sprite.
  if ((flag & 0xFF) != 0) {
    set_word(kFullScreenSprite, sprite);
    set_word(sprite + kSpriteDepth, kFullScreenDepth);
  } else {
    set_word(sprite + kSpriteDepth, kPanelDepth);
  }
  const std::uint32_t fresh = allocate(kRecordBytes);
  const std::vector<std::uint8_t> zeros(kRecordBytes, 0);
  // The loader inspects the flags, palette and surface of a record it is given, so they must read
  // as empty here.
  bridge.memory.write(fresh, zeros);
  set_word(sprite + kSpriteRecord, fresh);
  const std::uint32_t loaded = load_indexed_bitmap(bitmap, fresh, 1, name);
  set_word(sprite + kSpriteRecord, loaded);

  // The software renderer goes on using the pixel buffer and drops the saved one. Otherwise the
  // surface holds the picture and the buffer can go, except for true colour, whose pixel field is
  // the address of the name.
  if (software_renderer()) {
    release(word(loaded + kRecSaved));
  } else if ((word(loaded + kRecFlags) & kTrueColour) == 0) {
    release(word(loaded + kRecPixels));
  }
  call(kFreePalette, {word(loaded + kRecPalette), 1});
  call(kMemDelete, {bitmap});

  std::uint32_t count = 0;
  // A full-screen sprite in software becomes one tile plus a screen-sized 16-bit picture, whatever
  // the texture limit is.
  if (software_renderer() && word(kFullScreenSprite) == sprite) {
    count = 1;
    set_word(sprite + kSpriteCount, 1);
    const std::uint32_t tile = allocate(kRecordBytes);
    bridge.memory.copy(tile, loaded, kRecordBytes);
    set_word(sprite + kSpriteTiles, tile);
    const std::uint32_t rect = allocate(kRectBytes);
    set_word(rect, 0);
    set_word(rect + 4, 0);
    set_word(rect + 8, static_cast<std::uint32_t>(half(loaded + kRecWidth)));
    set_word(rect + 12, static_cast<std::uint32_t>(half(loaded + kRecHeight)));
    set_word(sprite + kSpriteRects, rect);
    // The tile is a byte copy and has taken over the surface and pixel buffer, so only the
    // record's own block is released.
    release(loaded);

    const std::uint32_t w = word(kScreenWidth), h = word(kScreenHeight);
    make_surface_desc(kStagingDesc, w, h, kStagingCaps, 0);
    surface_or_fail("ddraw_create_surface", {kStagingDesc, kStagingId}, 287, kSpriteFile);
    const std::uint32_t staging = word(kStagingId);
    // A rectangle address of 0 selects the whole surface, on both sides.
    surface_or_fail("ddraw_surface_blt", {staging, 0, word(tile + kRecSurface), 0}, 290, kSpriteFile);
    if (const std::uint32_t result = release_surface(word(tile + kRecSurface)); result != 0) {
      fail(result, 297, kSpriteFile);
    }
    // Cleared so that sprite_destroy does not release the surface again.
    set_word(tile + kRecSurface, 0);

    // Two bytes per pixel, so 640 x 480 takes 614400; the product is formed in 64 bits so that the
    // check can see an overflow.
    const std::uint64_t picture_size = std::uint64_t{w} * 2 * h;
    if (picture_size > 0xFFFFFFFFu) throw ServiceFault("D3DSprite_Create: the screen size is too large");
    const std::uint32_t picture = allocate(static_cast<std::uint32_t>(picture_size));
    set_word(sprite + kSpritePicture, picture);
    const Locked in = lock(staging, kLockRead, 310, kSpriteFile);
    // The locked surface may differ from the screen size, so only the part common to both is
    // copied.
    const std::uint32_t rows = std::min(h, in.height), columns = std::min(w, in.width);
    for (std::uint32_t y = 0; y < rows; ++y) {
      std::vector<std::uint8_t> row = bridge.memory.bytes(in.pixels + y * in.pitch, std::uint64_t{columns} * 2);
      for (std::uint32_t x = 0; x < columns; ++x) {
        const std::uint32_t p = row[2 * x] | (std::uint32_t{row[2 * x + 1]} << 8);
        // Red and green move up one bit, green's new low bit is 0 and blue stays. The old top bit
        // lands in bit 16 and is lost in the byte casts: 0xFFFF becomes 0xFFDF.
        const std::uint32_t q = (p >> 5) << 6 | (p & 0x1F);  // 1-5-5-5 to 5-6-5
        row[2 * x] = static_cast<std::uint8_t>(q);
        row[2 * x + 1] = static_cast<std::uint8_t>(q >> 8);
      }
      // The picture is packed at w * 2 bytes per row, whereas the source rows are `in.pitch`
      // apart.
      bridge.memory.write(picture + y * w * 2, row);
    }
    surface_or_fail("ddraw_surface_unlock", {staging, 0}, 342, kSpriteFile);
    if (const std::uint32_t result = release_surface(staging); result != 0) fail(result, 345, kSpriteFile);
  } else {
    // Passes the addresses of the sprite's two fields, which build_tiles fills itself.
    count = build_tiles(loaded, sprite + kSpriteTiles, sprite + kSpriteRects);
    set_word(sprite + kSpriteCount, count);
  }

  const std::uint64_t materials_size = std::uint64_t{count} * kMaterialBytes;
  const std::uint32_t materials = allocate(static_cast<std::uint32_t>(materials_size));
  bridge.memory.write(materials, std::vector<std::uint8_t>(static_cast<std::size_t>(materials_size), 0));
  set_word(sprite + kSpriteMaterials, materials);
  const std::uint32_t tiles = word(sprite + kSpriteTiles);
  for (std::uint32_t k = 0; k < count; ++k) {
    call(kAttachToMaterial, {materials + k * kMaterialBytes, tiles + k * kRecordBytes});
  }
  return sprite;
}

// Makes the tile and rectangle arrays for a loaded record, stores their addresses through the two
// out parameters and returns the tile count. A surface within the device limit becomes a single
// tile; a larger one is copied to a staging surface and cut from there.
std::uint32_t TextureKit::build_tiles(std::uint32_t record, std::uint32_t tiles_out, std::uint32_t rects_out) {
  bridge.memory.write(kStagingDesc, std::vector<std::uint8_t>(kDescBytes, 0));
  set_word(kStagingDesc, kDescBytes);
  surface_or_fail("ddraw_surface_desc", {word(record + kRecSurface), kStagingDesc}, 1331, kSpriteFile);
  // The limit is compared with the surface's real size, which can differ from the size in the
  // record.
  const std::uint32_t W = word(kStagingDesc + kDescWidth), H = word(kStagingDesc + kDescHeight);
  const std::uint32_t largest_w = word(kLargestWidth), largest_h = word(kLargestHeight);

  if (W <= largest_w && H <= largest_h) {
    const std::uint32_t tile = allocate(kRecordBytes);
    bridge.memory.copy(tile, record, kRecordBytes);
    const std::uint32_t rect = allocate(kRectBytes);
    set_word(rect, 0);
    set_word(rect + 4, 0);
    set_word(rect + 8, static_cast<std::uint32_t>(half(record + kRecWidth)));
    set_word(rect + 12, static_cast<std::uint32_t>(half(record + kRecHeight)));
    set_word(tiles_out, tile);
    set_word(rects_out, rect);
    release(record);
    // In software the tile draws on its pixel buffer alone, and the zeroed field tells
    // sprite_destroy that no surface is left.
    if (software_renderer()) {
      if (const std::uint32_t result = release_surface(word(tile + kRecSurface)); result != 0) {
        fail(result, 1351, kTexFile);
      }
      set_word(tile + kRecSurface, 0);
    }
    return 1;
  }
  // Both limits are divisors below.
  if (largest_w == 0 || largest_h == 0) {
    throw ServiceFault("pc\\d3dsprite: the device's texture limit is zero; retail divides by it");
  }
  // The full-size buffer is not needed once the picture is cut: each tile gets its own pixels in
  // the loop.
  if (software_renderer()) release(word(record + kRecPixels));

  // The description still holds the size and format read from the record's surface, so changing
  // the caps alone yields a staging surface of the same shape.
  set_word(kStagingDesc + kDescCaps, kStagingCaps);
  set_word(kStagingDesc + kDescCaps2, 0);
  surface_or_fail("ddraw_create_surface", {kStagingDesc, kStagingId}, 1368, kSpriteFile);
  const std::uint32_t staging = word(kStagingId);
  surface_or_fail("ddraw_surface_blt", {staging, 0, word(record + kRecSurface), 0}, 1372, kSpriteFile);
  surface_or_fail("ddraw_surface_release", {word(record + kRecSurface)}, 1376, kSpriteFile);

  // Rounds up so that a remainder gets its own tile: a width of 640 with a limit of 256 gives 895
  // / 256 = 3 columns.
  const std::uint32_t columns = (W + largest_w - 1) / largest_w;
  const std::uint32_t rows = (H + largest_h - 1) / largest_h;
  const std::uint32_t count = columns * rows;
  if (count == 0) {
    set_word(tiles_out, 0);
    set_word(rects_out, 0);
    return 0;
  }
  const std::uint32_t tiles = allocate(count * kRecordBytes);
  const std::uint32_t rects = allocate(count * kRectBytes);
  bridge.memory.write(tiles, std::vector<std::uint8_t>(std::size_t{count} * kRecordBytes, 0));
  bridge.memory.write(rects, std::vector<std::uint8_t>(std::size_t{count} * kRectBytes, 0));
  set_word(tiles_out, tiles);
  set_word(rects_out, rects);

  std::uint32_t k = 0;
  // Tiles are numbered down each column, so k = c * rows + r: with two rows, the top tile of the
  // second column is 2.
  for (std::uint32_t c = 0; c < columns; ++c) {
    // The last column is clipped to the picture: in the 640 example it runs from 512 to 640.
    const std::uint32_t x0 = c * largest_w, x1 = std::min(x0 + largest_w, W);
    for (std::uint32_t r = 0; r < rows; ++r, ++k) {
      const std::uint32_t y0 = r * largest_h, y1 = std::min(y0 + largest_h, H);
      const std::uint32_t tile = tiles + k * kRecordBytes;
      const std::uint32_t rect = rects + k * kRectBytes;
      set_word(tile + kRecFlags, word(record + kRecFlags));
      // Every tile carries the size of the whole picture, not its own; its own part is in the
      // rectangle.
      set_half(tile + kRecWidth, half(record + kRecWidth));
      set_half(tile + kRecHeight, half(record + kRecHeight));
      // The rectangle must be in guest memory before the blt below, which takes its address as the
      // source area.
      set_word(rect, x0);
      set_word(rect + 4, y0);
      set_word(rect + 8, x1);
      set_word(rect + 12, y1);

      std::uint32_t w = x1 - x0, h = y1 - y0;
      // The order matters: 100 x 60 first becomes 128 x 64, then 128 x 128 if squares are
      // required, and the device minimum is applied last.
      if (word(kPowerOfTwo) != 0) {
        w = next_power_of_two(w);
        h = next_power_of_two(h);
      }
      if (word(kSquare) != 0) w = h = std::max(w, h);
      w = std::max(w, word(kSmallestWidth));
      h = std::max(h, word(kSmallestHeight));
      set_half(tile + kRecSurfaceWidth, static_cast<std::int32_t>(w));
      set_half(tile + kRecSurfaceHeight, static_cast<std::int32_t>(h));
      make_surface_desc(kTextureDesc, w, h, kTextureCaps, kTextureCaps2);
      // The new surface's id is written straight into the tile's surface field.
      surface_or_fail("ddraw_create_surface", {kTextureDesc, tile + kRecSurface}, 1479, kSpriteFile);
      surface_or_fail("ddraw_surface_blt", {word(tile + kRecSurface), 0, staging, rect}, 1483, kSpriteFile);
      if (software_renderer()) ensure_source_pixels(tile, 0);
    }
  }
  // Released only after the loop, which copies flags and size from it.
  release(record);
  if (const std::uint32_t result = release_surface(staging); result != 0) fail(result, 1509, kSpriteFile);
  return count;
}

// Undoes sprite_create for one sprite; the sprite block itself is not released here.
std::uint32_t TextureKit::sprite_destroy(std::uint32_t sprite) {
  if (const std::uint32_t picture = word(sprite + kSpritePicture); picture != 0) release(picture);
  const std::uint32_t tiles = word(sprite + kSpriteTiles);
  const std::uint32_t count = word(sprite + kSpriteCount);
  // The picture's width decides whether the full-screen entry is cleared. The count is tested
  // first because without tiles there is no record to read.
  if (count != 0 && half(tiles + kRecWidth) >= kWideTile) set_word(kFullScreenSprite, 0);
  release(word(sprite + kSpriteMaterials));
  release(word(sprite + kSpriteRects));
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t tile = tiles + k * kRecordBytes;
    if (const std::uint32_t surface = word(tile + kRecSurface); surface != 0) {
      if (const std::uint32_t result = release_surface(surface); result != 0) fail(result, 395, kSpriteFile);
    }
    // Without the software renderer the pixel buffer was already released during creation.
    if (software_renderer()) release(word(tile + kRecPixels));
  }
  // Comes last because the loop reads each tile's surface and pixel addresses from this block.
  release(tiles);
  return 0;
}

}  // namespace plankrun::runtime::texturekit
