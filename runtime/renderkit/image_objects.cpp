// RenderKit's image objects: the 2D image class family (raw image, sliced
// image, bitmap image, sprite) with its construction chain, image format,
// palette binding, destruction and accessors, and the 3-D image object: one
// model drawn in front of a fixed camera.

#include "runtime/core/guest_words.h"
#include "runtime/renderkit/image_layout.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

using namespace images;

namespace {

// A single slot: image_bind_palette sets it to 0 after a successful bind, so a second bind without
// another load in between finds nothing and reports kNoTextureAssert.
constexpr std::uint32_t kLastTexture = 0x562010;  // made by the last load, until bound

constexpr std::uint32_t kDepthAssert = 0x52DA58;
constexpr std::uint32_t kWidthAssert = 0x52DA40, kHeightAssert = 0x52DA24;
constexpr std::uint32_t kSliceWidthAssert = 0x52DA04, kSliceHeightAssert = 0x52D9E4;
constexpr std::uint32_t kOddSliceAssert = 0x52D9BC;
constexpr std::uint32_t kNoTextureAssert = 0x52DA70;
constexpr std::uint32_t kVramSpriteAssert = 0x52DA8C;

constexpr std::uint32_t kAttachToMaterial = 0x4DA3E0;
constexpr std::uint32_t kReleaseMaterialTexture = 0x4DA400;
constexpr std::uint32_t kRecordField20 = 0x4D9F40;  // the texture's palette cache record
constexpr std::uint32_t kGrayTexture = 0x4D9F50;
constexpr std::uint32_t kClassDelete = 0x466BB0;  // CClass_OpDelete

constexpr std::uint8_t kNeutralTint = 128;
// One in Q12, which leaves a size as it is: scaled(100, 4096) is 409600 >> 12 = 100.
constexpr std::int32_t kUnitScale = 4096;
constexpr std::uint16_t kWholeSlice = 255;

// The 3-D image object.
constexpr std::uint32_t kImageVtable = 0x518A48;
constexpr std::uint32_t kInitObjectRecord = 0x47FDB0;     // PSX_InitObjectRecord
constexpr std::uint32_t kDestroyObjectRecord = 0x47FE20;  // PSX_DestroyObjectRecord
constexpr std::uint32_t kObjectFree = 0x47FD60;           // Object_Free
constexpr std::uint32_t kSelectNamedRegion = 0x47FE30;    // Object_SelectNamedPsxRegion
constexpr std::uint32_t kFindModelIndex = 0x4B1DE0;       // PSX_FindModelIndexByChecksum
constexpr std::uint32_t kRenderObjects = 0x45F530;        // M3D_RenderObjects
constexpr std::uint32_t kRegionName = 0x52CA44;
constexpr std::uint32_t kModelChecksum = 0x4605A8D0;
constexpr std::uint32_t kObjectFlags = 5, kObjectX = 8, kObjectY = 12, kAngleX = 20, kAngleZ = 24;
constexpr std::uint32_t kModelIndex = 26, kObjectRegion = 31, kObjectScale = 40;
constexpr std::uint32_t kRaised = 0x14000;  // 20 units in Q12
constexpr std::uint16_t kTilt = 384, kQuarterScale = 1024;
// The fixed camera record, its matrix and the word that marks its pass.
constexpr std::uint32_t kCamera = 0x561F68, kCameraMatrix = kCamera + 52, kCameraPosition = kCamera + 4;
constexpr std::uint32_t kCameraPass = 0x56200C;
constexpr std::int32_t kCameraDistance = -100;

}  // namespace

// 0x456C60 SlicedImage_BaseConstruct
std::uint32_t RenderKit::sliced_base_construct(std::uint32_t image) {
  // The innermost step of the construction chain. Its vtable is provisional for the larger
  // classes, which write their own over the same word once this returns.
  core::GuestWords g(bridge.memory);
  g.set_u32(image, kRawVtable);
  // An anchor of 0 is the near edge, so anchor_offset gives 0 for a new image whatever its size.
  for (std::uint32_t field : {kSemi, kShaded, kBlend, kAnchorX, kAnchorY}) g.set_u8(image + field, 0);
  for (std::uint32_t i = 0; i < 3; ++i) g.set_u8(image + kTint + i, kNeutralTint);
  g.set_u32(image + kScale, kUnitScale);
  return image;
}

// 0x456CD0 SlicedImage_Construct
std::uint32_t RenderKit::sliced_construct(std::uint32_t image) {
  core::GuestWords g(bridge.memory);
  // The base step has to run first, because it writes kRawVtable to the word that the next line
  // sets to the sliced table.
  sliced_base_construct(image);
  g.set_u32(image, kSlicedVtable);
  g.set_u8(image + kBindByte, 0);
  g.set_u8(image + kSpareByte, 0);
  // Zero marks that no block is held; sliced_remove_from_memory frees the block only when this
  // field is nonzero.
  g.set_u32(image + kHeapBlock, 0);
  return image;
}

// 0x456D10 FontGlyph_ConstructImage
std::uint32_t RenderKit::font_glyph_construct(std::uint32_t image, std::uint32_t unused, std::uint32_t width,
                                              std::uint32_t height, std::uint32_t slice_width,
                                              std::uint32_t slice_height, std::uint32_t depth, std::uint32_t clut) {
  // Setting the format ends by binding the pending texture, so a texture must have been loaded
  // before this constructor is called.
  sliced_construct(image);
  font_glyph_set_image_format(image, unused, width, height, slice_width, slice_height, depth, clut);
  return image;
}

// 0x456E10 FontGlyph_SetImageFormat: the limits are reported and the values kept.
void RenderKit::font_glyph_set_image_format(std::uint32_t image, std::uint32_t, std::uint32_t width,
                                            std::uint32_t height, std::uint32_t slice_width,
                                            std::uint32_t slice_height, std::uint32_t depth, std::uint32_t clut) {
  // The fields keep only the low 16 bits of each argument, while the range checks further down
  // test the full 32-bit values.
  core::GuestWords g(bridge.memory);
  g.set_u16(image + kHeight, static_cast<std::uint16_t>(height));
  g.set_u16(image + kSliceWidth, static_cast<std::uint16_t>(slice_width));
  g.set_u16(image + kClut, static_cast<std::uint16_t>(clut));
  g.set_u16(image + kWidth, static_cast<std::uint16_t>(width));
  g.set_u16(image + kSliceHeight, static_cast<std::uint16_t>(slice_height));

  // Only the low byte of the depth counts, so 0x104 is taken as 4.
  const std::uint8_t bits = static_cast<std::uint8_t>(depth);
  if (bits != 4 && bits != 8 && bits != 16) bridge.services.assert_failed(kDepthAssert);
  // A depth that was reported above still gets a mode: whatever is not 4 or 8 ends as kMode16.
  const std::uint8_t mode = bits == 4 ? kMode4 : bits == 8 ? kMode8 : kMode16;
  g.set_u8(image + kColourMode, mode);

  // The subtraction is unsigned, so a width of 0 wraps to 0xFFFFFFFF and fails the same test as
  // one that is too large. Widths 1 to 639 pass, and so do heights 1 to 479 in the next test.
  if (width - 1 >= 639) bridge.services.assert_failed(kWidthAssert);
  if (height - 1 >= 479) bridge.services.assert_failed(kHeightAssert);
  // Unlike the image size, a slice size may be 0 here, since 0 asks for the default that is filled
  // in below.
  if (slice_width >= 640) bridge.services.assert_failed(kSliceWidthAssert);
  if (slice_height >= 480) bridge.services.assert_failed(kSliceHeightAssert);
  if (mode == kMode8 && (slice_width & 1) != 0) bridge.services.assert_failed(kOddSliceAssert);
  // A slice size of 0 is stored as 255. The parity test above looks at the argument and not at the
  // field, so this odd value raises no report in 8-bit mode.
  if (slice_width == 0) g.set_u16(image + kSliceWidth, kWholeSlice);
  if (slice_height == 0) g.set_u16(image + kSliceHeight, kWholeSlice);
  // The bind comes last, and its second argument is ignored by image_bind_palette.
  image_bind_palette(image, 0);
}

// 0x457090 Image_BindPalette: the texture of the last load becomes the image's.
void RenderKit::image_bind_palette(std::uint32_t image, std::uint32_t) {
  core::GuestWords g(bridge.memory);
  g.set_u16(image + kBindA, 0);
  g.set_u16(image + kBindB, 0);
  g.set_u8(image + kBindByte, 0);
  // The texture field lies inside the embedded material record, at 16 + 20 = 36. A texture already
  // held there is released before another is attached to the same material.
  const std::uint32_t own = g.u32(image + kTexture);
  if (own != 0) bridge.engine(kReleaseMaterialTexture, {own});
  const std::uint32_t texture = g.u32(kLastTexture);
  // Without a pending texture the attach is skipped; the bind fields have been zeroed by then.
  if (texture == 0) {
    bridge.services.assert_failed(kNoTextureAssert);
    return;
  }
  bridge.engine(kAttachToMaterial, {image + kMaterial, texture});
  // Emptied only after the attach, so that the next image cannot take the same texture.
  g.set_u32(kLastTexture, 0);
}

// 0x457660 VramSprite_Construct: video-memory sprites are not supported; an empty bitmap image.
std::uint32_t RenderKit::vram_sprite_construct(std::uint32_t image, std::uint32_t, std::uint32_t, std::uint32_t,
                                               std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
  // The object is built up to its bitmap vtable before the report, and the caller gets its address
  // back as from the other constructors. The seven remaining arguments are not read.
  sliced_construct(image);
  core::GuestWords(bridge.memory).set_u32(image, kBmpVtable);
  bridge.services.assert_failed(kVramSpriteAssert);
  return image;
}

// 0x457870 Sprite_Construct
std::uint32_t RenderKit::sprite_construct(std::uint32_t image, std::uint32_t name, std::uint32_t,
                                          std::uint32_t slice_width, std::uint32_t slice_height) {
  core::GuestWords g(bridge.memory);
  // The sprite's third argument is ignored and 0 goes to the bitmap constructor in its place; the
  // name and slice sizes pass through unchanged.
  bmp_image_construct(image, name, 0, slice_width, slice_height);
  // Written after the bitmap construction, so that the sprite table is the one that stays.
  g.set_u32(image, kSpriteVtable);
  g.set_u8(image + kAspect, 1);
  return image;
}

// 0x456D90 SlicedImage2__removeFromMemory
void RenderKit::sliced_remove_from_memory(std::uint32_t image) {
  // The common end of the sliced, bitmap and sprite destructors. It gives up the texture and the
  // heap block but leaves the object's own storage to the scalar deletes.
  core::GuestWords g(bridge.memory);
  g.set_u32(image, kSlicedVtable);
  bridge.engine(kReleaseMaterialTexture, {g.u32(image + kTexture)});
  const std::uint32_t block = g.u32(image + kHeapBlock);
  if (block != 0) mem_free(block);
  g.set_u32(image, kClassBaseVtable);
}

// 0x456CF0 SlicedImage_ScalarDelete
std::uint32_t RenderKit::sliced_scalar_delete(std::uint32_t image, std::uint32_t flags) {
  sliced_remove_from_memory(image);
  // Bit 0 of the flags asks for the storage to be freed as well. With the bit clear the object is
  // only torn down, as suits one embedded in something larger; with it set, the returned address
  // must not be used as an object again.
  if ((flags & 1) != 0) bridge.engine(kClassDelete, {image});
  return image;
}

// 0x4576F0 BmpImage_Destruct
void RenderKit::bmp_image_destruct(std::uint32_t image) {
  // The table is set back to this class before the next destructor runs, so the object has the
  // type of the level being torn down.
  core::GuestWords(bridge.memory).set_u32(image, kBmpVtable);
  sliced_remove_from_memory(image);
}

// 0x457520 BmpImage_ScalarDelete
std::uint32_t RenderKit::bmp_image_scalar_delete(std::uint32_t image, std::uint32_t flags) {
  bmp_image_destruct(image);
  if ((flags & 1) != 0) bridge.engine(kClassDelete, {image});
  return image;
}

// 0x4578C0 Sprite_Destruct
void RenderKit::sprite_destruct(std::uint32_t image) {
  // For a sprite the vtable word passes through 0x518A7C, 0x518A68 and 0x518A54 and ends at
  // 0x5184B4, one step for each destructor in the chain.
  core::GuestWords(bridge.memory).set_u32(image, kSpriteVtable);
  bmp_image_destruct(image);
}

// 0x4578A0 Sprite_ScalarDelete
std::uint32_t RenderKit::sprite_scalar_delete(std::uint32_t image, std::uint32_t flags) {
  sprite_destruct(image);
  if ((flags & 1) != 0) bridge.engine(kClassDelete, {image});
  return image;
}

// 0x4573E0 RawImage_Destruct: the raw image owns no texture.
void RenderKit::raw_destruct(std::uint32_t image) { core::GuestWords(bridge.memory).set_u32(image, kClassBaseVtable); }

// 0x457400 RawImage_ScalarDelete
std::uint32_t RenderKit::raw_scalar_delete(std::uint32_t image, std::uint32_t flags) {
  raw_destruct(image);
  if ((flags & 1) != 0) bridge.engine(kClassDelete, {image});
  return image;
}

// 0x456C90 SlicedImage_PaletteSource: the colours the image's palette was made from.
std::uint32_t RenderKit::sliced_palette_source(std::uint32_t image) {
  // The palette is reached in two steps: the image's texture leads to its cache record, and the
  // record to the source colours.
  const std::uint32_t texture = core::GuestWords(bridge.memory).u32(image + kTexture);
  return cache_source(bridge.engine_value(kRecordField20, {texture}));
}

// 0x456CB0 SlicedImage_SetPalette
void RenderKit::sliced_set_palette(std::uint32_t image, std::uint32_t colours) {
  // The colours are changed through the texture's cache record; no field of the image itself is
  // written.
  const std::uint32_t texture = core::GuestWords(bridge.memory).u32(image + kTexture);
  cache_set_colours(bridge.engine_value(kRecordField20, {texture}), colours);
}

// 0x457810 Image_TextureValue: the image's texture turned grey in place.
std::uint32_t RenderKit::image_texture_value(std::uint32_t image) {
  return bridge.engine_value(kGrayTexture, {core::GuestWords(bridge.memory).u32(image + kTexture)});
}

// 0x457820 SlicedImage2__screenWidth
std::uint32_t RenderKit::image_scaled_width(std::uint32_t image) {
  // The stored width is signed and the scale is Q12, so 320 at a scale of 2048 gives 655360 >> 12
  // = 160. The shift rounds down: 5 at 2048 gives 2.
  core::GuestWords g(bridge.memory);
  return static_cast<std::uint32_t>(scaled(g.i16(image + kWidth), g.i32(image + kScale)));
}

// 0x457830 SlicedImage2__screenHeight
std::uint32_t RenderKit::image_scaled_height(std::uint32_t image) {
  core::GuestWords g(bridge.memory);
  return static_cast<std::uint32_t>(scaled(g.i16(image + kHeight), g.i32(image + kScale)));
}

// 0x4564B0 Image_Construct: the model of the image checksum, raised and tilted, at a quarter size.
std::uint32_t RenderKit::image_construct(std::uint32_t image, std::uint32_t x, std::uint32_t y) {
  core::GuestWords g(bridge.memory);
  // The record is initialised first, because the flags line below adds to what this call leaves
  // and the fields after it replace its values.
  bridge.thiscall(kInitObjectRecord, image);
  // The bit is added with an OR so that the other flags stay as the initialiser set them.
  g.set_u8(image + kObjectFlags, static_cast<std::uint8_t>(g.u8(image + kObjectFlags) | 2));
  g.set_u16(image + kAngleZ, 0);
  g.set_u32(image + kObjectX, x);
  g.set_u32(image, kImageVtable);
  // Raising subtracts, so y grows downwards. The arithmetic wraps: a y of 0 becomes 0xFFFEC000,
  // which is -81920 or -20 units as a signed Q12 value.
  g.set_u32(image + kObjectY, y - kRaised);
  g.set_u16(image + kAngleX, kTilt);
  // The region must be chosen before the model lookup below, which reads the object's region byte.
  bridge.thiscall(kSelectNamedRegion, image, {kRegionName});
  // Three 16-bit scales lie side by side at offsets 40, 42 and 44; 1024 of 4096 is a quarter.
  for (std::uint32_t axis = 0; axis < 3; ++axis) g.set_u16(image + kObjectScale + 2 * axis, kQuarterScale);
  const std::uint32_t model = bridge.engine_value(kFindModelIndex, {kModelChecksum, g.u8(image + kObjectRegion)});
  g.set_u16(image + kModelIndex, static_cast<std::uint16_t>(model));
  return image;
}

// 0x456570 Image_Destruct
void RenderKit::image_destruct(std::uint32_t image) {
  core::GuestWords(bridge.memory).set_u32(image, kImageVtable);
  bridge.thiscall(kDestroyObjectRecord, image);
}

// 0x456550 Image_ScalarDelete
std::uint32_t RenderKit::image_scalar_delete(std::uint32_t image, std::uint32_t flags) {
  image_destruct(image);
  // This object goes back through Object_Free, not through the class delete that the 2D images
  // use.
  if ((flags & 1) != 0) bridge.engine(kObjectFree, {image});
  return image;
}

// 0x456580 Image_RenderObject: the object and those linked after it, seen
// from the fixed camera 100 units in front.
void RenderKit::render_single_object(std::uint32_t object) {
  core::GuestWords g(bridge.memory);
  geometry.set_identity_matrix(kCameraMatrix);
  // The position words are filled before the matrix, since matrix_set_translation reads them from
  // guest memory.
  g.set_u32(kCameraPosition, 0);
  g.set_u32(kCameraPosition + 4, 0);
  g.set_u32(kCameraPosition + 8, static_cast<std::uint32_t>(kCameraDistance));
  geometry.math.matrix_set_translation(kCameraMatrix, kCameraPosition);
  // The camera is set up only once its matrix and position are complete.
  setup_camera(kCamera);
  // The mark is up only around the render call and is cleared afterwards, so that later passes are
  // not taken for this one.
  g.set_u32(kCameraPass, 1);
  bridge.engine(kRenderObjects, {object});
  g.set_u32(kCameraPass, 0);
}

}  // namespace plankrun::runtime::renderkit
