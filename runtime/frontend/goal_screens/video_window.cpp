// The level preview video window: a front-end window that plays the chosen
// level's preview movie in a rectangle (levels 0..9) or shows its still
// picture, switching levels after a short pause; and the rule of which levels
// may be chosen at all.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/career/career.h"
#include "runtime/frontend/goal_screens/goal_screens.h"
#include "runtime/frontend/goal_screens/loading_state.h"
#include "runtime/frontend/widgets/video_window_layout.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_global_half;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;

using namespace video_window;

constexpr std::uint32_t kCurrentX = 32, kCurrentY = 36;  // of the window part
constexpr std::uint32_t kLevels = 14;

enum State : std::int32_t { kBuilt = 0, kArm = 1, kCounting = 2, kShowing = 3, kSwitching = 4 };
constexpr std::int32_t kArmFrames = 30;
constexpr std::int32_t kLastMovieLevel = 9;

constexpr std::uint32_t kMovieUpdate = 0x454E70;   // GameFmv_Update
constexpr std::uint32_t kMovieStop = 0x454E60;     // the jump to PCMOVIE_StopFMV
constexpr std::uint32_t kChangeTrack = 0x454D30;   // GameFmv_ChangeTrack
constexpr std::uint32_t kMovieStart = 0x454E50;    // GameFmv_Start
constexpr std::uint32_t kDrawWindow = 0x4E6F00;    // PCMOVIE_DrawWindow
constexpr std::uint32_t kImageLeave = 0x457150;    // Image_Nothing457150
constexpr std::uint32_t kImageEnter = 0x457130;    // Image_Nothing457130
constexpr std::uint32_t kCapture = 0x4E8760;       // PsxStub_ReturnZero_004e8760
constexpr std::uint32_t kDrawSync = 0x4E8740;      // PsxStub_ReturnZero_004e8740
constexpr std::uint32_t kOptionsNothing = 0x489450;  // Options_NothingF

constexpr std::uint32_t kLevelTable = 0x53C240, kLevelRecordSize = 428, kMovieByte = 0x24;
constexpr std::uint32_t kCharacters = 0x53A514, kCharacterSize = 368;  // flag word of each
constexpr std::uint32_t kDirectLevels = 0x80;  // reaches levels 8 and 9 directly
constexpr std::uint32_t kDisplayBuffer = 0x560FD4, kBufferTop = 144;
constexpr std::uint32_t kDisplayWidth = 0x29DA394, kDisplayHeight = 0x29DA398;
// Where the movie player puts its picture.
constexpr std::uint32_t kPlaceX = 0x561CF4, kPlaceRight = 0x561DBA, kPlaceY = 0x561CE8;

std::uint32_t word(std::int32_t v) { return static_cast<std::uint32_t>(v); }

std::int32_t movie_of(const flat_memory::RetailMemory& memory, std::int32_t level) {
  const std::uint32_t record = kLevelTable + kLevelRecordSize * static_cast<std::uint32_t>(level);
  return static_cast<std::int8_t>(byte_at(memory, record + kMovieByte));
}

}  // namespace

void GoalScreens::video_update(std::uint32_t window) {
  auto& memory = screen.memory;
  const auto field = [&](std::uint32_t offset) { return int_at(memory, window + offset); };
  const auto set = [&](std::uint32_t offset, std::int32_t v) { set_word_at(memory, window + offset, word(v)); };
  switch (field(kState)) {
    case kBuilt:
      if (field(kCountDown) != 0) set(kCountDown, field(kCountDown) - 1);
      set(kState, kArm);
      break;
    case kArm:
      set(kState, kCounting);
      set(kCountDown, kArmFrames);
      break;
    case kCounting:
      set(kCountDown, field(kCountDown) - 1);
      break;
    case kShowing:
      if (field(kShown) <= kLastMovieLevel) screen.engine(kMovieUpdate, {1});
      if (field(kRequested) != -1) set(kState, kSwitching);
      break;
    case kSwitching: {
      const std::int32_t shown = field(kShown), requested = field(kRequested);
      if (shown <= kLastMovieLevel && movie_of(memory, shown) != 0) screen.engine(kMovieStop);
      screen.engine(kImageLeave, {word_at(memory, window + kStills + 4 * word(shown))});
      screen.engine(kImageEnter, {word_at(memory, window + kStills + 4 * word(requested))});
      set(kShown, requested);
      set(kRequested, -1);
      set(kState, kArm);
      break;
    }
    default:
      break;
  }
  screen.windows->window_update(window);
}

void GoalScreens::video_draw(std::uint32_t window, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  const auto field = [&](std::uint32_t offset) { return int_at(memory, window + offset); };
  const std::int32_t left = x + field(kOffsetX) + field(kCurrentX);
  const std::int32_t top = y + field(kOffsetY) + field(kCurrentY);
  const std::int32_t state = field(kState), shown = field(kShown);
  const std::int32_t width = static_cast<std::int32_t>(half_at(memory, window + kMovieWidth));
  const std::int32_t height = static_cast<std::int32_t>(half_at(memory, window + kMovieHeight));

  if ((state == kShowing || state == kSwitching) && shown <= kLastMovieLevel) {
    // The movie rectangle's corners in the 512 x 240 front-end space, then
    // scaled to the display: every x first, then every y.
    const std::uint32_t quad = word_at(memory, window + kQuad);
    const std::int32_t xs[4] = {left, left + width, left, left + width};
    const std::int32_t ys[4] = {top, top, top + height, top + height};
    for (std::uint32_t i = 0; i < 4; ++i) {
      set_half_at(memory, quad + 8 + 8 * i, word(xs[i]) & 0xFFFFu);
      set_half_at(memory, quad + 10 + 8 * i, word(ys[i]) & 0xFFFFu);
    }
    const std::uint32_t display_width = global_word(memory, kDisplayWidth);
    const std::uint32_t display_height = global_word(memory, kDisplayHeight);
    const auto stored = [&](std::uint32_t at) {
      return word(static_cast<std::int16_t>(half_at(memory, at)));
    };
    for (std::uint32_t i = 0; i < 4; ++i) {
      const std::uint32_t at = quad + 8 + 8 * i;
      set_half_at(memory, at, ((stored(at) * display_width) >> 9) & 0xFFFFu);
    }
    for (std::uint32_t i = 0; i < 4; ++i) {
      const std::uint32_t at = quad + 10 + 8 * i;
      set_half_at(memory, at, (stored(at) * display_height / 240) & 0xFFFFu);
    }
    screen.engine(kDrawWindow, {quad});
  } else {
    const std::uint32_t still = word_at(memory, window + kStills + 4 * word(shown));
    if (still != 0) screen.services.note("sprite_draw", {still, word(left), word(top), 0}, {});
  }

  if (state == kCounting && field(kCountDown) == 0) {
    const std::int32_t buffer_top =
        static_cast<std::int16_t>(half_at(memory, global_word(memory, kDisplayBuffer) + kBufferTop));
    const std::string rectangle =
        loading::scratch_rectangle(screen, word(left), word(top + buffer_top), word(width), word(height));
    screen.engine(kCapture, {kScratchLine, word_at(memory, window + kImageX), word_at(memory, window + kImageY)},
                  rectangle);
    const std::int32_t movie = movie_of(memory, shown);
    if (movie != 0 && shown <= kLastMovieLevel && byte_at(memory, window + kFirstStart) == 0) {
      screen.engine(kChangeTrack, {word(movie)});
      const std::uint32_t image_x = half_at(memory, window + kImageX);
      set_global_half(memory, kPlaceX, image_x);
      set_global_half(memory, kPlaceRight, (image_x + half_at(memory, window + kMovieWidth)) & 0xFFFFu);
      set_global_half(memory, kPlaceY, half_at(memory, window + kImageY));
      screen.engine(kMovieStart, {1});
    }
    core::views::set_byte_at(memory, window + kFirstStart, 0);
    set_word_at(memory, window + kState, word(kShowing));
  }

  screen.windows->window_draw(window, x, y);
}

void GoalScreens::video_destroy(std::uint32_t window) {
  auto& memory = screen.memory;
  set_word_at(memory, window, kVtable);
  screen.engine(kDrawSync, {0});
  for (std::uint32_t i = 0; i < kLevels; ++i) {
    const std::uint32_t still = word_at(memory, window + kStills + 4 * i);
    if (still != 0) screen.menus->vcall_item("virtual_delete", still, 0, {1});
  }
  screen.services.note("mem_delete", {word_at(memory, window + kQuad)}, {});
  screen.engine(kOptionsNothing, {half_at(memory, window + kImageX), half_at(memory, window + kImageY)});
  if (int_at(memory, window + kShown) <= kLastMovieLevel) screen.engine(kMovieStop);
  screen.windows->window_destroy(window);
}

std::uint32_t GoalScreens::video_delete(std::uint32_t window, std::uint32_t flags) {
  video_destroy(window);
  if ((flags & 1u) != 0) screen.operator_delete(window);
  return window;
}

void GoalScreens::video_set_next(std::uint32_t window, std::int32_t level) {
  set_word_at(screen.memory, window + kRequested, word(level));
}

bool GoalScreens::video_level_available(std::int32_t level, std::int32_t mode) {
  if (level == 13) return mode != 1;
  if (level >= 10) return (mode == 2 || mode == 3) && career->level_open(level, mode);
  const std::int32_t character = skaters->select_slot(-1);
  const std::uint32_t flags = byte_at(screen.memory, kCharacters + kCharacterSize * word(character));
  if (level >= 8 && (flags & kDirectLevels) != 0) return career->level_open(level, mode);
  if (level < 0) return true;
  // Every level from 0 up to this one must be open.
  for (std::int32_t i = 0;; ++i) {
    const bool open = career->level_open(i, mode);
    if (i == level || !open) return open;
  }
}

}  // namespace plankrun::runtime::frontend
