// The options screen's page stepping: once a frame the current page reads
// the pads' edges and acts. A step only requests another page (the update
// pass switches); page objects are made and dropped here. A page whose
// object could not be made counts as ended with 2: it goes back to the page
// it came from and no routine is called on address 0.
#include <cstdint>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/options/options_menu_layout.h"
#include "runtime/frontend/options/options_screen.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace options_menu;

// In the order they are read: both pads' record 10, then both pads' 11.
constexpr std::uint32_t kNavigationEdges[] = {0x56B099, 0x56B205, 0x56B0A9, 0x56B215};

// The main entries the second pad may not confirm: 1, 4, 5 and 11.
constexpr std::uint32_t kSecondPadRefused = 0x832;

// Page objects: size, retail constructor, step routine.
constexpr std::uint32_t kGapsSize = 1284, kGapsConstruct = 0x4840B0;
// make_page allocates exactly this many bytes and then runs the constructor on them, so each size
// must cover all that its retail constructor writes.
constexpr std::uint32_t kScoresSize = 1964, kScoresConstruct = 0x485400;
constexpr std::uint32_t kMovieListSize = 568, kMovieListConstruct = 0x4860D0, kMovieListStep = 0x486830;
constexpr std::uint32_t kSoundSize = 580, kSoundConstruct = 0x486B10, kSoundStep = 0x4871E0;
constexpr std::uint32_t kCardSize = 176, kCardConstruct = 0x4872B0, kCardStep = 0x487390;
constexpr std::uint32_t kReplaySize = 172, kReplayConstruct = 0x4873B0, kReplayStep = 0x487470;
constexpr std::uint32_t kCheatsStep = 0x4891A0, kControlsStep = 0x488160;
constexpr std::uint32_t kCardMode = 172;  // byte of the card page

constexpr std::uint32_t kAssertBadPage = 0x527C8C, kAssertBadEntry = 0x5254C4, kAssertBadSavedEntry = 0x535D3C,
                        kAssertSlotTaken = 0x526874, kAssertSlotEmpty = 0x535D28;

// Used both as the id when there is no list to ask and as the -1 width and height handed to page
// constructors.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Any result other than 1 or 2 keeps the page running for another frame.
bool ended(std::uint32_t result) { return result == 1 || result == 2; }

}  // namespace

// Writes only the requested page. The current page word stays as it is, so the rest of the step
// still works on the page it began with.
void OptionsScreen::request(std::uint32_t menu, std::uint32_t page) {
  set_word_at(screen.memory, menu + kRequestedPage, page);
}

// Only looks at the edges and leaves them set, so the list code can still act on the same press.
bool OptionsScreen::nav_edge() {
  for (const std::uint32_t edge : kNavigationEdges) {
    if (global_byte(screen.memory, edge) != 0) return true;
  }
  return false;
}

void OptionsScreen::nav_sound() {
  if (nav_edge()) screen.sfx(kSoundNavigate);
}

// Uses up the press when it finds one, so a single press cannot go back through two pages. Callers
// must act on a true result, because the edge is gone afterwards.
bool OptionsScreen::take_back() {
  if (!either(screen.memory, kBackEdges)) return false;
  screen.sfx(kSoundBack);
  clear_both(screen.memory, kBackEdges);
  return true;
}

// Allocates a page object, runs its retail constructor and keeps the result in the menu's slot.
// The slot should be empty beforehand, or the assertion reports it. When the allocation fails the
// constructor is skipped and 0 is stored, which page_step later turns into an ended page.
std::uint32_t OptionsScreen::make_page(std::uint32_t menu, std::uint32_t slot, std::uint32_t size,
                                       std::uint32_t constructor, const std::vector<std::uint32_t>& words) {
  auto& memory = screen.memory;
  if (word_at(memory, menu + slot) != 0) screen.services.assert_failed(kAssertSlotTaken);
  std::uint32_t object = screen.operator_new(size);
  if (object != 0) {
    // The object's address goes first, followed by the caller's words in the order the constructor
    // takes them.
    std::vector<std::uint32_t> call{object};
    call.insert(call.end(), words.begin(), words.end());
    // The constructor's return value, not the allocated address, is what ends up in the slot.
    object = screen.engine_value(constructor, std::move(call));
  }
  set_word_at(memory, menu + slot, object);
  return object;
}

// Deletes the slot's object and empties the slot. An empty slot is reported but does no other harm
// to the flow, and the slot is 0 afterwards in both cases, as make_page expects.
void OptionsScreen::drop_page(std::uint32_t menu, std::uint32_t slot) {
  const std::uint32_t object = word_at(screen.memory, menu + slot);
  if (object == 0) {
    screen.services.assert_failed(kAssertSlotEmpty);
  } else {
    virtual_delete(object);
  }
  set_word_at(screen.memory, menu + slot, 0);
}

std::uint32_t OptionsScreen::page_step(std::uint32_t menu, std::uint32_t slot, std::uint32_t routine) {
  const std::uint32_t object = word_at(screen.memory, menu + slot);
  if (object == 0) return 2;  // the page could not be made: it ends at once
  return screen.engine_value(routine, {object});
}

// Sends the frame to the current page's step. Only main, movies, card and replay can return
// something other than 0, and 2 comes only from back on the main page. The other pages leave by
// requesting a page, so their results are dropped.
std::uint32_t OptionsScreen::menu_step(std::uint32_t menu) {
  const std::uint32_t current = word_at(screen.memory, menu + kPage);
  switch (current) {
    case page::kMain:
      return step_main(menu);
    case page::kCheats:
      step_cheats(menu);
      return 0;
    case page::kDisplay:
      step_display(menu);
      return 0;
    case page::kMovies:
      return step_movies(menu);
    case page::kGaps:
      step_gaps(menu);
      return 0;
    case page::kScores:
      step_scores(menu);
      return 0;
    case page::kMovieList:
      step_movie_list(menu);
      return 0;
    case page::kSound:
      step_sound(menu);
      return 0;
    case page::kSaved:
      step_saved(menu);
      return 0;
    case page::kCard:
      return step_card(menu);
    case page::kReplay:
      return step_replay(menu);
    case page::kControls:
      step_controls(menu);
      return 0;
    default:
      screen.services.assert_failed(kAssertBadPage);
      return 0;
  }
}

// The common step of the four list pages. Confirm is handled before back and returns at once, so
// when both are pressed in one frame the back edge is left for a later step.
std::uint32_t OptionsScreen::step_list(std::uint32_t menu, std::uint32_t page) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  // Comes before the navigation sound and the confirm test, because clearing the second pad after
  // them would be too late for this frame.
  if (page == page::kMovies || page == page::kSaved) screen.engine(kPadClearTriggers, {kPad2});
  nav_sound();
  const std::uint32_t list_field = page == page::kMain      ? kMainList
                                   : page == page::kDisplay ? kDisplayList
                                   : page == page::kMovies  ? kMoviesList
                                                            : kSavedList;
  const std::uint32_t list = word_at(memory, menu + list_field);
  if (either(memory, kConfirmEdges)) {
    if (page == page::kMain) {
      const std::uint32_t id = list != 0 ? menus.list_highlighted_id(list) : kNone;
      const bool controls = (id == 1 || id == 2) && host_options().controls_menu_disabled;
      // Each set bit is a refused id: 0x832 has bits 1, 4, 5 and 11. For id 4, 0x832 >> 4 is 0x83,
      // whose low bit is 1, so it is refused; for id 3 the shift gives 0x106 and it passes. The
      // test for id < 12 must come first, since shifting a 32-bit value by kNone is undefined. The
      // entry is refused even if the first pad confirms in the same frame.
      const bool second = global_byte(memory, kConfirmEdges[1]) != 0 && id < 12 && ((kSecondPadRefused >> id) & 1) != 0;
      if (controls || second) {
        screen.sfx(kSoundRefused);
        // A refused press is used up as well, so the refusal is not repeated on the next frame for
        // the same press.
        clear_both(memory, kConfirmEdges);
        return 0;
      }
    }
    screen.sfx(kSoundConfirm);
    // Cleared before the entry is acted on, so the page that opens next does not take the same
    // press as its own confirm.
    clear_both(memory, kConfirmEdges);
    const std::uint32_t id = list != 0 ? menus.list_highlighted_id(list) : kNone;
    switch (page) {
      case page::kMain:
        return confirm_main(menu, id);
      case page::kMovies:
        return confirm_movies(menu, id);
      case page::kSaved:
        confirm_saved(menu, id);
        return 0;
      default:
        if (id == 19) {
          request(menu, page::kMain);
        } else if (id != 0 && id != 6 && id != 7) {
          screen.services.assert_failed(kAssertBadEntry);  // the stepper rows change themselves
        }
        return 0;
    }
  }
  if (take_back()) {
    // The main page has no page to go back to, so it reports 2 to the caller; the other three
    // lists return to main.
    if (page == page::kMain) return 2;
    request(menu, page::kMain);
  }
  return 0;
}

// Acts on a confirmed main entry. A result of 1 ends the menu step with a result for the caller,
// with a request byte set first for ids 1 and 2 and none for 19. A result of 0 stays in the menu,
// also for id 11, which only sets its exit byte.
std::uint32_t OptionsScreen::confirm_main(std::uint32_t menu, std::uint32_t id) {
  auto& memory = screen.memory;
  // The font is passed as the address of a field inside the menu, while the arrows are read out of
  // their fields and passed as values.
  const std::uint32_t font = menu + kFont1;
  const std::uint32_t up = word_at(memory, menu + kUpArrow), down = word_at(memory, menu + kDownArrow);
  const std::uint32_t off = kNone;  // -1: the window's own size
  switch (id) {
    case 1:
      set_global_byte(memory, kKeyConfigRequest, 1);
      return 1;
    case 2:
      set_global_byte(memory, kDisplayRequest, 1);
      return 1;
    case 3:
      request(menu, page::kSound);
      // Made in the same step as the request, so the object is already in its slot when the page
      // is first stepped. The words follow the order of sound_construct: font, x, y, width,
      // height, up arrow, down arrow.
      make_page(menu, kSoundSlot, kSoundSize, kSoundConstruct, {font, 0, 0, off, off, up, down});
      return 0;
    case 4:
      request(menu, page::kMovies);
      return 0;
    case 5:
      request(menu, page::kSaved);
      return 0;
    case 11:
      set_global_byte(memory, kFrontExit, 1);
      return 0;
    case 12:
      request(menu, page::kScores);
      make_page(menu, kScoresSlot, kScoresSize, kScoresConstruct, {font, 0, 0, off, off});
      return 0;
    case 13:
      request(menu, page::kGaps);
      make_page(menu, kGapsSlot, kGapsSize, kGapsConstruct, {font, 0, 0, off, off});
      return 0;
    case 17:
      // No object is made for this page; step_cheats works on the one found in the menu's cheats
      // field and leaves it there.
      request(menu, page::kCheats);
      return 0;
    case 18:
      request(menu, page::kDisplay);
      return 0;
    case 19:
      return 1;
    default:
      screen.services.assert_failed(kAssertBadEntry);
      return 0;
  }
}

// Acts on a confirmed movies entry: 8 opens the movie list, 9 and 10 leave the menu step with 1,
// and 19 goes back to main.
std::uint32_t OptionsScreen::confirm_movies(std::uint32_t menu, std::uint32_t id) {
  auto& memory = screen.memory;
  switch (id) {
    case 8:
      make_page(menu, kMovieListSlot, kMovieListSize, kMovieListConstruct,
                {menu + kFont1, 0, 0, kNone, kNone, word_at(memory, menu + kUpArrow),
                 word_at(memory, menu + kDownArrow)});
      request(menu, page::kMovieList);
      return 0;
    case 9:
    case 10:
      // Turns the entry id into a request number: 9 becomes 1 and 10 becomes 2.
      set_global_word(memory, kCreditsRequest, id - 8);
      return 1;
    case 19:
      request(menu, page::kMain);
      return 0;
    default:
      screen.services.assert_failed(kAssertBadEntry);
      return 0;
  }
}

// Acts on a confirmed saved-games entry. Ids 14 and 15 open the same card page and differ in the
// mode word, 1 or 0, and in the apply call that 15 needs first.
void OptionsScreen::confirm_saved(std::uint32_t menu, std::uint32_t id) {
  const std::uint32_t font = menu + kFont1;
  // The card constructor takes the mode ahead of the font, unlike the other pages made here, so
  // the words cannot be copied from another call.
  const auto card = [&](std::uint32_t mode) {
    make_page(menu, kCardSlot, kCardSize, kCardConstruct, {mode, font, 0, 0, kNone, kNone, 0, 0});
  };
  switch (id) {
    case 14:
      request(menu, page::kCard);
      card(1);
      break;
    case 15:
      apply(menu);  // the values go into the career save image before the card page opens
      request(menu, page::kCard);
      card(0);
      break;
    case 16:
      request(menu, page::kReplay);
      make_page(menu, kReplaySlot, kReplaySize, kReplayConstruct, {font, 0, 0, kNone, kNone, 0, 0});
      break;
    case 19:
      request(menu, page::kMain);
      break;
    default:
      screen.services.assert_failed(kAssertBadSavedEntry);
      break;
  }
}

// On the display and saved pages step_list only ever returns 0, which is why menu_step can ignore
// the result there.
std::uint32_t OptionsScreen::step_main(std::uint32_t menu) { return step_list(menu, page::kMain); }
std::uint32_t OptionsScreen::step_display(std::uint32_t menu) { return step_list(menu, page::kDisplay); }
std::uint32_t OptionsScreen::step_movies(std::uint32_t menu) { return step_list(menu, page::kMovies); }
std::uint32_t OptionsScreen::step_saved(std::uint32_t menu) { return step_list(menu, page::kSaved); }

// Results 1 and 2 are treated alike: the store routine is run on the page object and main is
// requested. The object is not dropped, so the next visit finds the same one. With no object the
// store is skipped and the menu goes straight back.
std::uint32_t OptionsScreen::step_cheats(std::uint32_t menu) {
  if (!ended(page_step(menu, kCheatsPage, kCheatsStep))) return 0;
  if (const std::uint32_t cheats = word_at(screen.memory, menu + kCheatsPage); cheats != 0) {
    screen.engine(kCheatsStore, {cheats});
  }
  request(menu, page::kMain);
  return 0;
}

std::uint32_t OptionsScreen::step_gaps(std::uint32_t menu) { return step_view_page(menu, kGapsSlot); }
std::uint32_t OptionsScreen::step_scores(std::uint32_t menu) { return step_view_page(menu, kScoresSlot); }

// The gaps and scores pages have no step routine here; they simply wait for back. A page whose
// object is missing leaves at once, with no sound and without using up the back edge, and
// drop_page then reports the empty slot.
std::uint32_t OptionsScreen::step_view_page(std::uint32_t menu, std::uint32_t slot) {
  auto& memory = screen.memory;
  const bool missing = word_at(memory, menu + slot) == 0;
  if (!missing && !either(memory, kBackEdges)) return 0;
  if (!missing) {
    screen.sfx(kSoundBack);
    clear_both(memory, kBackEdges);
  }
  request(menu, page::kMain);
  drop_page(menu, slot);
  return 0;
}

// Returns to the movies page it was opened from, not to main. The second pad is cleared before the
// page's own routine runs.
std::uint32_t OptionsScreen::step_movie_list(std::uint32_t menu) {
  screen.engine(kPadClearTriggers, {kPad2});
  if (!ended(page_step(menu, kMovieListSlot, kMovieListStep))) return 0;
  request(menu, page::kMovies);
  drop_page(menu, kMovieListSlot);
  return 0;
}

// Confirming done and pressing back have the same effect here, since the levels were stored as
// they changed and there is nothing to undo or accept.
std::uint32_t OptionsScreen::step_sound(std::uint32_t menu) {
  if (!ended(page_step(menu, kSoundSlot, kSoundStep))) return 0;
  drop_page(menu, kSoundSlot);
  request(menu, page::kMain);
  return 0;
}

// Does the work of drop_page itself because the mode byte has to be fetched between finding the
// object and deleting it. The menu step ends with 1 only for result 1 with a nonzero mode byte;
// result 2, or a mode of 0, leads back to the saved page.
std::uint32_t OptionsScreen::step_card(std::uint32_t menu) {
  auto& memory = screen.memory;
  const std::uint32_t result = page_step(menu, kCardSlot, kCardStep);
  if (!ended(result)) return 0;
  bool positive = false;
  if (const std::uint32_t card = word_at(memory, menu + kCardSlot); card == 0) {
    screen.services.assert_failed(kAssertSlotEmpty);
  } else {
    positive = result == 1 && byte_at(memory, card + kCardMode) != 0;  // read before the page goes
    virtual_delete(card);
  }
  // Emptied even when there was no object, so the next card page finds its slot free.
  set_word_at(memory, menu + kCardSlot, 0);
  if (positive) {
    set_global_word(memory, kCardReturn, 1);
    return 1;
  }
  request(menu, page::kSaved);
  return 0;
}

// The saved page is requested whichever way the replay page ended, and result 1 is also passed on
// to the caller. Result 2, which includes a page that could not be made, becomes 0 and stays in
// the menu.
std::uint32_t OptionsScreen::step_replay(std::uint32_t menu) {
  const std::uint32_t result = page_step(menu, kReplaySlot, kReplayStep);
  if (!ended(result)) return 0;
  drop_page(menu, kReplaySlot);
  request(menu, page::kSaved);
  return result == 1 ? 1 : 0;
}

// Either ending result deletes the object and goes back to main. The slot is then empty, so a new
// object must be placed in it before this page is stepped again, or page_step ends it at once.
std::uint32_t OptionsScreen::step_controls(std::uint32_t menu) {
  if (!ended(page_step(menu, kControlsSlot, kControlsStep))) return 0;
  drop_page(menu, kControlsSlot);
  request(menu, page::kMain);
  return 0;
}

}  // namespace plankrun::runtime::frontend
