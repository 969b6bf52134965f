// The render kit's palette and image natives at their retail addresses in
// the attached game library: every row, and the named services of the
// front-end code reaching them through the live host.

#include <gtest/gtest.h>

#include <cstdint>

#include "kitdll/attach/library_state.h"
#include "kitdll/host/standalone_host.h"
#include "tests/kitdll/attached_library.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kZone = 0x20000000;

class RenderServices : public ::testing::Test {
 protected:
  void SetUp() override {
    attach_library();
    for (std::uint32_t page : {0x535000u, 0x56B000u}) commit_guest(page, 0x1000);
    commit_guest(kZone, 0x10000);
  }
};

TEST_F(RenderServices, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x4564B0, "Image_Construct", 2, 2},
      {0x456550, "Image_ScalarDelete", 2, 1},
      {0x456570, "Image_Destruct", 2, 0},
      {0x456580, "Image_RenderObject", 0, 1},
      {0x456600, "Image_FlatRectangle", 0, 7},
      {0x456790, "Image_FlatRectangleNoTerminator", 0, 7},
      {0x4568D0, "Image_RectPrimitive", 0, 5},
      {0x4569A0, "Bmp_Depth", 0, 1},
      {0x456A00, "Bmp_Load4", 0, 6},
      {0x456A70, "Bmp_Load8", 0, 6},
      {0x456AE0, "MakeTransparentClut2", 0, 6},
      {0x456C60, "SlicedImage_BaseConstruct", 2, 0},
      {0x456C90, "SlicedImage_PaletteSource", 2, 0},
      {0x456CB0, "SlicedImage_SetPalette", 2, 1},
      {0x456CD0, "SlicedImage_Construct", 2, 0},
      {0x456CF0, "SlicedImage_ScalarDelete", 2, 1},
      {0x456D10, "FontGlyph_ConstructImage", 2, 7},
      {0x456D90, "SlicedImage2__removeFromMemory", 2, 0},
      {0x456E10, "FontGlyph_SetImageFormat", 2, 7},
      {0x457090, "Image_BindPalette", 2, 1},
      {0x457160, "SlicedImage_Draw", 2, 3},
      {0x4573E0, "RawImage_Destruct", 2, 0},
      {0x457400, "RawImage_ScalarDelete", 2, 1},
      {0x457420, "BmpImage_Construct", 2, 4},
      {0x457520, "BmpImage_ScalarDelete", 2, 1},
      {0x457540, "BmpImage_ConstructFromData", 2, 4},
      {0x457660, "VramSprite_Construct", 2, 7},
      {0x4576F0, "BmpImage_Destruct", 2, 0},
      {0x457700, "BmpImage_ReloadFromData", 2, 1},
      {0x457810, "Image_TextureValue", 2, 0},
      {0x457820, "SlicedImage2__screenWidth", 2, 0},
      {0x457830, "SlicedImage2__screenHeight", 2, 0},
      {0x457870, "Sprite_Construct", 2, 4},
      {0x4578A0, "Sprite_ScalarDelete", 2, 1},
      {0x4578C0, "Sprite_Destruct", 2, 0},
      {0x457940, "Sprite_DrawRotated", 2, 3},
      {0x457E10, "Image_LoadBmpIntoMaterial", 0, 3},
      {0x457F30, "Image_DecrementRegionTextures", 0, 1},
      {0x4581A0, "Image_ClearMaterialPalette", 0, 4},
      {0x48A0B0, "Pal_Init", 0, 2},
      {0x48A320, "Pal_Cleanup", 0, 0},
      {0x48A360, "Palette_AllocSourceLookupNode", 0, 1},
      {0x48A3B0, "RemovePaletteEntry", 0, 1},
      {0x48A400, "Palette_FindSourceLookupNode", 0, 1},
      {0x48A420, "Palette_ClearSourceLookup", 0, 0},
      {0x48A490, "GetFree16Slot", 0, 0},
      {0x48A500, "Free16Slot", 0, 1},
      {0x48A590, "GetFree256Slot", 0, 0},
      {0x48A7E0, "Palette_CreateFromPsxColors", 0, 3},
      {0x48AAD0, "Pal_CopyToMemory", 0, 2},
      {0x48AB00, "Pal_StoreFromMemory", 0, 2},
      {0x4DA460, "Palette_AllocCacheRecord", 0, 0},
      {0x4DA4B0, "D3DTEX_FreePaletteEntry", 0, 2},
      {0x4DA4D0, "Palette_FreeCacheRecord", 0, 2},
      {0x4DA550, "Palette_FreeAllCacheRecords", 0, 0},
      {0x4DA580, "Palette_CacheSource", 0, 1},
      {0x4DA590, "Palette_ReloadTexture", 0, 3},
      {0x4DA620, "Palette_SetCacheColours", 0, 2},
      {0x4DA680, "Palette_ConvertColors", 0, 3},
      {0x4DA780, "Palette_ConvertInPlace", 0, 2},
  });
}

TEST_F(RenderServices, TheNamedServicesReachTheSlotsAndTheImageSize) {
  auto& host = kitdll::g_standalone_host;
  poke_word(0x535FAC, 80);  // 80 16-colour slots at column 0, row 0
  poke_word(0x56B6F8, 0);
  poke_word(0x56B4F4, 0);
  const std::uint8_t taken = 0;
  poke(0x56B3F4 + 1, &taken, 1);
  host.call("free16_slot", {64}, {});
  EXPECT_EQ(*reinterpret_cast<const std::uint8_t*>(peek_text(0x56B3F4 + 1)), 1) << "identifier 64 is slot 1";

  poke_word(0x56B2F0, 0);
  EXPECT_EQ(host.call("palette_find_node", {0x1234}, {}), 0u) << "an empty list";

  const std::int16_t width = 100;
  poke(kZone + 64, &width, 2);
  poke_word(kZone + 12, 2048);
  EXPECT_EQ(host.call("sprite_width", {kZone}, {}), 50u);
}

}  // namespace
}  // namespace plankrun::testing
