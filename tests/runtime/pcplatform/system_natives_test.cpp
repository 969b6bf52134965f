/*
 * Checks the table that maps guest addresses to native routines, and that calls made through it
 * work on guest records. The fixture publishes one set of kits built over the test's own memory
 * and services, so a thunk reads and writes the same words the test seeds and inspects. One test
 * compares the name, convention and stack word count of fifty rows; the other calls four routines
 * through their thunks and checks results, output words and argument narrowing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "kitdll/kits/kits_instance.h"
#include "kitdll/natives/native_tables.h"
#include "tests/runtime/pcplatform/system_fixture.h"

namespace plankrun::testing {
namespace {

// The kits over the whole arena, installed for the test's duration, so the
// natives run on records at their retail addresses.
struct SystemNatives : SystemFixture {
  // The base fixture is built first, so its memory and services exist when the kits take them. The
  // global gets a plain pointer; ownership stays with the unique_ptr.
  SystemNatives() : kits(std::make_unique<kitdll::Kits>(a.memory, a.services)) { kitdll::g_kits = kits.get(); }
  // This body runs before the kits member is destroyed, so the global is never left pointing at
  // freed kits.
  ~SystemNatives() override { kitdll::g_kits = nullptr; }

  static const kitdll::Native& native(std::uint32_t address) {
    const kitdll::Native* row = kitdll::find_native(address);
    EXPECT_NE(row, nullptr) << std::hex << address;
    return *row;
  }

  std::unique_ptr<kitdll::Kits> kits;
};

TEST_F(SystemNatives, EveryRoutineIsReachableByItsRetailAddress) {
  struct Row {
    std::uint32_t address;
    const char* name;
    int convention;
    int stack_words;
  };
  // Stack words leave out the register slots: SDXMouse_SetBounds has convention 2 and 4 stack
  // words and is called with six words, while WINMAIN_ScreenDimensions has convention 0 and 2, and
  // is called with two.
  const Row rows[] = {
      {0x40B5C0, "Camera_ResetA", 0, 0},
      {0x40B610, "Camera_ResetB", 0, 0},
      {0x44B1C0, "FallingText_ConstructStatic", 0, 0},
      {0x4BB220, "Resource_VersionTag", 0, 1},
      {0x4CEBB0, "VideoWin_SetOption", 2, 3},
      {0x4CEC70, "VideoWin_Draw", 2, 0},
      {0x4CECE0, "VideoWin_Step", 2, 0},
      {0x4CED80, "VideoWin_BuildModeNames", 2, 1},
      {0x4CEFB0, "VideoWin_PadChoice", 2, 1},
      {0x4CF030, "VideoOptions_Load", 0, 0},
      {0x4CF300, "VideoOptions_Save", 0, 0},
      {0x4CF420, "WINMAIN_BuildDisplayModeList", 0, 0},
      {0x4D0A20, "D3D_BitCount", 0, 1},
      {0x4D0A40, "D3D_LowestBit", 0, 1},
      {0x4D0BC0, "D3D_BeginScene", 0, 2},
      {0x4D3600, "D3D_SubmitViewportRect", 0, 1},
      {0x4D3A40, "D3D_BuildReverseCommandList", 0, 1},
      {0x4D3A70, "D3D_ReversePush", 0, 1},
      {0x4D3AB0, "D3D_InitListHeap", 0, 2},
      {0x4D40D0, "D3DPOLY_EndScene", 0, 0},
      {0x4D4120, "D3D_BuildGammaTable", 0, 1},
      {0x4D6090, "D3D_DrawUnitRectangle", 2, 0},
      {0x4D60C0, "D3D_DrawEightRectangle", 2, 0},
      {0x4D60F0, "D3D_DrawSixteenRectangle", 2, 0},
      {0x4D7430, "Init_PolyBuf", 0, 0},
      {0x4D7480, "Free_PolyBuf", 0, 0},
      {0x4D7DB0, "D3D_CopyScreen", 2, 2},
      {0x4D8B20, "D3DTex_DestroyAll", 0, 0},
      {0x4D8C60, "D3DTex_LoadBitmap", 0, 6},
      {0x4D8CD0, "D3DTex_PrepareTexture", 0, 4},
      {0x4D98D0, "D3DTex_CreateExternalRecord", 0, 6},
      {0x4D9F10, "D3DTex_Bmp4Unsupported", 0, 4},
      {0x4DA3E0, "D3DTex_AttachToSceneMaterial", 0, 2},
      {0x4DA400, "D3DTex_ReleaseMaterialTexture", 0, 1},
      {0x4DAB20, "D3DTex_Reset", 0, 0},
      {0x4DAB30, "D3DTIMER_IsActive", 0, 0},
      {0x4DAE00, "FrameRate_Update", 0, 0},
      {0x4E74F0, "gameShutdown", 0, 0},
      {0x4EC930, "SDXMouse_SetBounds", 2, 4},
      {0x4F6140, "ZDSTUB_LoadCustomLevel", 0, 4},
      {0x4F62C0, "ZDSTUB_SaveCustomLevel", 0, 4},
      {0x4F6400, "ZDSTUB_DeleteCustomLevel", 0, 2},
      {0x4F6660, "WINMAIN_CanDoMode", 0, 3},
      {0x4F6850, "Setup_ProbeConfiguredFile", 0, 2},
      {0x4F6920, "WINMAIN_InstallSetup", 0, 0},
      {0x4F6B90, "WINMAIN_LoadOptions", 0, 0},
      {0x4F6C60, "WINMAIN_SaveOptions", 0, 0},
      {0x4F6D00, "WINMAIN_ScreenDimensions", 0, 2},
      {0x4F77F0, "D3D_DumpDeviceCaps", 0, 1},
      {0x4F86F0, "WINMAIN_ShutDown", 0, 0},
  };
  // A row dropped or added by accident stops the build instead of quietly changing what is
  // covered.
  static_assert(std::size(rows) == 50);
  for (const Row& row : rows) {
    const kitdll::Native& found = native(row.address);
    EXPECT_EQ(std::string(found.name), row.name);
    EXPECT_EQ(found.convention, row.convention) << row.name;
    EXPECT_EQ(found.stack_words, row.stack_words) << row.name;
  }
}

TEST_F(SystemNatives, ThunksRunTheAggregatesPcSystemOnGuestRecords) {
  // A plain routine: the words in order, the result back.
  EXPECT_EQ(native(0x4D0A40).thunk.words1(0x8000), 15u);
  put_word(0x29DA394, 800);
  put_word(0x29DA398, 600);
  native(0x4F6D00).thunk.words2(0x500000, 0x500004);
  EXPECT_EQ(a.i32s(0x500000, 2), (std::vector<int>{800, 600}));

  // A retail method: the object word, the second register slot, then the stack words.
  constexpr std::uint32_t kMouse = 0x6A3F20;
  // The position starts outside the new bounds on both axes: 700 is cut to the right edge 608 and
  // -5 is raised to 0. The 0xDEAD in the second register slot must leave no trace in the record.
  a.put_i32s(kMouse + 4, {700, -5});
  native(0x4EC930).thunk.words6(kMouse, 0xDEAD, 0, 0, 608, 448);
  EXPECT_EQ(a.i32s(kMouse + 4, 2), (std::vector<int>{608, 0}));
  EXPECT_EQ(a.i32s(kMouse + 20, 4), (std::vector<int>{0, 0, 608, 448}));

  // A byte argument takes only the word's low byte.
  put_word(0x29D8478, 1);
  // The mode record holds height before width. The memory word is 640 * 480 * 4 = 1228800, so six
  // bytes a pixel (1843200) do not fit. Reading all of 0x100 would give a nonzero flag; its low
  // byte is 0.
  a.put_i32s(0x29D847C + 8, {480, 640});
  put_word(0x29DA380, 1228800);
  EXPECT_EQ(native(0x4F6660).thunk.words3(640, 480, 0x100), 0u);  // flag 0: six bytes a pixel
  EXPECT_EQ(native(0x4F6660).thunk.words3(640, 480, 0x101), 1u);
}

}  // namespace
}  // namespace plankrun::testing
