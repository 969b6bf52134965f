// The options screen's card and replay pages: windows that prepare the
// in-game memory-card screen when they are built (a career load or save, a
// replay load), draw it and step it; the memory-card code does the work and
// the options screen acts on its result. The screen is finalized once, by
// the step that sees it end.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/options/options_screen.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::set_byte_at;
using core::views::set_word_at;

constexpr std::uint32_t kCardVtable = 0x519464, kReplayVtable = 0x519484;
constexpr std::uint32_t kMode = 172;  // byte: 1 load, 0 save

constexpr std::uint32_t kSetupCareerLoad = 0x47A6C0, kSetupCareerSave = 0x47A0B0, kSetupReplayLoad = 0x47A8A0;
constexpr std::uint32_t kDrawScreen = 0x47ACE0, kUpdateScreen = 0x47AC60, kFinalizeScreen = 0x47AE10;

}  // namespace

std::uint32_t OptionsScreen::card_construct(std::uint32_t page, std::uint32_t mode, std::uint32_t /*font*/,
                                            std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*width*/,
                                            std::int32_t /*height*/, std::uint32_t /*spare1*/,
                                            std::uint32_t /*spare2*/) {
  screen.windows->window_construct(page, 0, 0, -1, -1);
  set_word_at(screen.memory, page, kCardVtable);
  if (mode != 0) {
    screen.engine(kSetupCareerLoad, {1, 1, 0});
  } else {
    screen.engine(kSetupCareerSave, {0x12, 0x12, 1});
  }
  set_byte_at(screen.memory, page + kMode, mode != 0 ? 1 : 0);
  return page;
}

std::uint32_t OptionsScreen::replay_construct(std::uint32_t page, std::uint32_t /*font*/, std::int32_t /*x*/,
                                              std::int32_t /*y*/, std::int32_t /*width*/, std::int32_t /*height*/,
                                              std::uint32_t /*spare1*/, std::uint32_t /*spare2*/) {
  screen.windows->window_construct(page, 0, 0, -1, -1);
  set_word_at(screen.memory, page, kReplayVtable);
  screen.engine(kSetupReplayLoad, {1});
  return page;
}

void OptionsScreen::window_page_destroy(std::uint32_t page, std::uint32_t vtable) {
  set_word_at(screen.memory, page, vtable);
  screen.windows->window_destroy(page);
}

std::uint32_t OptionsScreen::window_page_delete(std::uint32_t page, std::uint32_t flags, std::uint32_t vtable) {
  window_page_destroy(page, vtable);
  if ((flags & 1) != 0) screen.operator_delete(page);
  return page;
}

void OptionsScreen::card_destroy(std::uint32_t page) { window_page_destroy(page, kCardVtable); }

std::uint32_t OptionsScreen::card_delete(std::uint32_t page, std::uint32_t flags) {
  return window_page_delete(page, flags, kCardVtable);
}

void OptionsScreen::replay_destroy(std::uint32_t page) { window_page_destroy(page, kReplayVtable); }

std::uint32_t OptionsScreen::replay_delete(std::uint32_t page, std::uint32_t flags) {
  return window_page_delete(page, flags, kReplayVtable);
}

void OptionsScreen::card_update(std::uint32_t page) { screen.windows->window_update(page); }

void OptionsScreen::card_draw(std::uint32_t page, std::int32_t x, std::int32_t y) {
  screen.engine(kDrawScreen);
  screen.windows->window_draw(page, x, y);
}

std::uint32_t OptionsScreen::card_step(std::uint32_t /*page*/) {
  const std::uint32_t result = screen.engine_value(kUpdateScreen);
  if (result == 1 || result == 2) screen.engine(kFinalizeScreen, {result});
  return result;
}

}  // namespace plankrun::runtime::frontend
