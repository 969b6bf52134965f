/*
 * Gives the texture routines their shared offsets, flag bits and fixed guest addresses. Field
 * offsets are added to a record, palette or description address, while the globals and scratch
 * words are used as they stand. Heights follow their widths by two bytes in the record, which lets
 * code address a pair through its width. Scratch blocks are reused from call to call, so a value
 * needed later has to be copied out first, as upload_texture does with the staging surface id.
 */
#pragma once
// The guest layout the texture routines share with the other kits: the
// 44-byte texture record, its flags, the palette cache record, the retail
// globals of the texture list and limits, and the scratch words the kit
// rebuilds before each use.

#include <cstdint>
#include "runtime/pcplatform/screen_words.h"

namespace plankrun::runtime::texturekit {

// Texture record.
inline constexpr std::uint32_t kRecordBytes = 44;
// 0 means no surface. upload_texture creates one only in that case, and has the service write the
// id straight into this field.
inline constexpr std::uint32_t kRecSurface = 0;
inline constexpr std::uint32_t kRecMaterial = 4;
// Its meaning follows the flags: palette indices for an indexed upload, the address of a name text
// when kNamedByText is set, and a 16-bit texel copy once ensure_source_pixels has run.
inline constexpr std::uint32_t kRecPixels = 8;
// With kPixelsSaved this is a block to free. For a true-colour record without kNamedByText, it is
// the number given to open_image.
inline constexpr std::uint32_t kRecSaved = 12;  // saved source pixels, the image number
inline constexpr std::uint32_t kRecFlags = 16;
inline constexpr std::uint32_t kRecWidth = 20;  // signed 16-bit
inline constexpr std::uint32_t kRecHeight = 22;
// The size chosen for the texture surface, which can be larger than the picture after rounding.
inline constexpr std::uint32_t kRecSurfaceWidth = 24;
inline constexpr std::uint32_t kRecSurfaceHeight = 26;
// Exchanged with the first size at the end of an upload when kReplacementFile or kTrueColour is
// set.
inline constexpr std::uint32_t kRecSecondWidth = 28;
inline constexpr std::uint32_t kRecSecondHeight = 30;
// 0 makes upload_texture search the palette cache by key.
inline constexpr std::uint32_t kRecPalette = 32;
// The two links form a list between kListHead and kListTail, with 0 at either end.
inline constexpr std::uint32_t kRecNext = 36;
inline constexpr std::uint32_t kRecPrevious = 40;

// Record flags.
inline constexpr std::uint32_t kOwnsPixels = 0x001;
inline constexpr std::uint32_t kReplacementFile = 0x004;
inline constexpr std::uint32_t kTrueColour = 0x008;
// Cleared by an upload as soon as it produces a texel of 0, which stands for a see-through pixel.
inline constexpr std::uint32_t kOpaque = 0x010;
inline constexpr std::uint32_t kOwnsPalette = 0x020;
inline constexpr std::uint32_t kNamedByText = 0x040;
// Makes a true-colour upload write one flat grey instead of the file's colours.
inline constexpr std::uint32_t kGrey = 0x080;
inline constexpr std::uint32_t kColourZeroClear = 0x100;
inline constexpr std::uint32_t kPixelsSaved = 0x200;

// Palette cache record.
inline constexpr std::uint32_t kPalKey = 0;
// Indexed uploads handle 16 and 256 entries. Another count leaves the staging surface unwritten.
inline constexpr std::uint32_t kPalCount = 4;
inline constexpr std::uint32_t kPalTexture = 8;   // 16-bit texture colours
inline constexpr std::uint32_t kPalConsole = 12;  // 15-bit console colours
inline constexpr std::uint32_t kPalNext = 16;

// Retail globals.
inline constexpr std::uint32_t kRecordCount = 0x6A04D4;
inline constexpr std::uint32_t kTexturePixelFormat = 0x6A04D8;
inline constexpr std::uint32_t kColourBits = 0x6A04F8;    // red, green, blue, alpha bit counts, 4 apart
inline constexpr std::uint32_t kColourShifts = 0x6A0508;  // red, green, blue, alpha shifts (bytes), 4 apart
inline constexpr std::uint32_t kListHead = 0x6A051C;
inline constexpr std::uint32_t kListTail = 0x6A0520;
inline constexpr std::uint32_t kPaletteHead = 0x6A0524;
// Consulted only when a surface is about to be created. Power-of-two rounding comes before
// squaring.
inline constexpr std::uint32_t kPowerOfTwo = 0x6A052C;
inline constexpr std::uint32_t kSquare = 0x6A0530;
inline constexpr std::uint32_t kLargestWidth = 0x6A0534;
inline constexpr std::uint32_t kLargestHeight = 0x6A0538;
// Applied after the upper limits, so the minimum also holds for a size that fell back to the
// picture's own.
inline constexpr std::uint32_t kSmallestWidth = 0x6A053C;
inline constexpr std::uint32_t kSmallestHeight = 0x6A0540;
inline constexpr std::uint32_t kDumpSwitch = 0x6A0544;
inline constexpr std::uint32_t kImageFolder = 0x6A0548;
inline constexpr std::uint32_t kFullScreenSprite = 0x6A04C8;
using pcplatform::screen::kScreenWidth;
using pcplatform::screen::kScreenHeight;
using pcplatform::screen::kSoftwareRenderer;
inline constexpr std::uint32_t kMaterialSwitch = 0x29DA3A5;  // byte

// Scratch words.
inline constexpr std::uint32_t kImageName = 0x7FF06800;
inline constexpr std::uint32_t kFormatBlock = 0x7FF06900;
// Each 124-byte description here has a 128-byte slot: 0x7FF06920 + 128 is kTextureDesc.
inline constexpr std::uint32_t kStagingDesc = 0x7FF06920;
inline constexpr std::uint32_t kTextureDesc = 0x7FF069A0;
inline constexpr std::uint32_t kStagingId = 0x7FF06A20;
inline constexpr std::uint32_t kLockDesc = 0x7FF06A30;
// Left, top, right and bottom, 16 bytes that end where kFileHeader starts.
inline constexpr std::uint32_t kBlitRect = 0x7FF06AB0;
inline constexpr std::uint32_t kFileHeader = 0x7FF06AC0;
inline constexpr std::uint32_t kInfoHeader = 0x7FF06AD0;
inline constexpr std::uint32_t kFileHeaderBytes = 14;
inline constexpr std::uint32_t kInfoHeaderBytes = 40;

// Surface descriptions.
inline constexpr std::uint32_t kDescBytes = 124;
inline constexpr std::uint32_t kDescHeight = 8;
inline constexpr std::uint32_t kDescWidth = 12;
inline constexpr std::uint32_t kDescPitch = 16;
inline constexpr std::uint32_t kDescPixels = 36;
inline constexpr std::uint32_t kDescCaps = 104;
inline constexpr std::uint32_t kDescCaps2 = 108;
inline constexpr std::uint32_t kStagingCaps = 0x1800;
inline constexpr std::uint32_t kTextureCaps = 0x1000;
inline constexpr std::uint32_t kTextureCaps2 = 0x10;
inline constexpr std::uint32_t kLockWrite = 0x820;
inline constexpr std::uint32_t kLockRead = 0x810;

// Retail routines and seams reached by address.
inline constexpr std::uint32_t kCrtNew = 0x5002FE;
inline constexpr std::uint32_t kCrtFree = 0x5002F3;
inline constexpr std::uint32_t kCrtSprintf = 0x5002A1;
inline constexpr std::uint32_t kPrintfLog = 0x4CF850;
inline constexpr std::uint32_t kFileOpen = 0x4E75B0;
inline constexpr std::uint32_t kFileSeek = 0x4E79F0;
inline constexpr std::uint32_t kFileRead = 0x4E7AD0;
inline constexpr std::uint32_t kFileClose = 0x4E7BC0;
inline constexpr std::uint32_t kBitCount = 0x4D0A20;
inline constexpr std::uint32_t kLowestBit = 0x4D0A40;
inline constexpr std::uint32_t kAttachToMaterial = 0x4DA3E0;
inline constexpr std::uint32_t kAllocPalette = 0x4DA460;
inline constexpr std::uint32_t kFreePalette = 0x4DA4B0;
inline constexpr std::uint32_t kMemDelete = 0x46F4D0;
inline constexpr std::uint32_t kAllocRecordAddress = 0x4D9880;
inline constexpr std::uint32_t kOpenImageAddress = 0x4D8DF0;
inline constexpr std::uint32_t kUploadTextureAddress = 0x4D8F10;
inline constexpr std::uint32_t kLoadIndexedBitmapAddress = 0x4D9950;

}  // namespace plankrun::runtime::texturekit
