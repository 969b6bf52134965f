/*
 * Builds and shows a two-line message through the game's own message routines. prepare_message
 * must succeed first: it allocates the guest blocks, writes the animation steps once and registers
 * both lines with the host. After that remove_message and show_message reuse the same blocks, with
 * the text rewritten for each message and the steps shared by both lines.
 */
#include "kitdll/music/now_playing.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/seams/seam_callback.h"

namespace plankrun::kitdll {

namespace {

constexpr std::uint32_t kFrontEndFlag = 0x56A880;     // u32, non-zero while the front end runs
constexpr std::uint32_t kMessageFontFlag = 0x56AB0C;  // byte, non-zero once the message font is loaded
constexpr std::uint32_t kMessDeleteByText = 0x4736C0;
constexpr std::uint32_t kMessAddMessage = 0x4736F0;

// Duration in game frames, scale at the start and at the end of each step.
struct StepShape {
  std::uint16_t frames;
  std::uint16_t scale_from;
  std::uint16_t scale_to;
};
// The message grows for 5 frames, overshoots to 240, settles at 160, holds and shrinks: 5 + 1 + 4
// + 120 + 15 = 145 frames in all. Each step starts at the scale where the one before ended, so the
// size never jumps.
constexpr std::array<StepShape, kMessageSteps> kSteps = {{
    {5, 0, 240},
    {1, 240, 240},
    {4, 240, 160},
    {120, 160, 160},
    {15, 160, 0},
}};

template <typename Value>
void put(std::array<std::uint8_t, kMessageStepBytes>& step, std::size_t offset, Value value) {
  std::memcpy(step.data() + offset, &value, sizeof value);
}

void fill_steps(std::uint32_t address) {
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    std::array<std::uint8_t, kMessageStepBytes> step{};
    put<std::uint16_t>(step, 0, kSteps[i].frames);
    step[2] = 1;
    step[3] = 1;  // text justification
    put<std::uint16_t>(step, 4, kSteps[i].scale_from);
    put<std::uint16_t>(step, 6, kSteps[i].scale_to);
    for (std::size_t c = 8; c < 14; ++c) step[c] = 255;  // white at the start and at the end
    put<std::int16_t>(step, 18, kMessageX);
    put<std::int16_t>(step, 20, kMessageY);
    put<std::int16_t>(step, 22, kMessageX);
    put<std::int16_t>(step, 24, kMessageY);
    step[30] = i + 1 < kSteps.size() ? 1 : 0;  // go on with the next step; the last one ends the message
    // Steps lie back to back, so step 2 starts 64 bytes into the block.
    arena::store(address + static_cast<std::uint32_t>(i) * kMessageStepBytes, step.data(), step.size());
  }
}

void add_line(std::uint32_t text, std::uint32_t steps, const std::string& line, std::uint32_t y_offset) {
  std::array<char, kMessageTextBytes> bytes{};
  // Copies at most 63 bytes into the zeroed array, so the text keeps its terminating zero.
  std::memcpy(bytes.data(), line.data(), std::min<std::size_t>(line.size(), kMessageTextBytes - 1));
  arena::store(text, bytes.data(), bytes.size());
  seam_call(kMessAddMessage, {text, steps, 0, 0, y_offset});
}

}  // namespace

std::uint32_t announcement_wait(std::int32_t frame_rate) {
  if (frame_rate < 60) return 45;
  // The division drops the remainder: 119 frames a second gives 3 * 45 = 135 polls, the same as
  // 90.
  return static_cast<std::uint32_t>(frame_rate / 30) * 45;
}

bool message_can_show(const runtime::HostOptions& host) {
  const std::byte* font = arena::host_range(kMessageFontFlag, 1, false);
  // An uncommitted font byte counts as a font not yet loaded.
  const bool font_loaded = font != nullptr && *font != std::byte{0};
  return arena::load_word(kFrontEndFlag) == 0 && font_loaded && !host.hide_hud;
}

bool prepare_message(MessageBlocks& blocks, runtime::HostOptions& host) {
  if (blocks.steps != 0) return true;
  const std::uint32_t steps = arena::heap_allocate(kMessageSteps * kMessageStepBytes);
  const std::uint32_t line1 = arena::heap_allocate(kMessageTextBytes);
  const std::uint32_t line2 = arena::heap_allocate(kMessageTextBytes);
  if (steps == 0 || line1 == 0 || line2 == 0) {
    // One failed allocation gives up all three blocks, and `blocks` stays zero, so a later call
    // tries again from the start.
    for (const std::uint32_t block : {steps, line1, line2}) arena::heap_release(block);
    return false;
  }
  fill_steps(steps);
  blocks = {steps, line1, line2};
  host.hud_messages = {{line1, kMessageX, kMessageY}, {line2, kMessageX, kMessageY}};
  return true;
}

// Finds the messages by the guest addresses of their text blocks, not by a copy of the words; this
// works because the blocks keep their addresses between messages.
void remove_message(const MessageBlocks& blocks) {
  seam_call(kMessDeleteByText, {blocks.line1});
  seam_call(kMessDeleteByText, {blocks.line2});
}

void show_message(const MessageBlocks& blocks, const std::string& line1, const std::string& line2) {
  if (!line1.empty()) add_line(blocks.line1, blocks.steps, line1, 0);
  if (!line2.empty()) add_line(blocks.line2, blocks.steps, line2, kSecondLineOffset);
}

}  // namespace plankrun::kitdll
