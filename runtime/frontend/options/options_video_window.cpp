// The level video window's construction: a window (optionally framed) that
// previews a level beside a level list, with a textured quad for the movie
// picture and one still picture per level record. Its update and drawing
// read the fields laid out here.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/options/options_screen.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/frontend/widgets/video_window_layout.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;

using namespace video_window;

constexpr std::uint32_t kFrameSize = 44, kFrameName = 0x52DFB0;
constexpr std::uint32_t kStillSize = 92, kLevels = 13;

// The flat-textured four-point packet.
constexpr std::uint32_t kQuadSize = 48, kColour = 4, kCommand = 7, kTexturePage = 22;
constexpr std::uint32_t kCorners[] = {12, 20, 28, 36};  // u, v byte pairs
constexpr std::uint32_t kQuadCommand = 0x2C;

// The texture area the quad samples, reserved while the two words are set.
constexpr std::uint32_t kReserveWords[] = {0x56AF5C, 0x56AF58};
constexpr std::uint32_t kReserveArea = 0x489440;

// The name word lies 104 bytes into a record and the records are 428 bytes apart, so the word for
// record 2 is 856 bytes after the first.
constexpr std::uint32_t kStillFormat = 0x5256DC, kLevelNames = 0x53C1F8 + 104, kLevelRecord = 428;
constexpr std::uint32_t kAssertNoStillName = 0x52DF74;
constexpr std::uint64_t kTextLimit = 256;

}  // namespace

// Packs a texture position into the page word: x in steps of 64 goes to bits 0 to 3, bit 8 of y to
// bit 4 and bit 9 of y to bit 11, with 0x100 set in every result. For x 640 and y 256 that is
// 0x100 + 0x10 + 0x0A = 0x11A. The remainders within the page are dropped here and end up in the
// quad's u and v.
std::uint32_t OptionsScreen::video_texture_page(std::uint32_t x, std::uint32_t y) {
  return 0x100 | ((y & 0x200) << 2) | ((y >> 4) & 0x10) | ((x >> 6) & 0x0F);
}

std::uint32_t OptionsScreen::video_construct(std::uint32_t window, std::int32_t level, std::uint32_t framed,
                                             std::int32_t x, std::int32_t y, std::int32_t width,
                                             std::int32_t height) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(window, x, y, width, height);
  // Stored after the base construction, so this table is the one that stays in the window.
  set_word_at(memory, window, kVtable);
  if (framed != 0) {
    std::uint32_t frame = screen.operator_new(kFrameSize);
    if (frame != 0) frame = windows.sprite_construct(frame, kFrameName, 0, 0, -1, -1, 0, 0);
    windows.window_add(window, frame);
  }
  // The size has to be stored before the quad is built, because the corner arithmetic below reads
  // it back from the window.
  set_word_at(memory, window + kMovieWidth, 176);
  set_word_at(memory, window + kMovieHeight, 48);
  // Both words are 1 only around the reserve call and must go back to 0 straight after it.
  for (const std::uint32_t w : kReserveWords) set_global_word(memory, w, 1);
  // The call is given the addresses of kImageX and kImageY; the quad code then reads the area's
  // position from those two words.
  screen.engine(kReserveArea, {0, 176, 48, window + kImageX, window + kImageY, 16, 0, 0});
  for (const std::uint32_t w : kReserveWords) set_global_word(memory, w, 0);

  screen.services.note("alloc", {kQuadSize, 1, 1, 0}, {});
  const std::uint32_t quad = screen.services.value("alloc", 0);
  set_word_at(memory, window + kQuad, quad);
  if (quad != 0) {
    const std::uint32_t tx = word_at(memory, window + kImageX), ty = word_at(memory, window + kImageY);
    // These are the offsets inside the texture page. For an area at (650, 300), u is 10 and v is
    // 44, so the corners span u 10 to 186 and v 44 to 92, on page 0x11A.
    const std::uint32_t u = tx & 0x3F, v = ty & 0xFF;
    const std::uint32_t w = word_at(memory, window + kMovieWidth) & 0xFF;
    const std::uint32_t h = word_at(memory, window + kMovieHeight) & 0xFF;
    set_byte_at(memory, quad + kCommand, kQuadCommand);
    for (std::uint32_t c = 0; c < 3; ++c) set_byte_at(memory, quad + kColour + c, 128);
    // Corners run top left, top right, bottom left, bottom right, the order in which kCorners
    // lists their offsets.
    const std::uint32_t us[] = {u, u + w, u, u + w}, vs[] = {v, v, v + h, v + h};
    for (std::size_t corner = 0; corner < 4; ++corner) {
      set_byte_at(memory, quad + kCorners[corner], us[corner] & 0xFF);
      set_byte_at(memory, quad + kCorners[corner] + 1, vs[corner] & 0xFF);
    }
    set_half_at(memory, quad + kTexturePage, video_texture_page(tx, ty));
  }
  set_word_at(memory, window + kState, 0);
  set_word_at(memory, window + kShown, static_cast<std::uint32_t>(level));
  // -1 matches none of the record indexes 0 to 12, so the window starts with no request.
  set_word_at(memory, window + kRequested, 0xFFFFFFFF);
  set_word_at(memory, window + kCountDown, 32);
  set_word_at(memory, window + kOffsetX, 10);
  set_word_at(memory, window + kOffsetY, 19);

  const std::string format = memory.cstring(kStillFormat, kTextLimit);
  for (std::uint32_t k = 0; k < kLevels; ++k) {
    const std::uint32_t name_word = global_word(memory, kLevelNames + kLevelRecord * k);
    // A record whose name word is 0 is formatted with an empty text instead of reading from
    // address 0.
    const std::string level_text = name_word != 0 ? memory.cstring(name_word, kTextLimit) : std::string();
    const std::string name = retail_format(format, {level_text}, {});
    if (name.empty()) screen.services.assert_failed(kAssertNoStillName);
    std::uint32_t still = screen.operator_new(kStillSize);
    if (still != 0) {
      // The constructor gets the name by address, so the text must be in the scratch line before
      // the call. The line is shared and overwritten for each still.
      screen.scratch_line(name);
      screen.services.note("sprite_construct", {still, kScratchLine, 0, 64, 64}, name);
      still = screen.services.value("sprite_construct", 0);
    }
    // One word for each record, holding 0 where the allocation failed.
    set_word_at(memory, window + kStills + 4 * k, still);
  }
  set_byte_at(memory, window + kFirstStart, 1);
  return window;
}

}  // namespace plankrun::runtime::frontend
