// The screen fades: a full-screen flat rectangle, added (a colour fade) or
// subtracted (a darkening fade), built as two primitive packets in the
// current display buffer's primitive area and linked at the front of one
// ordering-table entry.

#include <bit>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/fileio/file_layer.h"
#include "runtime/fileio/file_loader.h"
#include "runtime/pcplatform/screen_words.h"

namespace plankrun::runtime::fileio {

namespace {

// Fade state (u32 guest words; levels and steps are 16.16, level 255 is kFull).
constexpr std::uint32_t kBlueStep = 0x5615F0;
constexpr std::uint32_t kGreenStep = 0x5615F4;
constexpr std::uint32_t kRedStep = 0x5615F8;  // also the darkening fade's one step
constexpr std::uint32_t kGreen = 0x5615FC;
constexpr std::uint32_t kBlue = 0x561600;
constexpr std::uint32_t kRed = 0x561604;
constexpr std::uint32_t kPriority = 0x561608;  // byte
constexpr std::uint32_t kEntry = 0x56160C;
constexpr std::uint32_t kColourFrames = 0x561610;
constexpr std::uint32_t kDarkening = 0x561614;
constexpr std::uint32_t kDarkFrames = 0x561618;
// 255 << 16, the top level in 16.16.
constexpr std::uint32_t kFull = 0xFF0000;

// The render state the drawing reads.
constexpr std::uint32_t kNextPrimitive = 0x560FD0;
constexpr std::uint32_t kPrimitiveEnd = 0x568628;
constexpr std::uint32_t kDisplayBuffer = 0x560FD4;
constexpr std::uint32_t kOrderingTableField = 132;
constexpr std::uint32_t kRetailWidth = 0x527D50;   // i16
constexpr std::uint32_t kRetailHeight = 0x527D54;  // i16
using pcplatform::screen::kScreenWidth;
using pcplatform::screen::kScreenHeight;

// The quad takes bytes 0 to 27 and the draw mode packet bytes 28 to 43; both are reserved
// together.
constexpr std::uint32_t kPacketBytes = 44;
constexpr std::uint8_t kFlatQuadTransparent = 0x2A;
constexpr std::uint32_t kDrawModeTag = 0x1000000;
constexpr std::uint32_t kDrawModeAdd = 0xE1000620;
constexpr std::uint32_t kSubtractBit = 0x20;
constexpr float kOverlayDepth = -1.0f;

}  // namespace

void FileLoader::fade_reset() {
  set_word(kColourFrames, 0);
  set_word(kDarkFrames, 0);
  set_word(kDarkening, 0);
  guest::write_scalar<std::uint8_t>(bridge.memory, kPriority, 0);
}

// Colour frames are not counted here. A finished darkening is idle too, although fade_draw still
// draws its black rectangle.
std::uint32_t FileLoader::fade_idle() { return word(kDarkFrames) == 0 ? 1 : 0; }

void FileLoader::fade_start(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t frames,
                            std::uint32_t priority, std::uint32_t entry) {
  // An equal priority replaces the running fade, a lower one is refused. Zero frames must stop
  // here because the steps below divide by the count.
  if (frames == 0 || (priority & 0xFF) < guest::read_scalar<std::uint8_t>(bridge.memory, kPriority)) return;
  const std::uint32_t red_level = (red & 0xFF) << 16;
  const std::uint32_t green_level = (green & 0xFF) << 16;
  const std::uint32_t blue_level = (blue & 0xFF) << 16;
  set_word(kRed, red_level);
  set_word(kGreen, green_level);
  set_word(kBlue, blue_level);
  set_word(kColourFrames, frames);
  guest::write_scalar<std::uint8_t>(bridge.memory, kPriority, static_cast<std::uint8_t>(priority));
  set_word(kEntry, entry);
  // Red 200 over 4 frames gives a step of 50.0, so the updates leave 150, 100 and 50, and the
  // fourth ends the fade. Division rounds down, so the levels cannot drop below 0.
  set_word(kRedStep, red_level / frames);
  set_word(kGreenStep, green_level / frames);
  set_word(kBlueStep, blue_level / frames);
}

void FileLoader::fade_start_flash(std::int32_t frames, std::uint32_t entry) {
  // A count of 0 would divide by zero: it counts as one frame.
  if (frames == 0) frames = 1;
  set_word(kRed, 0);
  set_word(kGreen, 0);
  set_word(kBlue, 0);
  set_word(kDarkening, 1);
  set_word(kDarkFrames, static_cast<std::uint32_t>(frames));
  // The highest byte value keeps out colour fades of lower priority. fade_update does not lower it
  // while the darkening flag is set; fade_reset does.
  guest::write_scalar<std::uint8_t>(bridge.memory, kPriority, 255);
  // One step serves all three channels, which keeps the rectangle grey. Over 4 frames it is 63.75
  // levels.
  set_word(kRedStep, static_cast<std::uint32_t>(static_cast<std::int32_t>(kFull) / frames));
  set_word(kEntry, entry);
}

void FileLoader::fade_update() {
  if (word(kDarkening) != 0) {
    const std::uint32_t left = word(kDarkFrames);
    // The flag and the full levels stay after the last frame, so the screen is held black until
    // fade_reset.
    if (left == 0) return;
    set_word(kDarkFrames, left - 1);
    const bool last = left == 1;
    const std::uint32_t step = word(kRedStep);
    // The last frame sets the full level outright, because the rounded-down step can add up to
    // slightly less than 255.
    for (std::uint32_t level : {kRed, kGreen, kBlue}) set_word(level, last ? kFull : word(level) + step);
    return;
  }
  const std::uint32_t left = word(kColourFrames);
  if (left == 0) return;
  set_word(kColourFrames, left - 1);
  if (left == 1) {
    // The colour fade is over: any priority may start the next one. The levels can stay as they
    // are, since a frame count of 0 stops the drawing.
    guest::write_scalar<std::uint8_t>(bridge.memory, kPriority, 0);
    return;
  }
  set_word(kRed, word(kRed) - word(kRedStep));
  set_word(kGreen, word(kGreen) - word(kGreenStep));
  set_word(kBlue, word(kBlue) - word(kBlueStep));
}

void FileLoader::fade_draw() {
  const bool darkening = word(kDarkening) != 0;
  if (word(kColourFrames) == 0 && !darkening) return;
  const std::uint32_t p = word(kNextPrimitive);
  // The sum is made in 64 bits so that it cannot wrap past the limit. Without room for both
  // packets nothing is reserved or linked, and the fade's own state is untouched.
  if (std::uint64_t{p} + kPacketBytes > word(kPrimitiveEnd)) return;
  set_word(kNextPrimitive, p + kPacketBytes);

  auto& memory = bridge.memory;
  // Drops the 16 fraction bits: 0x640000 becomes 100.
  const auto byte_of = [&](std::uint32_t level) { return static_cast<std::uint8_t>(word(level) >> 16); };
  guest::write_scalar(memory, p + 4, byte_of(kRed));
  guest::write_scalar(memory, p + 5, byte_of(kGreen));
  guest::write_scalar(memory, p + 6, byte_of(kBlue));
  guest::write_scalar(memory, p + 7, kFlatQuadTransparent);
  const auto retail_width = static_cast<std::uint32_t>(static_cast<std::int32_t>(guest::read_scalar<std::int16_t>(memory, kRetailWidth)));
  const auto retail_height = static_cast<std::uint32_t>(static_cast<std::int32_t>(guest::read_scalar<std::int16_t>(memory, kRetailHeight)));
  // Scales from a 512 by 240 base: a retail width of 512 on a 640-wide screen gives 512 * 640 /
  // 512 = 640.
  const auto w = static_cast<std::int16_t>((retail_width * word(kScreenWidth)) >> 9);
  const auto h = static_cast<std::int16_t>((retail_height * word(kScreenHeight)) / 240);
  // Corner order is top left, top right, bottom left, bottom right; the 16 bytes end just before
  // the depth at p + 24.
  const std::int16_t corners[8] = {0, 0, w, 0, 0, h, w, h};
  memory.write(p + 8, corners, sizeof corners);
  guest::write_scalar(memory, p + 24, std::bit_cast<std::uint32_t>(kOverlayDepth));

  const std::uint32_t entry = word(word(kDisplayBuffer) + kOrderingTableField) + 8 * word(kEntry);
  // The quad takes over the entry's old head before the entry is pointed at it; the other order
  // would lose the rest of the list.
  set_word(p, word(entry));
  set_word(entry, p);
  set_word(p + 28, kDrawModeTag);
  // The bit has to be added, not or-ed: 0x620 + 0x20 carries into 0x640, while an or would leave
  // the add mode unchanged.
  set_word(p + 32, kDrawModeAdd + (darkening ? kSubtractBit : 0));
  set_word(p + 40, 0);
  guest::write_scalar(memory, p + 36, std::bit_cast<std::uint32_t>(kOverlayDepth));
  // Linked second, the draw mode ends up ahead of the quad: entry, draw mode, quad, old head. The
  // blend mode is therefore set before the quad is drawn.
  set_word(p + 28, word(entry));
  set_word(entry, p + 28);
}

}  // namespace plankrun::runtime::fileio
