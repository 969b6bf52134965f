// RenderKit's replay loading banner: one line naming the level and the
// skater or skaters, handed to the console display library through its
// fixed sequence of calls (here stubs that draw nothing).

#include <string>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;

namespace {

constexpr std::uint32_t kDisplayOn = 0x4E8850;       // PsxStub_Nothing_004e8850
constexpr std::uint32_t kZero87c0 = 0x4E87C0;        // PsxStub_ReturnZero_004e87c0
constexpr std::uint32_t kNothing8890 = 0x4E8890;     // PsxStub_Nothing_004e8890
constexpr std::uint32_t kOpenFont = 0x4E8880;        // PsxStub_ReturnZero_004e8880: the handle
constexpr std::uint32_t kZero8740 = 0x4E8740;        // PsxStub_ReturnZero_004e8740
constexpr std::uint32_t kSetDrawEnv = 0x4E8720;      // PsxStub_ReturnArg_004e8720
constexpr std::uint32_t kPutDrawEnv = 0x4E8700;      // PsxStub_ReturnArg_004e8700
constexpr std::uint32_t kPrintLine = 0x4E8870;       // PsxStub_ReturnZero_004e8870
constexpr std::uint32_t kFlushFont = 0x4E8860;       // PsxStub_ReturnZero_004e8860
constexpr std::uint32_t kResourceSlot = 0x4B0C60;    // Skater_GetResourceSlot
constexpr std::uint32_t kSkaterManager = 0x56C580;

constexpr std::uint32_t kDrawEnvironment = 0x7FF01700, kBannerText = 0x7FF01780;
constexpr std::uint32_t kDisplayHeight = 0x527D54;
constexpr std::uint32_t kPlayers = 0x533F3C;
constexpr std::uint32_t kModeNames = 0x533F40, kMode = 0x561C74;
constexpr std::uint32_t kLevelNames = 0x53C1F8, kLevelRecordSize = 428, kLevel = 0x561C90;
constexpr std::uint32_t kCharacterNames = 0x53A3B8, kCharacterSize = 368;
constexpr std::uint32_t kOnePlayerFormat = 0x5341A4, kTwoPlayerFormat = 0x534198;
// Bounds each read of a guest string.
constexpr std::size_t kTextLimit = 256;

}  // namespace

// 0x466A00 ReplayLoadingBanner
void RenderKit::loading_banner() {
  // The calls follow a fixed order: the display is prepared, the font opened, the drawing
  // environment set and put, then the line printed and flushed.
  auto& memory = bridge.memory;
  bridge.engine(kDisplayOn, {1});
  bridge.engine(kZero87c0, {0});
  bridge.engine(kNothing8890, {0, 0});
  // The handle is kept for the flush at the very end.
  const std::uint32_t font = bridge.engine_value(kOpenFont, {16, 120, 80, 64, 1, 1024});
  bridge.engine(kZero8740, {0});
  // The environment is filled in guest memory here, before the next call passes the same address
  // on.
  bridge.engine(kSetDrawEnv, {kDrawEnvironment, 0, 0, 512, fields::u32_at(memory, kDisplayHeight)});
  bridge.engine(kPutDrawEnv, {kDrawEnvironment});

  const auto text = [&memory](std::uint32_t address) { return memory.cstring(address, kTextLimit); };
  // The engine turns a player slot into a character index, and the first word of that 368-byte
  // record points to the name.
  const auto character = [&](std::uint32_t slot) {
    const std::uint32_t c = bridge.engine_value(kResourceSlot, {kSkaterManager, slot});
    return text(fields::u32_at(memory, kCharacterNames + kCharacterSize * c));
  };
  // The mode names are reached through a table of 4-byte pointers, while each level name lies
  // directly in its 428-byte record: level 2 is read at 0x53C1F8 + 856 = 0x53C550.
  std::vector<std::string> strings{text(fields::u32_at(memory, kModeNames + 4 * fields::u32_at(memory, kMode))),
                                   text(kLevelNames + kLevelRecordSize * fields::u32_at(memory, kLevel))};
  std::uint32_t format = kOnePlayerFormat;
  // Any count other than 1 takes the two-player line.
  if (fields::u32_at(memory, kPlayers) == 1) {
    strings.push_back(character(0));
  } else {
    // Slot 1 is looked up before slot 0, which fixes the order of the engine calls, but the list
    // still holds slot 0's name first.
    const std::string second = character(1);
    strings.push_back(character(0));
    strings.push_back(second);
    format = kTwoPlayerFormat;
  }
  const std::string line = pcplatform::crt::format(text(format), strings, {});
  // The print call takes a guest address, so the formatted line is copied into guest memory first.
  bridge.set_string(kBannerText, line);
  bridge.engine(kPrintLine, {kBannerText}, line);
  bridge.engine(kFlushFont, {font});
}

}  // namespace plankrun::runtime::renderkit
