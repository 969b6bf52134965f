// The menu mouse: the pointer tracked into the 512 x 240 menu space with its
// click and move bytes, the two cursor images, the cursor drawing, the
// rectangle and circle hit tests, and the pointer routine's shoulder zones
// and drag mode.

#include <cmath>
#include <cstdint>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/options/host_options.h"
#include "runtime/pcplatform/menu_mouse_globals.h"
#include "runtime/pcplatform/net_game.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace menumouse;

constexpr std::uint32_t kMenuWidth = 512;
constexpr std::uint32_t kMenuHeight = 240;

constexpr std::uint32_t kFileExists = 0x449460;       // FileIO_Exists
constexpr std::uint32_t kClassNew = 0x466B70;         // CClass_OpNew
constexpr std::uint32_t kBmpImageConstruct = 0x457420;  // BmpImage_Construct
constexpr std::uint32_t kSetCursorPos = 0x4E4C10;     // PCInput_SetCursorPos, the host's seam
constexpr std::uint32_t kHitRect = 0x4DBF90;          // NetMouse_HitRect
constexpr std::uint32_t kImageSize = 92;

// Retail texts: the cursor files and the log lines.
constexpr std::uint32_t kCursorFile = 0x54A5F8;
constexpr std::uint32_t kSecondCursorFile = 0x54A5E4;
constexpr std::uint32_t kMissingCursorText = 0x54A5CC;
constexpr std::uint32_t kFreeText = 0x54A608;
constexpr std::uint32_t kClickText = 0x54A618;
constexpr std::uint32_t kEnableText = 0x54A62C;

constexpr std::uint32_t kImageDelete = 0;  // image slot 0 (argument 1: also free it)
constexpr std::uint32_t kImageDraw = 3;    // image slot 3 (x, y, 0)

// The pointer routine's rectangles (x, y, width, height) and its warp point.
struct Rect {
  std::int32_t x, y, width, height;
};
constexpr Rect kLeftShoulder{15, 16, 225, 30};
constexpr Rect kRightShoulder{272, 16, 225, 30};
constexpr Rect kDragArea{64, 64, 360, 124};
constexpr std::int32_t kShoulderSplitY = 31;
constexpr std::uint32_t kWarpX = 320;
constexpr std::uint32_t kWarpY = 240;

}  // namespace

void NetGame::set_pending_buttons(std::uint32_t buttons) { bridge.engine(kSetPendingButtons, {buttons & 0xFFFF}); }

// 0x4DBEE0 Mouse_Track
std::uint32_t NetGame::mouse_track(std::uint32_t display_x, std::uint32_t display_y, std::uint32_t buttons) {
  auto& memory = bridge.memory;
  const std::uint32_t width = word(memory, kScreenWidth);
  const std::uint32_t height = word(memory, kScreenHeight);
  if (width == 0 || height == 0) throw MemoryFault("the display size is zero (retail divides by it)");
  // Retail quirk kept: the products wrap at 32 bits before the division.
  const std::uint32_t x = checked_divide_unsigned(display_x * kMenuWidth, width, "Mouse_Track");
  const std::uint32_t y = checked_divide_unsigned(display_y * kMenuHeight, height, "Mouse_Track");

  const std::uint32_t old_buttons = word(memory, kButtons);
  set_byte(memory, kClick, 0);
  if (x == word(memory, kPointerX) && buttons == old_buttons && y == word(memory, kPointerY)) {
    set_byte(memory, kMoved, 0);
  } else {
    set_byte(memory, kMoved, 1);
    set_byte(memory, kOverControl, 0);
    set_word(memory, kPromptHold, 0);
    if (buttons == 0 && old_buttons != 0) {
      set_byte(memory, kClick, 1);
      bridge.log_line(kClickText);
    }
  }
  set_word(memory, kPointerY, y);
  set_word(memory, kPointerX, x);
  set_word(memory, kButtons, buttons);
  return 0;
}

// 0x4DBD90 Mouse_LoadCursors
std::uint32_t NetGame::mouse_load_cursors() {
  auto& memory = bridge.memory;
  set_byte(memory, kHoverHighlight, 1);
  set_byte(memory, kMainMenuClick, 0);
  const std::uint32_t images[][2] = {{kCursorImage, kCursorFile}, {kSecondImage, kSecondCursorFile}};
  for (const auto& [slot, file] : images) {
    if (word(memory, slot) != 0) continue;
    if (bridge.engine_value(kFileExists, {file}) == 0) {
      bridge.log_line(kMissingCursorText);
      continue;
    }
    const std::uint32_t block = bridge.engine_value(kClassNew, {kImageSize});
    const std::uint32_t image = block != 0 ? bridge.thiscall_value(kBmpImageConstruct, block, {file, 1, 0, 0}) : 0;
    set_word(memory, slot, image);
    set_byte(memory, kCursorEnabled, 1);
  }
  set_byte(memory, kLoadCleared, 0);
  set_byte(memory, kLeaveRequest, 0);
  return 0;
}

// 0x4DBE60 Mouse_FreeCursors
std::uint32_t NetGame::mouse_free_cursors() {
  auto& memory = bridge.memory;
  bridge.log_line(kFreeText);
  for (const std::uint32_t slot : {kCursorImage, kSecondImage}) {
    if (const std::uint32_t image = word(memory, slot); image != 0) bridge.virtual_call(image, kImageDelete, {1});
    set_word(memory, slot, 0);
  }
  set_byte(memory, kCursorEnabled, 0);
  return 0;
}

// 0x4DBEA0 MENUPC_DrawMouseCursor
std::uint32_t NetGame::mouse_draw_cursor() {
  const auto& memory = bridge.memory;
  // The pad-in-use flag hides the cursor while the player uses a gamepad.
  const std::uint32_t image = word(memory, kCursorImage);
  if (byte(memory, kCursorEnabled) == 0 || image == 0 || byte(memory, kDragging) != 0 ||
      host_options().cursor_hidden) {
    return 0;
  }
  bridge.virtual_call(image, kImageDraw, {word(memory, kPointerX), word(memory, kPointerY), 0});
  return 0;
}

// 0x4DC020 Mouse_EnableCursors
std::uint32_t NetGame::mouse_enable(std::uint32_t flag) {
  if ((flag & 0xFF) == 0) {
    set_byte(bridge.memory, kCursorEnabled, 0);
    return 0;
  }
  bridge.log_line(kEnableText);
  mouse_load_cursors();
  set_byte(bridge.memory, kCursorEnabled, 1);
  return 0;
}

// 0x4DBF90 NetMouse_HitRect: both edges inside; the differences wrap at 32 bits.
std::uint32_t NetGame::hit_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  const std::int32_t px = int_word(bridge.memory, kPointerX);
  const std::int32_t py = int_word(bridge.memory, kPointerY);
  return px >= x && wrap_sub(px, x) <= width && py >= y && wrap_sub(py, y) <= height ? 1 : 0;
}

// 0x4DBFD0 NetMouse_HitCircle: a pointer exactly `radius` away is outside; the
// squared distance wraps at 32 bits.
std::uint32_t NetGame::hit_circle(std::int32_t x, std::int32_t y, std::int32_t radius) {
  const std::int32_t dx = wrap_sub(int_word(bridge.memory, kPointerX), x);
  const std::int32_t dy = wrap_sub(int_word(bridge.memory, kPointerY), y);
  const std::int32_t squared = wrap_add(wrap_mul(dx, dx), wrap_mul(dy, dy));
  // A wrapped negative square has no root: the comparison with NaN is false.
  return static_cast<double>(radius) > std::sqrt(static_cast<double>(squared)) ? 1 : 0;
}

// 0x4DD390 Mouse_PointerFrame
std::uint32_t NetGame::pointer_frame() {
  auto& memory = bridge.memory;
  // The rectangles go to NetMouse_HitRect by retail address.
  const auto hit = [this](const Rect& r) {
    const auto w = [](std::int32_t value) { return static_cast<std::uint32_t>(value); };
    return bridge.engine_value(kHitRect, {w(r.x), w(r.y), w(r.width), w(r.height)}) != 0;
  };

  if (byte(memory, kDragging) != 0) {
    if (word(memory, kButtons) != 0 && byte(memory, kClick) == 0) {
      const std::int32_t reference_x = int_word(memory, kDragReferenceX);
      const std::int32_t pointer_x = int_word(memory, kDisplayPointerX);
      set_word(memory, kDragStep, 0);
      const std::int32_t reference_y = int_word(memory, kDragReferenceY);
      const std::int32_t pointer_y = int_word(memory, kDisplayPointerY);
      std::uint32_t direction = 0;
      if (pointer_x < wrap_sub(reference_x, 1)) {
        direction = kPadLeft;
      } else if (pointer_x > wrap_add(reference_x, 1)) {
        direction = kPadRight;
      }
      if (pointer_y < wrap_sub(reference_y, 1)) {
        direction += kPadUp;
      } else if (pointer_y > wrap_add(reference_y, 1)) {
        direction += kPadDown;
      }
      // A movement of at most one pixel on each axis does nothing.
      if (direction == 0) return 0;
      bridge.engine(kSetCursorPos, {kWarpX, kWarpY});
      set_word(memory, kDragReferenceX, kWarpX);
      set_word(memory, kDragReferenceY, kWarpY);
      set_pending_buttons(direction);
    } else {
      set_word(memory, kDragEndX, word(memory, kDisplayPointerX));
      set_word(memory, kDragEndY, word(memory, kDisplayPointerY));
      set_byte(memory, kDragging, 0);
      bridge.engine(kSetCursorPos, {kWarpX, kWarpY});
    }
    return 0;
  }

  const bool left = hit(kLeftShoulder);
  const bool right = !left && hit(kRightShoulder);
  if (left || right) {
    set_byte(memory, kOverControl, 1);
    if (byte(memory, kClick) != 0) {
      const bool upper = int_word(memory, kPointerY) < kShoulderSplitY;
      set_pending_buttons(left ? (upper ? 4 : 1) : (upper ? 8 : 2));
    }
  }
  if (word(memory, kButtons) != 0 && hit(kDragArea)) set_byte(memory, kDragging, 1);
  return 0;
}

}  // namespace plankrun::runtime::pcplatform
