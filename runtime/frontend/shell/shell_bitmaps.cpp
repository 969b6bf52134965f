// The shell's 8-bit bitmaps: palettes converted to 15-bit colours and handed
// to the palette transfer, pixel rows copied top-down into padded buffers
// (the padding holding the key index), 16-bit images expanded in place for
// the image transfer, and a palette's colours made semi-transparent. The
// bitmap is read from guest memory; a bitmap file is first read into a
// buffer of its own and refused when it is shorter than its rows.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/guest_words.h"
#include "runtime/frontend/shell/shell_helpers.h"
#include "runtime/pcplatform/menu_mouse_globals.h"
#include "runtime/renderkit/bmp_header.h"

namespace plankrun::runtime::frontend {

namespace {

// Offset of the colours-used field in a BMP; its low 16 bits are what gets read.
constexpr std::uint32_t kColoursUsed = 46;
// The palette follows the 14-byte file header and the 40-byte info header, at 4 bytes a colour.
constexpr std::uint32_t kColours = 54;
constexpr std::uint32_t kMaxColours = 256;

constexpr std::uint32_t kPaletteX = 0x56B6FC;
constexpr std::uint32_t kPaletteRowBase = 0x56B2EC;

constexpr std::uint32_t kNot8BitLoadLine = 0x537B40;
constexpr std::uint32_t kNot8BitUploadLine = 0x537B6C;
constexpr std::uint32_t kNoFileLine = 0x52D9A8, kNoBufferLine = 0x52D958;

constexpr std::uint32_t kGetFree256Slot = 0x48A590;
constexpr std::uint32_t kLoadImage = 0x4E8770;  // rectangle, data
constexpr std::uint32_t kStoreImage = 0x4E8750;  // rectangle, buffer
constexpr std::uint32_t kTransferSync = 0x4E8740;
constexpr std::uint32_t kTransferWait = 0x4E8960;
constexpr std::uint32_t kOpenResource = 0x449030, kLoadResource = 0x449230, kSyncResource = 0x449660;
constexpr std::uint32_t kNameLimit = 64;

// Packs the colours low byte first, so 0x7C1F becomes the bytes 1F 7C.
std::string colours_text(const std::vector<std::uint16_t>& colours) {
  std::string text(colours.size() * 2, '\0');
  for (std::size_t i = 0; i < colours.size(); ++i) {
    text[2 * i] = static_cast<char>(colours[i] & 0xFF);
    text[2 * i + 1] = static_cast<char>(colours[i] >> 8);
  }
  return text;
}

}  // namespace

// The request is noted first and its answer fetched after. Callers take 0 to mean that no memory
// was given.
std::uint32_t ShellHelpers::alloc(std::uint32_t size) {
  screen.services.note("alloc", {size, 1, 1, 0}, {});
  return screen.services.value("alloc", 0);
}

void ShellHelpers::mem_delete(std::uint32_t block) { screen.services.note("mem_delete", {block}, {}); }

void ShellHelpers::log_line(std::uint32_t text) { screen.services.note("printf_log", {text}, {}); }

// Works out where the rows lie and how wide they are in memory, for the load, the upload and the
// size check alike. An empty answer means a depth other than 8 or more than 256 colours.
std::optional<ShellHelpers::Bmp8Layout> ShellHelpers::bmp8_layout(std::uint32_t image) {
  const std::vector<std::uint8_t> head = screen.memory.bytes(image, renderkit::kBmpHeaderBytes);
  const renderkit::BmpHeader header = *renderkit::read_bmp_header(head.data(), head.size());
  if (header.depth != 8) return std::nullopt;
  Bmp8Layout layout;
  layout.width = header.width;
  layout.height = header.height;
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives pad 3 and stride 8, a width
  // of 8 gives pad 0. The outer mask turns 4 into 0.
  layout.pad = (4 - (layout.width & 3)) & 3;
  layout.stride = layout.width + layout.pad;
  const std::uint32_t used = core::GuestWords(screen.memory).u16(image + kColoursUsed);
  // Zero in the header stands for a full palette of 256.
  layout.count = used == 0 ? kMaxColours : used;
  // The palette holds 256 colours: a bitmap claiming more is not one the shell draws.
  if (layout.count > kMaxColours) return std::nullopt;
  // The rows are taken to start right after the palette: with 256 colours that is 54 + 1024 = 1078
  // bytes into the image.
  layout.rows = image + kColours + 4 * layout.count;
  return layout;
}

BmpPalette ShellHelpers::bmp_palette(std::uint32_t image) {
  const std::uint32_t used = core::GuestWords(screen.memory).u16(image + kColoursUsed);
  // The cap bounds the read even when a header claims more colours, independent of the check in
  // bmp8_layout.
  const std::uint32_t count = used == 0 ? kMaxColours : std::min(used, kMaxColours);
  const std::vector<std::uint8_t> entries = screen.memory.bytes(image + kColours, std::uint64_t{count} * 4);
  return bmp_palette_of(entries.data(), count);
}

// A BMP stores its bottom row first, so the source is walked forwards and the destination
// backwards. The destination passed in must be the start of the last output row, and the buffer
// must hold height * repeat rows of width + pad bytes.
void ShellHelpers::bmp_rows(std::uint32_t source, std::uint32_t destination, std::uint32_t width, std::uint32_t pad,
                            std::int32_t height, std::uint8_t fill, std::uint32_t repeat) {
  // The height is signed here, so one with its top bit set copies nothing.
  if (height <= 0 || repeat == 0) return;
  const std::uint32_t stride = width + pad;
  // Filled once, before the loop. Later passes overwrite just the first width bytes, so the
  // padding keeps the fill value in each row.
  std::vector<std::uint8_t> row(stride, fill);
  for (std::int32_t i = 0; i < height; ++i) {
    const std::vector<std::uint8_t> pixels = screen.memory.bytes(source, width);
    std::copy(pixels.begin(), pixels.end(), row.begin());
    for (std::uint32_t copy = 0; copy < repeat; ++copy) {
      screen.memory.write(destination, row);
      // With stride 8, three rows and repeat 1, the writes go to offsets 16, 8 and 0. The final
      // step moves ahead of the buffer, but nothing is written there.
      destination -= stride;
    }
    source += stride;
  }
}

// Turns count one-byte indices into count 16-bit colours in the same place, so the buffer must
// have room for 2 * count bytes.
void ShellHelpers::bmp_expand(std::uint32_t buffer, std::uint32_t count, const BmpPalette& palette) {
  if (count == 0) return;
  // The indices are copied out first, because the doubled output covers the bytes they came from.
  const std::vector<std::uint8_t> indices = screen.memory.bytes(buffer, count);
  std::vector<std::uint8_t> expanded(std::size_t{count} * 2);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t colour = palette.colours[indices[i]];
    expanded[2 * i] = static_cast<std::uint8_t>(colour);
    expanded[2 * i + 1] = static_cast<std::uint8_t>(colour >> 8);
  }
  screen.memory.write(buffer, expanded);
}

// 0x4AFD40 Load8BitBMP2
std::uint32_t ShellHelpers::load_8bit_bmp(std::uint32_t image, std::uint32_t pixels_out, std::uint32_t width_out,
                                          std::uint32_t height_out, std::uint32_t palette_out) {
  core::GuestWords g(screen.memory);
  // Cleared before anything can fail, so a caller finds 0 here after any refusal. On success the
  // caller gets a new pixel buffer and the source image is freed; on failure the image is still
  // allocated.
  g.set_u32(pixels_out, 0);
  const std::optional<Bmp8Layout> layout = bmp8_layout(image);
  if (!layout) {
    log_line(kNot8BitLoadLine);  // the image stays allocated
    return 0;
  }
  const BmpPalette palette = bmp_palette(image);
  const std::uint32_t x = g.u32(kPaletteX);
  const std::uint32_t y = screen.engine_value(kGetFree256Slot) + g.u32(kPaletteRowBase);
  // Packs the palette's position into 16 bits: the row above, x / 16 in the low six bits. With x =
  // 320 and y = 480 that is 0x7800 | 0x14 = 0x7814.
  const auto palette_id = static_cast<std::uint16_t>((y << 6) | ((x >> 4) & 0x3F));
  // The call text carries the rectangle followed by the colours, one row of 256. This happens
  // before the pixel buffer is requested, so a later failure leaves the palette already
  // transferred.
  screen.engine(kLoadImage, {kScratchLine, kScratchLine},
                rect_text(x, y, 256, 1) +
                    colours_text(std::vector<std::uint16_t>(palette.colours.begin(), palette.colours.end())));
  screen.engine(kTransferSync, {0});

  // Multiplied in 64 bits so that an oversized image is refused instead of wrapping round to a
  // small allocation.
  const std::uint64_t size = std::uint64_t{layout->stride} * layout->height;
  if (size > 0xFFFFFFFFu) {
    log_line(kNot8BitLoadLine);
    return 0;
  }
  const std::uint32_t buffer = alloc(static_cast<std::uint32_t>(size));
  if (buffer == 0) return 0;
  g.set_u32(pixels_out, buffer);
  // With no rows, height - 1 would wrap, so the copy is skipped and the empty buffer is still
  // handed back.
  if (layout->height != 0) {
    bmp_rows(layout->rows, buffer + layout->stride * (layout->height - 1), layout->width, layout->pad,
             layout->height, static_cast<std::uint8_t>(palette.key_index), 1);
  }
  // Freed only now, since bmp_rows reads its pixels out of the image.
  mem_delete(image);
  // The width reported is the padded one, so that it matches the buffer: a bitmap 5 pixels wide
  // answers 8.
  g.set_u32(width_out, layout->stride);
  g.set_u32(height_out, layout->height);
  g.set_u16(palette_out, palette_id);
  return 1;
}

// 0x4AFFE0 Load8BitBMP2_File
std::uint32_t ShellHelpers::load_8bit_bmp_file(std::uint32_t name, std::uint32_t pixels_out, std::uint32_t width_out,
                                               std::uint32_t height_out, std::uint32_t palette_out) {
  const auto size = static_cast<std::int32_t>(
      screen.engine_value(kOpenResource, {name}, pcplatform::menumouse::text_up_to(screen.memory, name, kNameLimit)));
  // The size is taken as signed, so a negative answer counts as no file, just like an empty one.
  if (size < 1) {
    log_line(kNoFileLine);
    return 0;
  }
  const auto bytes = static_cast<std::uint32_t>(size);
  const std::uint32_t buffer = alloc(bytes);
  if (buffer == 0) {
    log_line(kNoBufferLine);
    return 0;
  }
  screen.engine(kLoadResource, {buffer});
  // Without a host nothing else fills the buffer, so the words come from the script. A 10-byte
  // file takes three words, and the last one writes 2 bytes.
  if (screen.services.host == nullptr) {
    // A scripted load answers the file's words; the last one's bytes past the file are dropped.
    const std::string load = engine_name(kLoadResource);
    for (std::uint32_t at = 0; at < bytes; at += 4) {
      const std::uint32_t word = screen.services.value(load, 0);
      const std::uint8_t four[4] = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                                    static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
      screen.memory.write(buffer + at, std::vector<std::uint8_t>(four, four + std::min<std::uint32_t>(4, bytes - at)));
    }
  }
  screen.engine(kSyncResource);

  // The check has to come before the decode, which reads the rows without knowing the file's size.
  // A short file is freed here, as the decode never gets to see it.
  if (!bmp8_file_holds_rows(buffer, bytes)) {
    core::GuestWords(screen.memory).set_u32(pixels_out, 0);
    mem_delete(buffer);
    log_line(kNoFileLine);
    return 0;
  }
  // The decode's own answer is dropped: the 1 below says that the file was read. A refused bitmap
  // shows itself by the 0 left at pixels_out.
  load_8bit_bmp(buffer, pixels_out, width_out, height_out, palette_out);
  return 1;
}

// True means that the decode may look at the buffer, not that it will accept it.
bool ShellHelpers::bmp8_file_holds_rows(std::uint32_t buffer, std::uint32_t size) {
  if (size < renderkit::kBmpHeaderBytes) return false;
  const std::vector<std::uint8_t> head = screen.memory.bytes(buffer, renderkit::kBmpHeaderBytes);
  // Another depth is the decode's to refuse, with its own line.
  if (renderkit::read_bmp_header(head.data(), head.size())->depth != 8) return true;
  // Makes sure that the colours-used field lies within the file before bmp8_layout reads it.
  if (size < kColours) return false;
  const std::optional<Bmp8Layout> layout = bmp8_layout(buffer);
  // Too many colours is again left to the decode, which refuses it with its own log line.
  if (!layout) return true;
  // A 5 by 2 bitmap with 256 colours needs 54 + 1024 + 8 * 2 = 1094 bytes. The product is taken in
  // 64 bits, so a large height cannot wrap into a small need.
  const std::uint64_t needed = std::uint64_t{kColours} + 4 * layout->count + std::uint64_t{layout->stride} * layout->height;
  return needed <= size;
}

// Uses a single buffer for both steps: the rows go in as one-byte indices, then bmp_expand widens
// them to 16-bit colours. The image is freed once its rows are copied, but it stays allocated if
// the upload is refused or gets no buffer.
void ShellHelpers::upload_8bit(std::uint32_t image, bool tall) {
  const std::optional<Bmp8Layout> layout = bmp8_layout(image);
  if (!layout) {
    log_line(kNot8BitUploadLine);
    return;
  }
  const BmpPalette palette = bmp_palette(image);
  const std::uint32_t repeat = tall ? 2 : 1;
  const std::uint64_t rows = std::uint64_t{layout->height} * repeat;
  const std::uint64_t pixels = rows * layout->stride;
  // The limit is on the byte size, two bytes a pixel, since that is what gets allocated.
  if (pixels * 2 > 0xFFFFFFFFu) {
    log_line(kNot8BitUploadLine);
    return;
  }
  const std::uint32_t buffer = alloc(static_cast<std::uint32_t>(pixels * 2));
  if (buffer == 0) return;
  // Guards rows - 1 against wrapping. When tall, a height of 3 makes 6 rows and the copy starts at
  // the sixth.
  if (rows != 0) {
    bmp_rows(layout->rows, buffer + layout->stride * static_cast<std::uint32_t>(rows - 1), layout->width, layout->pad,
             layout->height, static_cast<std::uint8_t>(palette.key_index), repeat);
  }
  // Can go before the expansion, because the palette was copied out of it earlier.
  mem_delete(image);
  bmp_expand(buffer, static_cast<std::uint32_t>(pixels), palette);
  // The rectangle is the padded width, so the key-index padding is transferred along with the
  // picture.
  const std::string rectangle = rect_text(0, 0, layout->stride, static_cast<std::uint32_t>(rows));
  if (tall) screen.engine(kTransferSync, {0});
  screen.engine(kLoadImage, {kScratchLine, buffer}, rectangle);
  screen.engine(kTransferSync, {0});
  if (tall) screen.engine(kTransferWait, {0});
  // Freed after the sync that follows the transfer, because the transfer takes its pixels from
  // this buffer.
  mem_delete(buffer);
}

// 0x4B0320 Bmp8_Upload
void ShellHelpers::bmp8_upload(std::uint32_t image) { upload_8bit(image, false); }

// 0x4B0060 Bmp8_UploadTall: every source row twice.
void ShellHelpers::bmp8_upload_tall(std::uint32_t image) { upload_8bit(image, true); }

// 0x4B0580 Clut_SetSemiTransparent
void ShellHelpers::clut_set_semi_transparent(std::uint32_t x, std::uint32_t y) {
  // 256 colours of 2 bytes each.
  constexpr std::uint32_t kPaletteBytes = 512;
  const std::uint32_t buffer = alloc(kPaletteBytes);
  if (buffer == 0) return;
  // The same rectangle serves the read and the write back, so the colours return to where they
  // came from.
  const std::string rectangle = rect_text(x, y, 256, 1);
  screen.engine(kStoreImage, {kScratchLine, buffer}, rectangle);
  core::GuestWords g(screen.memory);
  // A scripted run supplies the stored palette as 128 words, since no host fills the buffer.
  if (screen.services.host == nullptr) {
    const std::string store = engine_name(kStoreImage);
    for (std::uint32_t i = 0; i < kPaletteBytes / 4; ++i) g.set_u32(buffer + 4 * i, screen.services.value(store, 0));
  }
  std::vector<std::uint8_t> colours = screen.memory.bytes(buffer, kPaletteBytes);
  for (std::size_t i = 0; i < kPaletteBytes; i += 2) {
    // Sets bit 15, which sits in the high byte: 1F 00 becomes 1F 80. A colour of 0x0000 is left as
    // it is.
    if (colours[i] != 0 || colours[i + 1] != 0) colours[i + 1] |= 0x80;
  }
  screen.memory.write(buffer, colours);
  screen.engine(kLoadImage, {kScratchLine, buffer}, rectangle + std::string(colours.begin(), colours.end()));
  mem_delete(buffer);
}

}  // namespace plankrun::runtime::frontend
