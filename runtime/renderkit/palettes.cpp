// RenderKit's palettes: console palettes made into source-lookup nodes with
// a CLUT slot and the transparency rule applied in place, palette cache
// records holding the colours in the device pixel format, and rewriting a
// palette's colours, which uploads every texture that uses it again.

#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/core/guest_words.h"
#include "runtime/pcplatform/screen_words.h"
#include "runtime/renderkit/palette_globals.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

using namespace palettes;

namespace {

constexpr std::uint32_t kBadKindAssert = 0x53615C;
constexpr std::uint32_t kAreaRowAssert = 0x536114;
constexpr std::uint32_t kLoadImage = 0x4E8770;  // PSX library stub

constexpr std::uint32_t kOperatorNew = 0x5002FE, kOperatorDelete = 0x5002F3;
constexpr std::uint32_t kUploadTexture = 0x4D8F10;

// The device pixel format: bit counts (16 bits) and shifts per channel.
constexpr std::uint32_t kRedBits = 0x6A04F8, kGreenBits = 0x6A04FC, kBlueBits = 0x6A0500, kAlphaBits = 0x6A0504;
constexpr std::uint32_t kRedShift = 0x6A0508, kGreenShift = 0x6A050C, kBlueShift = 0x6A0510, kAlphaShift = 0x6A0514;

// Texture records: the list and the fields a palette reload touches.
constexpr std::uint32_t kTextureList = 0x6A051C;
constexpr std::uint32_t kTexturePixels = 8, kTextureSourcePixels = 12, kTextureFlags = 16;
constexpr std::uint32_t kTextureWidth = 20, kTextureHeight = 22, kTextureOldWidth = 28, kTextureOldHeight = 30;
constexpr std::uint32_t kTexturePalette = 32, kTextureNext = 36;
constexpr std::uint32_t kSoftwareCopy = 0x1, kSizeReplaced = 0x4, kConverted = 0x200;

// Red 31, green 0 and blue 31 in the five-bit channels that device_colour takes apart, which is
// full magenta.
constexpr std::uint16_t kKeyColour = 0x7C1F;
constexpr std::uint16_t kOpaque = 0x8000;

// Bit 15 is masked off, so 0xFC1F counts as the key colour as well as 0x7C1F.
bool is_key_colour(std::uint16_t colour) { return (colour & 0x7FFF) == kKeyColour; }

}  // namespace

// Turns a console colour, five bits per channel with red lowest and bit 15 on top, into the device
// format that the globals describe. Each channel is widened to 8 bits, cut to the device's bit
// count and shifted into place: red 31 becomes 248, and with 5 bits at shift 11 it ends as 0xF800.
std::uint32_t RenderKit::device_colour(std::uint32_t colour) {
  core::GuestWords g(bridge.memory);
  const auto channel = [&](std::uint32_t value8, std::uint32_t bits_address, std::uint32_t shift) {
    // The masks keep both shift counts between 0 and 31, where shifts are defined. A channel of 0
    // bits is shifted right by 8 and drops out.
    return (value8 >> ((8 - g.u16(bits_address)) & 31)) << (shift & 31);
  };
  const std::uint32_t red8 = (colour & 0x1F) << 3;
  const std::uint32_t green8 = ((colour >> 5) & 0x1F) << 3;
  const std::uint32_t blue8 = ((colour >> 10) & 0x1F) << 3;
  // Opaque is 0x80 and not 0xFF. That gives 1 for a one-bit alpha channel, but 8 out of 15 for a
  // four-bit one.
  const std::uint32_t alpha8 = (colour & kOpaque) != 0 ? 0x80 : 0;
  // The red shift is read as a single byte, while the other three are read as whole words.
  return channel(red8, kRedBits, g.u8(kRedShift)) | channel(green8, kGreenBits, g.u32(kGreenShift)) |
         channel(blue8, kBlueBits, g.u32(kBlueShift)) | channel(alpha8, kAlphaBits, g.u32(kAlphaShift));
}

// 0x48A7E0 Palette_CreateFromPsxColors
std::uint32_t RenderKit::palette_create(std::uint32_t key, std::uint32_t colours, std::uint32_t kind) {
  core::GuestWords g(bridge.memory);
  const std::uint32_t node = lookup_alloc(key);
  g.set_u8(node + kNodeKind, static_cast<std::uint8_t>(kind));
  // Exactly one of the two low bits must be set, so kinds with neither or both raise the
  // assertion.
  if ((kind & 3) != kKind16 && (kind & 3) != kKind256) bridge.services.assert_failed(kBadKindAssert);
  const bool small = (kind & kKind16) != 0;
  const std::uint32_t count = small ? 16 : 256;

  // Key colours become transparent 0; every other colour opaque.
  std::vector<std::uint8_t> bytes = bridge.memory.bytes(colours, 2 * count);
  bool keyed = false;
  for (std::uint32_t i = 0; i < bytes.size(); i += 2) {
    auto colour = static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8));
    keyed = keyed || is_key_colour(colour);
    // The key colour 0x7C1F becomes 0, while black, 0x0000, becomes 0x8000 and so stays apart from
    // transparent. Red 0x001F becomes 0x801F.
    colour = is_key_colour(colour) ? 0 : static_cast<std::uint16_t>(colour | kOpaque);
    bytes[i] = static_cast<std::uint8_t>(colour);
    bytes[i + 1] = static_cast<std::uint8_t>(colour >> 8);
  }
  // The caller's own array is overwritten. It must hold untouched console colours, because a
  // second run over the same array would turn the transparent zeros into opaque black 0x8000.
  bridge.memory.write(colours, bytes);
  g.set_u8(node + kNodeSpare, 0);

  const std::uint32_t slot = small ? get_free_slot(kCount16, kFree16, kNoFree16Assert)
                                   : get_free_slot(kCount256, kFree256, kNoFree256Assert);
  g.set_u8(node + kNodeSlot, static_cast<std::uint8_t>(slot));
  const std::uint32_t x = g.u32(small ? kColumn16 : kColumn256);
  const std::uint32_t y = g.u32(small ? kRow16 : kRow256);
  // The identifier has the row from bit 6 up and the column in steps of 16 below it. Row 5 at
  // column 320 gives 5 * 64 + 20 = 340.
  g.set_u16(node + kNodeClut, clut_id(y + slot, x));
  if (y != 0) bridge.services.assert_failed(kAreaRowAssert);
  // An exhausted pool of 256 answers slot 256, past the table.
  if (slot < kSlotTable) g.set_u8((small ? kKeyed16 : kKeyed256) + slot, keyed ? 1 : 0);

  // Each palette takes one row of the area, 16 or 256 entries wide, with the slot number added to
  // the pool's row.
  scratch_rectangle(x, y + slot, count, 1);
  // Runs after the rewrite above, so the image holds the colours with transparency already
  // applied.
  bridge.engine(kLoadImage, {kScratchRectangle, colours}, bytes_text(kScratchRectangle, 8));
  g.set_u8(node + kNodeReady, 1);
  return node;
}

// 0x4DA680 Palette_ConvertColors: bit 15 is converted as it is.
std::uint32_t RenderKit::palette_convert(std::uint32_t key, std::uint32_t colours, std::uint32_t count) {
  core::GuestWords g(bridge.memory);
  const std::uint32_t record = cache_alloc();
  g.set_u32(record + kRecordKey, key);
  g.set_u32(record + kRecordCount, count);
  // Only the address is kept. The colour array has to outlive the record, since cache_source hands
  // it out and pal_copy_to_memory reads through it later.
  g.set_u32(record + kRecordSource, colours);
  const std::uint32_t buffer = bridge.engine_value(kOperatorNew, {count * 2});
  if (buffer == 0) throw RetailFailure("operator new gave no block for the device colours in Palette_ConvertColors");
  g.set_u32(record + kRecordDevice, buffer);
  // The count is taken as signed, so zero or a value with the top bit set converts nothing.
  const auto n = static_cast<std::int32_t>(count);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint32_t offset = 2 * static_cast<std::uint32_t>(i);
    g.set_u16(buffer + offset, static_cast<std::uint16_t>(device_colour(g.u16(colours + offset))));
  }
  return record;
}

// 0x4DA780 Palette_ConvertInPlace: every colour but 0 becomes opaque.
void RenderKit::convert_in_place(std::uint32_t colours, std::uint32_t count) {
  core::GuestWords g(bridge.memory);
  const auto n = static_cast<std::int32_t>(count);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint32_t at = colours + 2 * static_cast<std::uint32_t>(i);
    const std::uint16_t colour = g.u16(at);
    // A colour of 0 keeps its alpha clear and stays transparent, while 0x001F is converted as
    // 0x801F. The result replaces the input, so a second run would read device colours as console
    // ones.
    g.set_u16(at, static_cast<std::uint16_t>(device_colour(colour == 0 ? 0 : colour | kOpaque)));
  }
}

// 0x4DA460 Palette_AllocCacheRecord: linked at the tail.
std::uint32_t RenderKit::cache_alloc() {
  core::GuestWords g(bridge.memory);
  const std::uint32_t record = bridge.engine_value(kOperatorNew, {kRecordSize});
  if (record == 0) throw RetailFailure("operator new gave no block for a palette cache record in Palette_AllocCacheRecord");
  // Clearing the record gives it null links and null buffers, which the list code takes as the end
  // of the list.
  for (std::uint32_t offset = 0; offset < kRecordSize; offset += 4) g.set_u32(record + offset, 0);
  // The head is set only for an empty list. Otherwise the new record is hooked behind the old
  // tail, and the tail moves to it in both cases.
  if (g.u32(kCacheHead) == 0) g.set_u32(kCacheHead, record);
  const std::uint32_t tail = g.u32(kCacheTail);
  if (tail != 0) {
    g.set_u32(tail + kRecordNext, record);
    g.set_u32(record + kRecordPrevious, tail);
  }
  g.set_u32(kCacheTail, record);
  g.set_u32(kCacheCount, g.u32(kCacheCount) + 1);
  return record;
}

// 0x4DA4D0 Palette_FreeCacheRecord, 0x4DA4B0 D3DTEX_FreePaletteEntry
void RenderKit::cache_free(std::uint32_t record, std::uint32_t free_source) {
  core::GuestWords g(bridge.memory);
  // Both links are read first, because the neighbours are joined through them and the record is
  // deleted at the end. For the only record in the list both are 0, so head and tail become 0 too.
  const std::uint32_t next = g.u32(record + kRecordNext), previous = g.u32(record + kRecordPrevious);
  if (g.u32(kCacheHead) == record) g.set_u32(kCacheHead, next);
  if (previous != 0) g.set_u32(previous + kRecordNext, next);
  if (next != 0) g.set_u32(next + kRecordPrevious, previous);
  if (g.u32(kCacheTail) == record) g.set_u32(kCacheTail, previous);
  g.set_u32(kCacheCount, g.u32(kCacheCount) - 1);
  bridge.engine(kOperatorDelete, {g.u32(record + kRecordDevice)});
  // The source array is deleted only on request. With 0 it stays with whoever supplied it.
  if (free_source != 0) bridge.engine(kOperatorDelete, {g.u32(record + kRecordSource)});
  bridge.engine(kOperatorDelete, {record});
}

// 0x4DA550 Palette_FreeAllCacheRecords
void RenderKit::cache_free_all() {
  core::GuestWords g(bridge.memory);
  BoundedLoop walk("Palette_FreeAllCacheRecords", "the palette cache list", kObjectListLimit);
  // The head is read again each round, since cache_free moves it on and the freed record's link
  // can no longer be used.
  for (std::uint32_t head = g.u32(kCacheHead); head != 0; head = g.u32(kCacheHead)) {
    walk.step();
    cache_free(head, 0);
  }
  g.set_u32(kCacheTail, 0);
  g.set_u32(kCacheCount, 0);
}

// 0x4DA580 Palette_CacheSource
std::uint32_t RenderKit::cache_source(std::uint32_t record) {
  return core::GuestWords(bridge.memory).u32(record + kRecordSource);
}

// 0x4DA620 Palette_SetCacheColours: the caller's console colours become
// device colours in its buffer, each texture of the record is uploaded again
// in list order, and the record keeps the new colours.
void RenderKit::cache_set_colours(std::uint32_t record, std::uint32_t colours) {
  core::GuestWords g(bridge.memory);
  const std::uint32_t count = g.u32(record + kRecordCount);
  // The conversion comes before the uploads, because each upload reads its colours straight from
  // the caller's buffer.
  convert_in_place(colours, count);
  BoundedLoop walk("Palette_SetCacheColours", "the texture list", kObjectListLimit);
  for (std::uint32_t texture = g.u32(kTextureList); texture != 0; texture = g.u32(texture + kTextureNext)) {
    walk.step();
    if (record != 0 && g.u32(texture + kTexturePalette) == record) texture_reload_palette(texture, record, colours);
  }
  const std::uint32_t bytes = 2 * count;
  if (static_cast<std::int32_t>(count) > 0) {
    // The record's own buffer is updated last and keeps its address, as each reload has put that
    // pointer back. A palette of 16 colours copies 32 bytes.
    bridge.memory.copy(g.u32(record + kRecordDevice), colours, bytes);
  }
}

// 0x4DA590 Palette_ReloadTexture
void RenderKit::texture_reload_palette(std::uint32_t texture, std::uint32_t record, std::uint32_t colours) {
  core::GuestWords g(bridge.memory);
  // The record points at the new colours just while this texture uploads. The saved pointer goes
  // back at the end, so the record does not keep an address in the caller's buffer.
  const std::uint32_t saved = g.u32(record + kRecordDevice);
  g.set_u32(record + kRecordDevice, colours);
  const std::uint32_t flags = g.u32(texture + kTextureFlags);
  if ((flags & kSizeReplaced) != 0) {
    // The size from before a BMP file replaced it, and back on the next reload.
    const auto exchange = [&](std::uint32_t now, std::uint32_t before) {
      // The sizes are swapped and not copied, so both survive. A width of 256 with an old width of
      // 64 becomes 64 with 256 kept beside it.
      const std::uint16_t current = g.u16(texture + now);
      g.set_u16(texture + now, g.u16(texture + before));
      g.set_u16(texture + before, current);
    };
    exchange(kTextureWidth, kTextureOldWidth);
    exchange(kTextureHeight, kTextureOldHeight);
  }
  if ((flags & kSoftwareCopy) != 0 && g.u32(pcplatform::screen::kSoftwareRenderer) != 0) {
    bridge.engine(kOperatorDelete, {g.u32(texture + kTexturePixels)});
    // For a software copy under the software renderer, the present pixels are deleted and the
    // source pixels take their place. The converted flag is cleared along with that, so the upload
    // starts from unconverted pixels.
    g.set_u32(texture + kTexturePixels, g.u32(texture + kTextureSourcePixels));
    g.set_u32(texture + kTextureFlags, g.u32(texture + kTextureFlags) & ~kConverted);
  }
  bridge.engine(kUploadTexture, {texture, g.u32(g.u32(texture + kTexturePalette) + kRecordKey), 0, 0});
  g.set_u32(record + kRecordDevice, saved);
}

// 0x48AAD0 Pal_CopyToMemory: the colours the palette was made from.
void RenderKit::pal_copy_to_memory(std::uint32_t node, std::uint32_t destination) {
  core::GuestWords g(bridge.memory);
  // The size follows the node's kind, 16 or 256 colours of 2 bytes, so the destination needs room
  // for 32 or 512 bytes.
  const std::uint32_t bytes = (g.u8(node + kNodeKind) & kKind16) != 0 ? 32 : 512;
  // This is the array handed to palette_convert, with the transparency rule already applied if
  // palette_create ran on it. cache_set_colours does not redirect it to newer colours.
  const std::uint32_t source = g.u32(g.u32(node + kNodeRecord) + kRecordSource);
  bridge.memory.copy(destination, source, bytes);
}

// 0x48AB00 Pal_StoreFromMemory
void RenderKit::pal_store_from_memory(std::uint32_t node, std::uint32_t colours) {
  // The caller's array is converted in place and holds device colours afterwards. Its length is
  // taken from the count in the cache record, not from the node's kind.
  cache_set_colours(core::GuestWords(bridge.memory).u32(node + kNodeRecord), colours);
}

}  // namespace plankrun::runtime::renderkit
