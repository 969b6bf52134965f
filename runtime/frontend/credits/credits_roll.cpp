// The credits roll: the chosen credits list scrolled up over a background
// picture in its own frame loop, a quarter pixel a tick (four times as fast
// while button 11 of the first pad is held), until the list has passed or
// button 3, 0 or 14 of the first pad is pressed; then the music stops and
// the closing message shows. And the two static credit fonts, built at
// start-up and ended once at exit.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/credits/credits.h"
#include "runtime/frontend/widgets/menu_item.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_word;
using core::views::int_at;
using core::views::set_global_byte;
using core::views::set_word_at;
using core::views::word_at;
using namespace credits_layout;

// Where the context and the background sprite record live, by host.
constexpr std::uint32_t kLiveContext = 0x7FF0D000, kLiveBackground = 0x7FF0F600;
constexpr std::uint32_t kScriptedContext = 0x7FF00000, kScriptedBackground = 0x7FF01000;
constexpr std::uint32_t kScriptedRegionSize = 0x1100;

constexpr std::uint32_t kResourceNames[] = {0x526A84, 0x526A78};
constexpr std::uint32_t kBackgroundName = 0x526AD8, kFontAName = 0x52544C, kFontBName = 0x526ACC;
constexpr std::uint32_t kStartLogs[] = {0x526B00, 0x526AE8};
constexpr std::uint32_t kAssertBadKind = 0x526A90;
constexpr std::uint32_t kClosingMessageWord = 0x52E61C;

constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164;
// The first pad's leaving buttons in the order they are read: 3, 0, 14.
constexpr std::uint32_t kLeaveTriggers[] = {0x56B029, 0x56AFF9, 0x56B0D9};
constexpr std::uint32_t kFastHeld = 0x56B0A8;  // button 11 of the first pad
// The scripted triggers in the order the frame clock's values fill them.
constexpr std::uint32_t kScriptedTriggers[] = {0x56B029, 0x56B0D9, 0x56AFF9, 0x56B195, 0x56B245, 0x56B165};

constexpr std::uint32_t kMusicFlag = 0x560FA5, kFontGuard = 0x560FA4;

// Retail routines.
constexpr std::uint32_t kFreeUnusedMaterials = 0x4B2390, kClearSourceLookup = 0x48A420, kOptionsNothingH = 0x489490;
constexpr std::uint32_t kOpenLoad = 0x448DD0, kSpriteCreate = 0x4D74A0, kSpriteDestroy = 0x4D78C0;
constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0, kFrameRateUpdate = 0x4DAE00, kUpdateActions = 0x489A10;
constexpr std::uint32_t kUpdateMenuSound = 0x418150, kFlipClear = 0x4304B0, kPolyBufferEnd = 0x466BE0;
constexpr std::uint32_t kRedbookUpdate = 0x4ABE50, kRedbookStop = 0x4ABC80, kMessageScreen = 0x46A600;

// The static fonts: the object, its guard bit and its exit routine.
struct StaticFont {
  std::uint32_t font, guard_bit, destroy;
};
constexpr StaticFont kStaticFonts[] = {{kFontA, 0x01, 0x426DF0}, {kFontB, 0x02, 0x426E40}};

}  // namespace

void Credits::frame_tick() { screen.game_frame_tick(); }

void Credits::poll_input() {
  screen.engine(kUpdateFrameClock);
  if (screen.services.host != nullptr) return;
  const std::string name = engine_name(kUpdateFrameClock);
  for (const std::uint32_t trigger : kScriptedTriggers) {
    set_global_byte(screen.memory, trigger, screen.services.value(name, 0) & 0xFF);
  }
}

bool Credits::advance_timeline(std::uint32_t context) {
  auto& memory = screen.memory;
  if (global_byte(memory, kMusicFlag) != 0) screen.engine(kRedbookUpdate);
  const std::uint32_t now = global_word(memory, kTickCounter);
  const std::uint32_t elapsed = now - word_at(memory, context + kLastTick);  // unsigned: a wrapped clock still steps
  set_word_at(memory, context + kLastTick, now);
  const std::uint32_t step = global_byte(memory, kFastHeld) != 0 ? elapsed * 4 : elapsed;
  const std::uint32_t scroll = word_at(memory, context + kScroll) + step;
  set_word_at(memory, context + kScroll, scroll);
  return (static_cast<std::int32_t>(scroll) >> 2) <= int_at(memory, context + kTotalHeight);
}

void Credits::update_records(std::uint32_t context) {
  auto& memory = screen.memory;
  const auto pixels = static_cast<std::uint32_t>(int_at(memory, context + kScroll) >> 2);
  const std::uint32_t count = std::min(word_at(memory, context + kCount), kMaxRecords);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t record = word_at(memory, context + kRecords + 4 * i);
    if (record != 0) vcall_record("credit_record_update", record, 1, {pixels});  // an unmade record is skipped
  }
}

void Credits::unload(std::uint32_t context) {
  auto& memory = screen.memory;
  const std::uint32_t count = std::min(word_at(memory, context + kCount), kMaxRecords);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t record = word_at(memory, context + kRecords + 4 * i);
    if (record != 0) vcall_record("virtual_delete", record, 0, {1});
  }
}

void Credits::run(std::uint32_t kind_word) {
  auto& memory = screen.memory;
  auto& services = screen.services;
  const bool live = services.host != nullptr;
  if (!live) memory.ensure_region(kScriptedContext, kScriptedRegionSize, kScriptedRegionSize);
  const std::uint32_t context = live ? kLiveContext : kScriptedContext;
  const std::uint32_t background = live ? kLiveBackground : kScriptedBackground;

  for (const std::uint32_t log : kStartLogs) services.note("printf_log", {log}, {});
  screen.engine(kFreeUnusedMaterials);
  screen.engine(kClearSourceLookup);
  screen.engine(kOptionsNothingH);
  services.note("pad_clear", {kPad1}, {});
  services.note("pad_clear", {kPad2}, {});
  const std::string background_name = menu_item::text_upto(memory, kBackgroundName, 256);
  const std::uint32_t loaded = screen.engine_value(kOpenLoad, {kBackgroundName, 1}, background_name);
  screen.engine(kSpriteCreate, {background, loaded, kBackgroundName, 1});
  screen.font_load(kFontAName);
  screen.font_load(kFontBName);

  const std::uint32_t kind = word_at(memory, kind_word);
  if (kind > 1) screen.services.assert_failed(kAssertBadKind);
  load_text(context, kResourceNames[kind == 0 ? 0 : 1]);

  for (;;) {
    frame_tick();
    poll_input();
    screen.engine(kFrameRateUpdate);
    screen.engine(kUpdateMenuSound);
    screen.engine(kFlipClear);
    screen.engine(kPolyBufferEnd);
    screen.engine(kUpdateActions);
    bool leave = false;
    for (const std::uint32_t trigger : kLeaveTriggers) leave = leave || global_byte(memory, trigger) != 0;
    if (leave || !advance_timeline(context)) break;
    update_records(context);
    screen.draw_background(background);
    screen.frame_end();
  }

  screen.engine(kRedbookStop);
  services.note("pad_clear", {kPad1}, {});
  services.note("pad_clear", {kPad2}, {});
  screen.engine(kMessageScreen, {kFontB, global_word(memory, kClosingMessageWord)});
  screen.font_unload(kFontAName);
  screen.font_unload(kFontBName);
  unload(context);
  screen.engine(kSpriteDestroy, {background});
}

void Credits::statics_construct(std::uint32_t which) {
  screen.services.note("font_construct", {kStaticFonts[which].font}, {});
}

void Credits::statics_atexit(std::uint32_t which) {
  screen.services.note("atexit", {kStaticFonts[which].destroy}, {});
}

void Credits::statics_destroy(std::uint32_t which) {
  auto& memory = screen.memory;
  const StaticFont& font = kStaticFonts[which];
  const std::uint32_t guard = global_byte(memory, kFontGuard);
  if ((guard & font.guard_bit) != 0) return;  // ended once already
  set_global_byte(memory, kFontGuard, guard | font.guard_bit);
  screen.services.note("font_destroy", {font.font}, {});
}

void Credits::statics_a_init() {
  statics_a_construct();
  statics_a_atexit();
}
void Credits::statics_a_construct() { statics_construct(0); }
void Credits::statics_a_atexit() { statics_atexit(0); }
void Credits::statics_a_destroy() { statics_destroy(0); }
void Credits::statics_b_init() {
  statics_b_construct();
  statics_b_atexit();
}
void Credits::statics_b_construct() { statics_construct(1); }
void Credits::statics_b_atexit() { statics_atexit(1); }
void Credits::statics_b_destroy() { statics_destroy(1); }

}  // namespace plankrun::runtime::frontend
