// RenderKit's display buffer states: a buffer goes from idle to busy when it
// is submitted, to drawing when the vertical blank hands it to the drawing
// kit, to drawn when the draw sync reports completion, and on display at the
// following vertical blank.

#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/display_buffer_record.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;
using namespace display;

namespace {

// Db_Vblank copies this counter into kShownAt when a buffer goes on display.
constexpr std::uint32_t kFrameTicks = 0x56E31C;
// A non-zero word here makes Db_DisplayDraw call the draw sync before it walks its list; the
// submit path of Db_Render does not read it.
constexpr std::uint32_t kDrawSyncRequest = 0x561148;
constexpr std::uint32_t kMinusOne = 0xBF800000;  // f32 -1.0

// Retail assertion texts.
constexpr std::uint32_t kBothDrawnText = 0x527DA0, kBothBusyText = 0x527D80;
// Both belong to Db_WaitRender, which must not reuse a buffer that is still drawing or still
// queued.
constexpr std::uint32_t kStillDrawingText = 0x527DEC, kWaitBusyText = 0x527DD4;
constexpr std::uint32_t kPreviousBusyText = 0x527E4C, kRenderBusyText = 0x527E2C, kRenderDrawingText = 0x527E0C;

// Retail functions called by address.
constexpr std::uint32_t kBeginScene = 0x4D0BC0;
constexpr std::uint32_t kPresentFrame = 0x4D0C30;
constexpr std::uint32_t kClearOrderingTable = 0x4D3B00;
constexpr std::uint32_t kDrawPolygonList = 0x4D3160;
constexpr std::uint32_t kCalcPolyBufferEnd = 0x466BE0;
constexpr std::uint32_t kInitRectPrimitive = 0x4E87F0;
constexpr std::uint32_t kPause = 0x4C9300;
constexpr std::uint32_t kUtilsNothing = 0x4F39E0;
constexpr std::uint32_t kDbCallBack = 0x42FCD0;
constexpr std::uint32_t kSetDisplay = 0x4E86F0;    // PsxStub_ReturnArg_004e86f0
constexpr std::uint32_t kSetDraw = 0x4E8700;       // PsxStub_ReturnArg_004e8700
constexpr std::uint32_t kDrawSync = 0x4E8740;      // PsxStub_ReturnZero_004e8740
constexpr std::uint32_t kSetCallback = 0x4E8790;   // PsxStub_ReturnZero_004e8790
constexpr std::uint32_t kSetDisplayMask = 0x4E87A0;  // PsxStub_ReturnZero_004e87a0

// `field` is a byte offset from the record's address, and any non-zero word counts as set.
bool flag(const flat_memory::RetailMemory& memory, std::uint32_t buffer, std::uint32_t field) {
  return fields::u32_at(memory, buffer + field) != 0;
}
// Writes a whole 32-bit word, so it also serves for kShownAt, which holds a tick count and not a
// flag.
void set_flag(flat_memory::RetailMemory& memory, std::uint32_t buffer, std::uint32_t field, std::uint32_t value) {
  guest::write_scalar(memory, buffer + field, value);
}

}  // namespace

// 0x42FC70 Db_UpdateSky
void RenderKit::db_update_sky() {
  auto& memory = bridge.memory;
  const std::uint32_t sky = fields::u32_at(memory, kSkyColour);
  for (std::uint32_t buffer : {kFirst, kSecond}) {
    // All ones means no background clear. Only the enable byte is zeroed, so the three colour
    // bytes keep their old values. White, 0x00FFFFFF, is still an ordinary colour.
    if (sky == 0xFFFFFFFF) {
      guest::write_scalar(memory, buffer + kBackgroundClear, std::uint8_t{0});
      continue;
    }
    // The enable byte comes first, then the colour from its high byte down: 0x00112233 is stored
    // as 01 11 22 33. The top byte of the sky word is dropped.
    const std::uint8_t bytes[4] = {1, static_cast<std::uint8_t>(sky >> 16), static_cast<std::uint8_t>(sky >> 8),
                                   static_cast<std::uint8_t>(sky)};
    memory.write(buffer + kBackgroundClear, bytes, sizeof bytes);
  }
}

// 0x42FCD0 Db_CallBack
void RenderKit::db_callback() {
  auto& memory = bridge.memory;
  // With nothing drawing there is no completion to record, so the draw sync is not called.
  if (!flag(memory, kFirst, kDrawing) && !flag(memory, kSecond, kDrawing)) return;
  // Argument 1 asks for the state and a non-zero answer leaves both records untouched, so a later
  // call has to pick up the completion.
  if (bridge.engine_value(kDrawSync, {1}) != 0) return;  // drawing still in progress
  for (std::uint32_t buffer : {kFirst, kSecond}) {
    if (!flag(memory, buffer, kDrawing)) continue;
    set_flag(memory, buffer, kDrawing, 0);
    set_flag(memory, buffer, kDrawn, 1);
  }
}

// 0x42FD20 Db_Vblank
void RenderKit::db_vblank() {
  auto& memory = bridge.memory;
  if (flag(memory, kFirst, kDrawn) && flag(memory, kSecond, kDrawn)) bridge.services.assert_failed(kBothDrawnText);
  // Drawn buffers are shown before busy ones are started, because showing one takes the other off
  // display. If the first is drawn and the second is busy and on display, this loop frees the
  // second and the next loop can start it in the same call.
  for (std::uint32_t buffer : {kFirst, kSecond}) {
    if (!flag(memory, buffer, kDrawn)) continue;
    // A buffer's picture shows through the other record's display environment.
    bridge.engine(kSetDisplay, {other(buffer) + kDisplayEnvironment});
    set_flag(memory, buffer, kDrawn, 0);
    set_flag(memory, buffer, kOnDisplay, 1);
    // Clearing the partner's flag keeps at most one buffer marked on display, and it is what lets
    // the partner be drawn into again.
    set_flag(memory, other(buffer), kOnDisplay, 0);
    set_flag(memory, buffer, kShownAt, fields::u32_at(memory, kFrameTicks));
  }
  if (flag(memory, kFirst, kBusy) && flag(memory, kSecond, kBusy)) bridge.services.assert_failed(kBothBusyText);
  for (std::uint32_t buffer : {kFirst, kSecond}) {
    // A busy buffer starts only when neither buffer is drawing and it is not itself on display.
    // The flags are read afresh on each pass, so starting the first buffer holds the second back
    // until a later call.
    if (!flag(memory, buffer, kBusy) || flag(memory, buffer, kDrawing) || flag(memory, other(buffer), kDrawing) ||
        flag(memory, buffer, kOnDisplay)) {
      continue;
    }
    // A buffer held back above stays busy and is tried again at the next call.
    set_flag(memory, buffer, kBusy, 0);
    set_flag(memory, buffer, kDrawing, 1);
    bridge.engine(kSetDraw, {buffer});
    // Entries are 8 bytes and the walk starts at the last one: a table of 1024 entries starts at
    // base + 8184. Low entries are therefore reached last.
    bridge.engine(kDrawPolygonList, {fields::u32_at(memory, buffer + kTableAllocation) + 8 * db_ot_size() - 8});
  }
}

// 0x42FED0 Db_WaitRender
void RenderKit::db_wait_render() {
  auto& memory = bridge.memory;
  const std::uint32_t current = fields::u32_at(memory, kCurrent);
  guest::write_scalar(memory, std::uint32_t{0x560FC8}, current);
  // The answer to argument 0 is discarded. It is db_callback that asks again and moves the flag
  // from drawing to drawn, so the flag must be read again after this block.
  if (flag(memory, current, kDrawing)) {
    bridge.engine_value(kDrawSync, {0});
    db_callback();
  }
  if (flag(memory, current, kDrawing)) bridge.services.assert_failed(kStillDrawingText);
  // Busy means the table is filled but not yet handed over; clearing it below would lose the
  // submitted frame.
  if (flag(memory, current, kBusy)) bridge.services.assert_failed(kWaitBusyText);
  bridge.engine(kClearOrderingTable, {fields::u32_at(memory, current + kTableAllocation), db_ot_size()});
  // Rewinds packet allocation to the start of this buffer's own area, so the new frame overwrites
  // the packets of the last frame built here. That is why the checks above come first.
  guest::write_scalar(memory, kNextPrimitive, fields::u32_at(memory, current + kPrimitiveBase));
  bridge.engine(kCalcPolyBufferEnd);
}

// 0x42FFC0 Db_Render
void RenderKit::db_render() {
  auto& memory = bridge.memory;
  bridge.engine(kBeginScene, {display_colour(), fields::u32_at(memory, kSkyColour)});
  const std::uint32_t previous = fields::u32_at(memory, kPrevious);
  // The previous submission is still waiting for a vertical blank. It gets one pause, and the flag
  // is then read again from memory before the assertion.
  if (flag(memory, previous, kBusy)) {
    bridge.engine(kPause, {1});
    if (flag(memory, previous, kBusy)) bridge.services.assert_failed(kPreviousBusyText);
  }
  const std::uint32_t current = fields::u32_at(memory, kCurrent);
  if (flag(memory, current, kBusy)) bridge.services.assert_failed(kRenderBusyText);
  if (flag(memory, current, kDrawing)) bridge.services.assert_failed(kRenderDrawingText);

  // The closing draw-area packet, linked at entry 1: reached after every view.
  bridge.engine(kInitRectPrimitive, {current + kClosingPacket, current + kClosingRectangle},
                bytes_text(current + kClosingRectangle, 8));
  guest::write_scalar(memory, current + kClosingPacket + 16, kMinusOne);
  const std::uint32_t entry_one = fields::u32_at(memory, current + kTableAllocation) + 8;
  // Links the packet at the head of entry 1: the packet takes the entry's old link first, then the
  // entry points at the packet. In the opposite order the packet would link to itself and the rest
  // of the chain would be lost.
  guest::write_scalar(memory, current + kClosingPacket, fields::u32_at(memory, entry_one));
  guest::write_scalar(memory, entry_one, current + kClosingPacket);
  bridge.engine(kUtilsNothing, {fields::u32_at(memory, current + kTableAllocation), db_ot_size()});

  // Set before db_vblank below, which can then start this buffer at once.
  set_flag(memory, current, kBusy, 1);
  // The two records swap roles here; the local `current` still names the buffer just submitted.
  guest::write_scalar(memory, kCurrent, other(current));
  guest::write_scalar(memory, kPrevious, current);
  // The order lets one submission go from busy to drawing here and, if the draw sync answers zero,
  // on to drawn in db_callback. It then goes on display in the db_vblank of the next Db_Render.
  db_vblank();
  db_callback();
  bridge.engine(kPresentFrame);
}

// 0x4301A0 Db_InstallCallback: nothing is installed; Db_Render and
// Db_WaitRender run the callback themselves.
void RenderKit::db_install_callback() { bridge.engine(kSetCallback, {kDbCallBack}); }

// 0x430510 Db_DisplayDraw
void RenderKit::db_display_draw() {
  // Draws the current buffer directly: no state flag is read or changed and the two records are
  // not swapped.
  auto& memory = bridge.memory;
  bridge.engine(kBeginScene, {display_colour(), fields::u32_at(memory, kSkyColour)});
  const std::uint32_t current = fields::u32_at(memory, kCurrent);
  bridge.engine(kSetDisplayMask, {1});
  // Uses the buffer's own display environment, where Db_Vblank uses the other record's.
  bridge.engine(kSetDisplay, {current + kDisplayEnvironment});
  bridge.engine(kSetDraw, {current});
  const std::uint32_t table = fields::u32_at(memory, current + kTableAllocation);
  bridge.engine(kUtilsNothing, {table, db_ot_size()});
  // This comes before the list is handed over, so it concerns earlier drawing and not the list
  // below.
  if (fields::u32_at(memory, kDrawSyncRequest) != 0) bridge.engine_value(kDrawSync, {0});
  bridge.engine(kDrawPolygonList, {table + 8 * db_ot_size() - 8});
  bridge.engine(kPresentFrame);
}

}  // namespace plankrun::runtime::renderkit
