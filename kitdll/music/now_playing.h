#pragma once
// The now-playing message on screen: two lines of the game's on-screen
// message list that pop in near the bottom left of the HUD, hold for 120
// game frames and shrink away. The texts and the message's five steps live in
// three guest heap blocks, made on the first message and kept for the process.

#include <cstdint>
#include <string>

#include "runtime/options/host_options.h"

namespace plankrun::kitdll {

inline constexpr std::uint32_t kMessageStepBytes = 32;
inline constexpr std::uint32_t kMessageSteps = 5;
inline constexpr std::uint32_t kMessageTextBytes = 64;
inline constexpr std::int32_t kMessageX = 16;  // in the 512 x 240 design space
inline constexpr std::int32_t kMessageY = 196;
inline constexpr std::int32_t kSecondLineOffset = 13;

// The guest blocks of the message; 0 until first use.
struct MessageBlocks {
  std::uint32_t steps = 0;  // five 32-byte message steps
  std::uint32_t line1 = 0;  // 64-byte text blocks
  std::uint32_t line2 = 0;
};

// The polls an announcement waits before it shows: 45 below 60 frames a
// second, else 45 for every 30 frames (90 at 60, 180 at 120).
std::uint32_t announcement_wait(std::int32_t frame_rate);

// True while the game can draw the message: the front end is not running,
// the message font is loaded and the HUD is not hidden.
bool message_can_show(const runtime::HostOptions& host);

// Makes and fills the blocks the first time, and places both lines as HUD
// messages; false (nothing kept) when the guest heap cannot hold them.
bool prepare_message(MessageBlocks& blocks, runtime::HostOptions& host);

// Removes the message shown before, by its two texts.
void remove_message(const MessageBlocks& blocks);

// Shows the two lines, already converted for the message font (an empty line
// is not shown; the second line sits lower also without a first).
void show_message(const MessageBlocks& blocks, const std::string& line1, const std::string& line2);

}  // namespace plankrun::kitdll
