// RenderKit's BMP path of the image objects: a bitmap resource read into a
// retail-heap buffer, its palettised texture made by the texture code and
// left waiting at the last-load global until an image binds it, and the
// bitmap images built or reloaded from it.

#include <algorithm>
#include <string>

#include "runtime/core/guest_words.h"
#include "runtime/renderkit/bmp_header.h"
#include "runtime/renderkit/image_layout.h"
#include "runtime/renderkit/palette_globals.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

using namespace images;

namespace {

constexpr std::uint32_t kLastTexture = 0x562010;  // made by the last load, until bound

// Scratch words of the loads: first output, width, height, depth, CLUT word.
constexpr std::uint32_t kOutFirst = 0x7FF01680, kOutWidth = 0x7FF01684, kOutHeight = 0x7FF01688;
constexpr std::uint32_t kOutDepth = 0x7FF0168C, kOutClut = 0x7FF01690;

constexpr std::uint32_t kDepthAssert = 0x52D920;
constexpr std::uint32_t kShortFileAssert = 0x52D990;
constexpr std::uint32_t kBadDepthAssert = 0x52D978;
constexpr std::uint32_t kNewWidthAssert = 0x52DAE4, kNewHeightAssert = 0x52DAB4;
constexpr std::uint32_t kNoFileLine = 0x52D9A8, kNoBufferLine = 0x52D958;

constexpr std::uint32_t kOpenResource = 0x449030, kLoadResource = 0x449230, kSyncResource = 0x449660;
constexpr std::uint32_t kLoadIndexedBitmap = 0x4D9950, kBmp4Unsupported = 0x4D9F10;

constexpr std::uint32_t kFileHeap = 1;
constexpr std::uint32_t kScriptedWords = 16;  // a scripted load answers the buffer's first words

bool supported_depth(std::uint32_t depth) { return depth == 4 || depth == 8; }

}  // namespace

// 0x4569A0 Bmp_Depth
std::uint32_t RenderKit::bmp_depth(std::uint32_t bmp) {
  const std::uint16_t depth = core::GuestWords(bridge.memory).u16(bmp + 28);
  if (!supported_depth(depth)) bridge.services.assert_failed(kDepthAssert);
  return depth;
}

// 0x456A00 Bmp_Load4, 0x456A70 Bmp_Load8
std::uint32_t RenderKit::bmp_load(std::uint32_t bmp, std::uint32_t out_first, std::uint32_t out_width,
                                  std::uint32_t out_height, std::uint32_t out_clut, std::uint32_t name,
                                  bool eight_bit) {
  core::GuestWords g(bridge.memory);
  g.set_u32(out_first, 0);
  const std::vector<std::uint8_t> bytes = bridge.memory.bytes(bmp, kBmpHeaderBytes);
  const BmpHeader header = *read_bmp_header(bytes.data(), bytes.size());
  // 4-bit bitmaps load no texture here: the texture code only logs them.
  const std::uint32_t texture = bridge.engine_value(eight_bit ? kLoadIndexedBitmap : kBmp4Unsupported, {bmp, 0, 0, name});
  g.set_u32(kLastTexture, texture);
  g.set_u32(out_width, header.width);
  g.set_u32(out_height, header.height);
  // The CLUT identifier formula over the first output's address; the word is only copied on.
  g.set_u16(out_clut, palettes::clut_id(out_first, out_first));
  return 1;
}

// 0x456AE0 MakeTransparentClut2
std::uint32_t RenderKit::make_transparent_clut(std::uint32_t name, std::uint32_t out_first, std::uint32_t out_width,
                                               std::uint32_t out_height, std::uint32_t out_clut,
                                               std::uint32_t out_depth) {
  core::GuestWords g(bridge.memory);
  const auto size = static_cast<std::int32_t>(bridge.engine_value(kOpenResource, {name}));
  if (size <= 0) {
    bridge.log_line(kNoFileLine);
    return 0;
  }
  if (size <= 16) bridge.services.assert_failed(kShortFileAssert);
  const auto bytes = static_cast<std::uint32_t>(size);
  const std::uint32_t buffer = alloc(bytes, kFileHeap);
  if (buffer == 0) {
    bridge.log_line(kNoBufferLine);
    return 0;
  }
  bridge.engine(kLoadResource, {buffer});
  if (bridge.services.host == nullptr) {
    // Only the words that fit the buffer are stored.
    const std::string load = pcplatform::engine_service_name(kLoadResource);
    for (std::uint32_t i = 0; i < kScriptedWords; ++i) {
      const std::uint32_t word = bridge.services.value(load, 0);
      if (4 * i + 4 <= bytes) g.set_u32(buffer + 4 * i, word);
    }
  }
  bridge.engine(kSyncResource);

  // A file too short for its header words is refused like one that cannot be opened.
  const std::vector<std::uint8_t> head = bridge.memory.bytes(buffer, std::min<std::uint32_t>(bytes, kBmpHeaderBytes));
  const std::optional<BmpHeader> header = read_bmp_header(head.data(), head.size());
  if (!header) {
    mem_free(buffer);
    bridge.log_line(kNoFileLine);
    return 0;
  }
  if (!supported_depth(header->depth)) bridge.services.assert_failed(kDepthAssert);
  g.set_u32(out_depth, header->depth);
  if (supported_depth(header->depth)) {
    bmp_load(buffer, out_first, out_width, out_height, out_clut, name, header->depth == 8);
  } else {
    bridge.services.assert_failed(kBadDepthAssert);
  }
  mem_free(buffer);
  return 1;
}

// 0x457420 BmpImage_Construct: the scratch words keep a previous load's
// values when the file is missing.
std::uint32_t RenderKit::bmp_image_construct(std::uint32_t image, std::uint32_t name, std::uint32_t,
                                             std::uint32_t slice_width, std::uint32_t slice_height) {
  core::GuestWords g(bridge.memory);
  sliced_construct(image);
  g.set_u32(image, kBmpVtable);
  make_transparent_clut(name, kOutFirst, kOutWidth, kOutHeight, kOutClut, kOutDepth);
  font_glyph_set_image_format(image, g.u32(kOutFirst), g.u32(kOutWidth), g.u32(kOutHeight), slice_width,
                              slice_height, g.u32(kOutDepth), g.u32(kOutClut));
  return image;
}

// 0x457540 BmpImage_ConstructFromData
std::uint32_t RenderKit::bmp_data_image_construct(std::uint32_t image, std::uint32_t bmp, std::uint32_t,
                                                  std::uint32_t slice_width, std::uint32_t slice_height) {
  core::GuestWords g(bridge.memory);
  sliced_construct(image);
  g.set_u32(image, kBmpVtable);
  const std::uint16_t depth = g.u16(bmp + 28);
  if (!supported_depth(depth)) bridge.services.assert_failed(kDepthAssert);
  bmp_load(bmp, kOutFirst, kOutWidth, kOutHeight, kOutClut, 0, depth != 4);
  font_glyph_set_image_format(image, g.u32(kOutFirst), g.u32(kOutWidth), g.u32(kOutHeight), slice_width,
                              slice_height, depth, g.u32(kOutClut));
  return image;
}

// 0x457700 BmpImage_ReloadFromData: new pixels of the same size; the image keeps its size.
void RenderKit::bmp_image_reload(std::uint32_t image, std::uint32_t bmp) {
  core::GuestWords g(bridge.memory);
  g.set_u32(kOutClut, bmp);
  const std::uint8_t mode = g.u8(image + kColourMode);
  if (mode == kMode8 || mode == kMode4) {
    bmp_load(bmp, kOutHeight, kOutFirst, kOutWidth, kOutClut, 0, mode == kMode8);
  }
  const auto differs = [&](std::uint32_t field, std::uint32_t word) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(g.i16(image + field))) != g.u32(word);
  };
  if (differs(kWidth, kOutFirst)) bridge.services.assert_failed(kNewWidthAssert);
  if (differs(kHeight, kOutWidth)) bridge.services.assert_failed(kNewHeightAssert);
  g.set_u16(image + kClut, g.u16(kOutClut));
  image_bind_palette(image, 0);
}

}  // namespace plankrun::runtime::renderkit
