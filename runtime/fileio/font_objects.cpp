// The font object's in-place construction and deleting destructor, and the
// diagnostic font test screen.

#include "runtime/bridge/guest_scalar.h"
#include "runtime/fileio/file_layer.h"
#include "runtime/fileio/file_loader.h"
#include "runtime/fileio/font_record.h"

namespace plankrun::runtime::fileio {

namespace {

// The font test screen's font, text and flags.
constexpr std::uint32_t kTestFontName = 0x525458;
constexpr std::uint32_t kTestText = 0x52BD18;
constexpr std::uint32_t kQuit = 0x56B0D9;    // byte
constexpr std::uint32_t kShrink = 0x56B038;  // byte
constexpr std::uint32_t kGrow = 0x56B058;    // byte
// The scale is Q12, so one step is 16 / 4096, or 1/256 of full size.
constexpr std::int32_t kScaleStep = 16;

// Retail routines the screen calls by address.
constexpr std::uint32_t kFontLoad = 0x44ADA0;
constexpr std::uint32_t kFontUnload = 0x44B0A0;
constexpr std::uint32_t kClearOrderingTable = 0x4302C0;  // HiRes_ClearOTag
constexpr std::uint32_t kCounter = 0x4E8960;             // an empty retail counter stub
constexpr std::uint32_t kFrameTick = 0x4F7CE0;           // Game_FrameTick seam
constexpr std::uint32_t kFrameClock = 0x4F5FF0;          // Timer_UpdateFrameClock
constexpr std::uint32_t kFrameRate = 0x4DAE00;           // FrameRate_Update
constexpr std::uint32_t kFlipClear = 0x4304B0;           // Db_FlipClear
constexpr std::uint32_t kResetPrimitives = 0x4B0950;     // Screen_ResetPrimitives
constexpr std::uint32_t kSetDrawArea = 0x4B0800;         // Screen_SetDrawArea
constexpr std::uint32_t kFillRect = 0x4B0600;            // Screen_FillRect
constexpr std::uint32_t kEmptyStub = 0x4E8740;
constexpr std::uint32_t kDisplayDraw = 0x430510;         // Db_DisplayDraw
constexpr std::uint32_t kPollHost = 0x466C00;

}  // namespace

std::uint32_t FileLoader::font_construct(std::uint32_t self) {
  set_word(self, font::kClass);
  // Only this field and the class word are written; the rest of the object keeps what its memory
  // held.
  set_word(self + font::kClut, 0xFFFFFFFFu);
  return self;
}

std::uint32_t FileLoader::font_scalar_delete(std::uint32_t self, std::uint32_t flags) {
  // The base class word goes in before the free, since the object's memory must not be written
  // once it has been released.
  set_word(self, font::kBaseClass);
  if ((flags & 1) != 0) bridge.engine(routine::kClassDelete, {self});
  // The address comes back in both cases; with bit 0 set it names an object already handed to the
  // delete routine, so it must not be used to reach fields.
  return self;
}

void FileLoader::font_test_loop() {
  auto& memory = bridge.memory;
  const auto put_byte = [&](std::uint32_t address, std::uint32_t value) {
    guest::write_scalar(memory, address, static_cast<std::uint8_t>(value));
  };
  const auto get_byte = [&](std::uint32_t address) { return guest::read_scalar<std::uint8_t>(memory, address); };

  bridge.engine(kClearOrderingTable, {0, 0, 1, 0});
  bridge.engine(kCounter, {1});
  bridge.engine(kCounter, {0xFFFFFFFFu});
  bridge.engine_value(kCounter, {0xFFFFFFFFu});
  const std::uint32_t shown = bridge.engine_value(kFontLoad, {kTestFontName});
  put_byte(kQuit, 0);
  put_byte(kShrink, 0);
  put_byte(kGrow, 0);
  // Q12 again: 4096 draws the text at scale 1.0.
  std::int32_t scale = 4096;
  std::uint32_t top = 0;
  for (;;) {
    const std::uint32_t tick = bridge.engine_value(kFrameTick);
    // Both flags take the low byte of the same tick before the frame's routines run. If neither
    // byte changes before the tests below and the tick byte is not 0, the scale goes 4096, 4080,
    // 4096 and ends where it began.
    put_byte(kShrink, tick);
    put_byte(kGrow, tick);
    bridge.engine(kFrameClock);
    bridge.engine(kFrameRate);
    bridge.engine(kFlipClear);
    bridge.engine(kResetPrimitives);
    // The area's top alternates between 0 and 256 from frame to frame, while its size stays 512 by
    // 240.
    bridge.engine(kSetDrawArea, {0, top, 512, 240});
    bridge.engine(kFillRect, {0, 0, 512, 240, 0, 0, 255});
    if (get_byte(kShrink) != 0) {
      // Clearing the flag as it is used makes one request move the scale by one step.
      put_byte(kShrink, 0);
      scale -= kScaleStep;
    }
    if (get_byte(kGrow) != 0) {
      put_byte(kGrow, 0);
      scale += kScaleStep;
    }
    // If the font did not load, its fields and its draw are skipped, but the loop still fills the
    // screen and polls the host, so it can be left.
    if (shown != 0) {
      set_word(shown + font::kAlignX, 1);
      set_word(shown + font::kAlignY, 1);
      put_byte(shown + font::kFlag32, 0);
      // The fields are written anew each frame and before the draw call, so the scale changed
      // above takes effect in the same frame.
      set_word(shown + font::kScale, static_cast<std::uint32_t>(scale));
      set_word(shown + font::kRed, 182);
      set_word(shown + font::kGreen, 132);
      set_word(shown + font::kBlue, 36);
      // The position 256, 120 is the middle of the 512 by 240 area.
      bridge.virtual_call(shown, 1, {256, 120, kTestText, 0});
    }
    bridge.engine(kEmptyStub, {0});
    // The frame is paced by the frame tick above: the retail counter never
    // moves here, so its wait is one reading of it.
    bridge.engine_value(kCounter, {0xFFFFFFFFu});
    bridge.engine(kDisplayDraw);
    bridge.engine(routine::kUpdateActions);
    // Only the low byte of the poll result is kept and tested. The test comes at the end of the
    // pass, so at least one frame is drawn.
    put_byte(kQuit, bridge.engine_value(kPollHost));
    top = 256 - top;
    if (get_byte(kQuit) != 0) {
      // The font is released by name, not by the object's address, and this is the loop's one way
      // out.
      bridge.engine(kFontUnload, {kTestFontName});
      return;
    }
  }
}

}  // namespace plankrun::runtime::fileio
