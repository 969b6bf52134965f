// Texture records: prepared for scene materials (from an uncompressed 24-bit
// BMP file when one exists, else from texels in memory), created for outside
// pixels, loaded from bitmaps, linked to materials and destroyed.

#include <stdexcept>
#include <vector>

#include "runtime/pcplatform/pc_system.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace system;

// Texture record fields.
constexpr std::uint32_t kOwner = 0x4;
constexpr std::uint32_t kTexels = 0x8;
constexpr std::uint32_t kFileName = 0xC;
constexpr std::uint32_t kFlags = 0x10;
constexpr std::uint32_t kWidth = 0x14;
constexpr std::uint32_t kHeight = 0x16;
constexpr std::uint32_t kOldWidth = 0x1C;
constexpr std::uint32_t kOldHeight = 0x1E;
constexpr std::uint32_t kPalette = 0x20;
constexpr std::uint32_t kPreparedFlags = 0x12;
constexpr std::uint32_t kAskedFlag = 0x80;
constexpr std::uint32_t kBmpFileFlag = 0x08;

// Scene material fields.
constexpr std::uint32_t kMaterialTexture = 0x14;
constexpr std::uint32_t kMaterialImageNumber = 0x18;  // the texture checksum

// Image header of D3DTex_PrepareTexture.
constexpr std::uint32_t kImageWidth = 0x10;
constexpr std::uint32_t kImageHeight = 0x12;
constexpr std::uint32_t kImageTexels = 0x14;

// The list of texture records.
constexpr std::uint32_t kListHead = 0x6A051C;
constexpr std::uint32_t kListTail = 0x6A0520;
constexpr std::uint32_t kListCursor = 0x6A04D4;
constexpr int kDestroyLimit = 10000;

// BMP headers read into the scratch window.
constexpr std::uint32_t kFileHeader = 0x7FF00900;
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeader = 0x7FF00910;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kBmpWidth = kInfoHeader + 4;
constexpr std::uint32_t kBmpHeight = kInfoHeader + 8;
constexpr std::uint32_t kBmpBitsPerPixel = kInfoHeader + 14;
constexpr std::uint32_t kBmpCompression = kInfoHeader + 16;

// The external descriptor.
constexpr std::uint32_t kExternalKey = 0xFFFFFFFF;

// Retail texts.
constexpr std::uint32_t kNullTextureAssert = 0x54A138;
constexpr std::uint32_t kBmp4LineZero = 0x54A0E4;
constexpr std::uint32_t kBmp4LineOther = 0x54A10C;
constexpr std::uint32_t kNot24BitLine = 0x549F90;

// Retail routines and seams called by address.
constexpr std::uint32_t kAllocRecord = 0x4D9880;
constexpr std::uint32_t kOpenImage = 0x4D8DF0;
constexpr std::uint32_t kUploadTexture = 0x4D8F10;
constexpr std::uint32_t kDestroyRecord = 0x4D8B50;
constexpr std::uint32_t kLoadIndexedBitmap = 0x4D9950;
constexpr std::uint32_t kFileRead = 0x4E7AD0;
constexpr std::uint32_t kFileClose = 0x4E7BC0;
constexpr std::uint32_t kFreeAllPalettes = 0x4DA550;

enum DepthKind : unsigned char { kIndexed8 = 1, kIndexed4 = 2 };

void or_flags(RetailMemory& memory, std::uint32_t record, std::uint32_t flags) {
  set_word(memory, record + kFlags, word(memory, record + kFlags) | flags);
}

void set_half(RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  core::views::set_half_at(memory, address, value);
}

std::uint32_t half(const RetailMemory& memory, std::uint32_t address) { return core::views::half_at(memory, address); }

}  // namespace

std::uint32_t PcSystem::destroy_record(std::uint32_t texture, std::uint32_t fallback) {
  return bridge.engine_value_or(kDestroyRecord, {texture}, fallback);
}

// 0x4DA3E0 D3DTex_AttachToSceneMaterial: either side may be 0.
void PcSystem::attach_to_material(std::uint32_t material, std::uint32_t texture) {
  auto& memory = bridge.memory;
  if (material != 0) set_word(memory, material + kMaterialTexture, texture);
  if (texture != 0) set_word(memory, texture + kOwner, material);
}

// 0x4DA400 D3DTex_ReleaseMaterialTexture
void PcSystem::release_material_texture(std::uint32_t texture) {
  auto& memory = bridge.memory;
  if (texture == 0) {
    bridge.services.assert_failed(kNullTextureAssert);
    return;
  }
  set_word(memory, kListHead, destroy_record(texture, word(memory, kListHead)));
}

// 0x4D8B20 D3DTex_DestroyAll
void PcSystem::destroy_all_textures() {
  auto& memory = bridge.memory;
  if (word(memory, kListHead) == 0) return;
  for (int i = 0; i < kDestroyLimit; ++i) {
    const std::uint32_t head = word(memory, kListHead);
    set_word(memory, kListHead, destroy_record(head, head));
    if (word(memory, kListHead) == 0) {
      set_word(memory, kListTail, 0);
      set_word(memory, kListCursor, 0);
      return;
    }
  }
  throw std::runtime_error("destroy_all_textures: the list never emptied");
}

// 0x4DAB20 D3DTex_Reset
void PcSystem::texture_reset() {
  destroy_all_textures();
  bridge.engine(kFreeAllPalettes);
}

// 0x4D9F10 D3DTex_Bmp4Unsupported: 4-bit bitmaps are not loaded.
std::uint32_t PcSystem::bmp4_unsupported(std::uint32_t selector, std::uint32_t, std::uint32_t, std::uint32_t) {
  bridge.log_line(selector == 0 ? kBmp4LineZero : kBmp4LineOther);
  return 0;
}

// 0x4D8C60 D3DTex_LoadBitmap
void PcSystem::load_bitmap(std::uint32_t texture, std::uint32_t bitmap, std::uint32_t material, std::uint32_t fourth,
                           unsigned char kind, unsigned char flag) {
  if (flag != 0) or_flags(bridge.memory, texture, kAskedFlag);
  if (kind == kIndexed4) {
    bmp4_unsupported(fourth, 0, 0, 0);
  } else if (kind == kIndexed8) {
    bridge.engine(kLoadIndexedBitmap, {bitmap, texture, 0, fourth});
  }
  attach_to_material(material, texture);
}

void PcSystem::read_image_bytes(std::uint32_t handle, std::uint32_t destination, std::uint32_t count) {
  if (bridge.services.host != nullptr) {
    bridge.engine(kFileRead, {handle, destination, count});
    return;
  }
  // Without a host the bytes come as the call's values, four a value, low byte first.
  bridge.engine(kFileRead, {handle, kScratchPath, count});
  std::vector<std::uint8_t> bytes;
  const std::string name = engine_service_name(kFileRead);
  for (std::uint32_t i = 0; i < (count + 3) / 4; ++i) {
    const std::uint32_t value = bridge.services.value(name, 0);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  bytes.resize(count);
  bridge.memory.write(destination, bytes);
}

// 0x4D8CD0 D3DTex_PrepareTexture: only uncompressed 24-bit BMP files replace
// the texels in memory.
std::uint32_t PcSystem::prepare_texture(std::uint32_t image, std::uint32_t fallback, std::uint32_t material,
                                        unsigned char flag) {
  auto& memory = bridge.memory;
  const std::uint32_t record = bridge.engine_value(kAllocRecord);
  const std::uint32_t image_number = word(memory, material + kMaterialImageNumber);
  set_word(memory, record + kTexels, image + kImageTexels);
  set_half(memory, record + kWidth, half(memory, image + kImageWidth));
  set_half(memory, record + kHeight, half(memory, image + kImageHeight));
  set_word(memory, record + kFileName, image_number);
  or_flags(memory, record, kPreparedFlags | (flag != 0 ? kAskedFlag : 0));

  std::uint32_t source = fallback;
  // The material's word is its texture checksum, the image number whose
  // replacement file the open names (as the upload's reopen of a record's
  // +0xC does); it is no text address: opened as a name, the open read
  // whatever the checksum pointed at (a crash for most checksums).
  const std::uint32_t handle = bridge.engine_value(kOpenImage, {image_number, 0});  // (the image number, no name)
  if (handle != 0xFFFFFFFF) {
    read_image_bytes(handle, kFileHeader, kFileHeaderBytes);
    read_image_bytes(handle, kInfoHeader, kInfoHeaderBytes);
    if (half(memory, kBmpBitsPerPixel) != 24 || word(memory, kBmpCompression) != 0) {
      bridge.log_line(kNot24BitLine);
      bridge.engine(kFileClose, {handle});
      if (material != 0) set_word(memory, material + kMaterialTexture, 0);
      return 0;
    }
    set_half(memory, record + kOldWidth, half(memory, record + kWidth));
    set_half(memory, record + kOldHeight, half(memory, record + kHeight));
    set_half(memory, record + kWidth, word(memory, kBmpWidth));
    set_half(memory, record + kHeight, word(memory, kBmpHeight));
    or_flags(memory, record, kBmpFileFlag);
    set_word(memory, record + kPalette, 1);  // no palette
    bridge.engine(kFileClose, {handle});
    source = 0;
  }
  bridge.engine(kUploadTexture, {record, source, 0, 0});
  attach_to_material(material, record);
  return record;
}

// 0x4D98D0 D3DTex_CreateExternalRecord
std::uint32_t PcSystem::create_external_record(std::uint32_t texels, std::uint32_t width, std::uint32_t height,
                                               std::uint32_t fourth, std::uint32_t fifth, std::uint32_t material) {
  auto& memory = bridge.memory;
  const std::uint32_t record = bridge.engine_value(kAllocRecord);
  set_half(memory, record + kHeight, height);
  set_word(memory, record + kTexels, texels);
  set_half(memory, record + kWidth, width);
  or_flags(memory, record, kPreparedFlags);
  set_word(memory, record + kFileName, 0);
  if (bridge.services.host != nullptr) {
    set_word(memory, kScratchPath, kExternalKey);
    set_word(memory, kScratchPath + 4, fifth);
    set_word(memory, kScratchPath + 8, fourth);
  }
  set_word(memory, record + kPalette, kScratchPath);  // the descriptor, for the upload only
  bridge.engine(kUploadTexture, {record, kExternalKey, 0, 1});
  attach_to_material(material, record);
  set_word(memory, record + kPalette, 0);
  return record;
}

}  // namespace plankrun::runtime::pcplatform
