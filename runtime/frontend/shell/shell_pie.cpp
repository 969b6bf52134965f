// The loading pie: one named game resource streamed in through the player
// spooler while a full-screen semi-transparent quad brightens a little every
// frame; once the resource is in, its buffer is registered with the resource
// manager under the resource's path. A pie never asked to load is done after
// three updates.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/core/guest_words.h"
#include "runtime/frontend/shell/shell_helpers.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/renderkit/display_buffer_record.h"

namespace plankrun::runtime::frontend {

namespace {

namespace display = renderkit::display;

// The pie's fields.
constexpr std::uint32_t kVtable = 0x518A04;
constexpr std::uint32_t kBaseVtable = 0x5184B4;
constexpr std::uint32_t kPath = 4, kPathBytes = 32;
constexpr std::uint32_t kSpoolEntry = 36, kCountdown = 40, kFade = 44, kLoading = 48;
constexpr std::int32_t kIdleUpdates = 3;

constexpr std::uint32_t kResourceTable = 0x52CF38;  // {key, name} pairs up to the first empty name
constexpr std::uint32_t kPathFormat = 0x5256DC;
constexpr std::uint32_t kBusyFlag = 0x5615DC;  // byte, 0 when a load may start
constexpr std::uint32_t kBusyAssert = 0x52CF54, kNoBufferAssert = 0x52CF88;
constexpr std::uint32_t kSpooler = 0x56DB4C, kResourceManager = 0x56B834;
constexpr std::uint32_t kScreenHeight = 0x527D54;  // int16, menu units
constexpr std::uint32_t kNameLimit = 64;

constexpr std::uint32_t kSpoolReset = 0x4B52B0, kSpoolQueue = 0x4B5370, kSpoolFinalize = 0x4B5580;
constexpr std::uint32_t kSpoolPump = 0x4B55C0, kSpoolReady = 0x4B58A0, kSpoolTake = 0x4B5990;
constexpr std::uint32_t kRegisterBuffer = 0x4A91D0;
constexpr std::uint32_t kInitTerminator = 0x4E8940;  // PsxLib_InitTerminator

constexpr std::uint32_t kPrimitiveEnd = 0x568628;
constexpr std::uint32_t kQuadSize = 28, kTerminatorSize = 16;
constexpr std::uint8_t kSemiQuadCode = 0x2A;
constexpr std::uint32_t kMinusOne = 0xBF800000;  // f32 -1.0

}  // namespace

// 0x454930 Pie_Construct
std::uint32_t ShellHelpers::pie_construct(std::uint32_t pie) {
  core::GuestWords g(screen.memory);
  g.set_u32(pie, kVtable);
  g.set_u32(pie + kLoading, 0);
  g.set_u32(pie + kCountdown, kIdleUpdates);
  g.set_u32(pie + kFade, 0);
  return pie;
}

// 0x454970 Pie_Destruct
void ShellHelpers::pie_destruct(std::uint32_t pie) { core::GuestWords(screen.memory).set_u32(pie, kBaseVtable); }

// 0x454950 Pie_Delete
std::uint32_t ShellHelpers::pie_delete(std::uint32_t pie, std::uint32_t flags) {
  pie_destruct(pie);
  if ((flags & 1) != 0) screen.operator_delete(pie);
  return pie;
}

// 0x454980 Pie_Load
std::uint32_t ShellHelpers::pie_load(std::uint32_t pie, std::uint32_t key) {
  core::GuestWords g(screen.memory);
  if (g.u32(pie + kLoading) != 0) return 1;
  // An entry without a name address ends the table like an empty name.
  const auto ends = [&](std::uint32_t entry) {
    const std::uint32_t name = g.u32(entry + 4);
    return name == 0 || g.u8(name) == 0;
  };
  std::uint32_t entry = kResourceTable;
  while (!ends(entry) && g.u32(entry) != key) entry += 8;
  const std::uint32_t name = g.u32(entry + 4);
  if (name == 0) return 0;

  const std::string path = retail_format(screen.memory.cstring(kPathFormat, kPathBytes),
                                         {screen.memory.cstring(name, kNameLimit)}, {});
  if (path.size() >= kPathBytes) {
    std::fprintf(stderr, "kits: the loading pie's path \"%s\" has %zu characters, more than its %u-byte field holds; "
                         "nothing is loaded\n",
                 path.c_str(), path.size(), kPathBytes - 1);
    return 0;
  }
  g.set_u32(pie + kLoading, 1);
  if (g.u8(kBusyFlag) != 0) screen.services.assert_failed(kBusyAssert);
  screen.write_string(pie + kPath, path);
  const std::uint32_t spooler = g.u32(kSpooler);
  screen.engine(kSpoolReset, {spooler});
  g.set_u32(pie + kSpoolEntry, screen.engine_value(kSpoolQueue, {spooler, pie + kPath, 0, 1, 0xFFFFFFFF}));
  screen.engine(kSpoolFinalize, {spooler});
  return 1;
}

// 0x454A60 Pie_Update
std::uint32_t ShellHelpers::pie_update(std::uint32_t pie) {
  core::GuestWords g(screen.memory);
  const std::uint32_t spooler = g.u32(kSpooler);
  screen.engine(kSpoolPump, {spooler});
  if (g.u32(pie + kLoading) == 0) {
    auto countdown = static_cast<std::int32_t>(g.u32(pie + kCountdown));
    if (countdown > 0) g.set_u32(pie + kCountdown, static_cast<std::uint32_t>(--countdown));
    return countdown == 0 ? 1 : 0;
  }

  const std::int32_t fade = std::min(static_cast<std::int32_t>(g.u32(pie + kFade)) + 8, 255);
  g.set_u32(pie + kFade, static_cast<std::uint32_t>(fade));
  // The quad and the draw-mode packet are skipped, like every shell
  // primitive, once the primitive buffer is used up.
  if (g.u32(display::kNextPrimitive) <= g.u32(kPrimitiveEnd)) {
    const std::uint32_t quad = g.u32(display::kNextPrimitive);
    g.set_u32(display::kNextPrimitive, quad + kQuadSize);
    g.set_u8(quad + 4, static_cast<std::uint8_t>(fade / 8));
    g.set_u8(quad + 5, static_cast<std::uint8_t>(fade / 4));
    g.set_u8(quad + 6, static_cast<std::uint8_t>(fade));
    g.set_u8(quad + 7, kSemiQuadCode);
    const auto right = static_cast<std::uint16_t>(menu_x(512));
    const auto bottom = static_cast<std::uint16_t>(menu_y(g.u16(kScreenHeight)));
    const std::uint16_t corners[4][2] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}};
    for (std::uint32_t i = 0; i < 4; ++i) {
      g.set_u16(quad + 8 + 4 * i, corners[i][0]);
      g.set_u16(quad + 10 + 4 * i, corners[i][1]);
    }
    g.set_u32(quad + 24, kMinusOne);
    link_main(quad);

    const std::uint32_t mode = g.u32(display::kNextPrimitive);
    g.set_u32(display::kNextPrimitive, mode + kTerminatorSize);
    screen.engine(kInitTerminator, {mode, 0, 1, 320, 0});
    g.set_u32(mode + 12, kMinusOne);
    link_main(mode);
  }

  const std::uint32_t entry = g.u32(pie + kSpoolEntry);
  if ((screen.engine_value(kSpoolReady, {spooler, entry}) & 0xFF) == 0) return 0;
  const std::uint32_t buffer = screen.engine_value(kSpoolTake, {spooler, entry});
  if (buffer == 0) screen.services.assert_failed(kNoBufferAssert);
  screen.engine(kRegisterBuffer, {g.u32(kResourceManager), buffer, pie + kPath});
  return 1;
}

}  // namespace plankrun::runtime::frontend
