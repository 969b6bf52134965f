// The create-a-skater editor's frame: the step that polls the current page
// and walks the pages, the page change, the stat-set change that re-bases
// the stats when the stat page is entered, the per-frame update (turning
// preview, texture spooler, name, which pages and prompts show), the button
// prompts and the draw.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/create_editor_layout.h"
#include "runtime/frontend/create_skater/create_page_layout.h"
#include "runtime/frontend/create_skater/create_screens.h"
#include "runtime/frontend/create_skater/preview_scene_words.h"
#include "runtime/frontend/elements/window_base.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::int_at;
using core::views::sbyte_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace createeditor;

// A byte flag that editor_update consumes: when set, the preset is loaded into the appearance page
// and the flag is cleared.
constexpr std::uint32_t kPresetFlag = 172;  // of the personal page
constexpr std::uint32_t kSkaterRebuild = 8;
constexpr std::uint32_t kHomeX = 8, kSpriteElementVtable = 0x519708;
constexpr std::int32_t kTitleStartX = -256, kTitleHomeX = 32;
constexpr std::uint32_t kLogPreset = 0x5278E8, kAssertPage = 0x5278D4;

constexpr std::int32_t kNameWidth = 256;
constexpr std::uint64_t kNameLimit = 64;
constexpr std::int32_t kStatCap = 10;

// Where forward and back lead from a page. An entry equal to the page itself marks an end of the
// walk, and editor_update then leaves the editor.
struct Neighbours {
  std::uint32_t next, previous;
};
Neighbours neighbours(std::uint32_t page) {
  switch (page) {
    case kPersonal: return {kAppearance, kPersonal};
    case kAppearance: return {kStats, kPersonal};
    case kStats: return {kTricks, kAppearance};
    case kTricks: return {kTricks, kStats};
    // An unknown page is its own neighbour both ways, so either answer would leave the editor
    // instead of moving to another page.
    default: return {page, page};
  }
}

}  // namespace

// Polls the current page once and turns its answer into either a page change or the loop's result.
// Only kForward from the trick page or kBackOut from the personal page gets out of the full
// editor; elsewhere the page changes and kStay keeps the loop running. For example, kForward on
// page 1 sets page 2 and returns kStay.
std::uint32_t CreateScreens::editor_update(std::uint32_t object) {
  auto& memory = screen.memory;
  const std::uint32_t page = word_at(memory, object + kPage);
  // A page that could not be built is not polled: it answers "stay".
  const auto poll = [&](std::uint32_t routine, std::uint32_t field) -> std::uint32_t {
    const std::uint32_t target = word_at(memory, object + field);
    return target != 0 ? screen.engine_value(routine, {target}) : createpage::kStay;
  };
  std::uint32_t answer = createpage::kStay;
  switch (page) {
    case kPersonal: answer = poll(kPersonalPoll, kPersonalPage); break;
    case kAppearance: answer = poll(kAppearancePoll, kAppearancePage); break;
    case kStats: answer = poll(kStatPoll, kStatPage); break;
    case kTricks: answer = poll(kTrickUpdate, kTrickMenu); break;
    default: break;
  }
  const std::uint32_t appearance = word_at(memory, object + kAppearancePage);
  if (page == kPersonal) {
    const std::uint32_t personal = word_at(memory, object + kPersonalPage);
    if (personal != 0 && byte_at(memory, personal + kPresetFlag) != 0) {
      screen.services.note("printf_log", {kLogPreset}, {});
      if (appearance != 0) screen.engine(kAppearanceLoadPreset, {appearance});
      // Cleared even when there is no appearance page to load into, so one request is handled once
      // and not again on the next frame.
      set_byte_at(memory, personal + kPresetFlag, 0);
    }
  }
  // Runs on every step whichever page is showing, and before the single-page return, so
  // single-page visits get it too.
  if (appearance != 0) screen.engine(kAppearanceReadColours, {appearance});
  // With a single page there is nowhere to walk to, so the page's own answer goes straight to the
  // loop.
  if (word_at(memory, object + kSinglePage) != 0) return answer;

  const Neighbours around = neighbours(page);
  if (answer == createpage::kForward) {
    if (around.next == page) return createpage::kForward;
    editor_set_page(object, around.next);
  } else if (answer == createpage::kBackOut) {
    if (around.previous == page) return createpage::kBackOut;
    editor_set_page(object, around.previous);
  }
  return createpage::kStay;
}

// Switches pages by storing the new number, restarting the title's entrance and resetting the
// highlight on all four pages, not just the one being entered. Visibility is not touched here;
// editor_update_frame derives it from the page number.
void CreateScreens::editor_set_page(std::uint32_t object, std::uint32_t page) {
  auto& memory = screen.memory;
  // Done before the stat page is shown, so a stat set chosen on an earlier page is already
  // reflected in the stats.
  if (page == kStats) editor_change_build(object);
  if (const std::uint32_t title = word_at(memory, object + kTitle); title != 0) {
    // The home x is set to -256 just for the snap and then put back to 32, leaving the title
    // placed at the left with 32 as its target. Restoring it before the snap would lose the
    // entrance.
    set_word_at(memory, title + kHomeX, static_cast<std::uint32_t>(kTitleStartX));
    // Only an element with the stock sprite table is snapped directly; for any other table the
    // call is passed on as a note.
    if (word_at(memory, title) == kSpriteElementVtable) {
      screen.windows->element_snap_x(title);
    } else {
      screen.services.note("element_snap_x", {title}, {});
    }
    set_word_at(memory, title + kHomeX, static_cast<std::uint32_t>(kTitleHomeX));
  }
  set_word_at(memory, object + kPage, page);
  const auto reset = [&](std::uint32_t routine, std::uint32_t field) {
    if (const std::uint32_t target = word_at(memory, object + field); target != 0) screen.engine(routine, {target});
  };
  reset(kPersonalHighlightFirst, kPersonalPage);
  reset(kStatHighlightFirst, kStatPage);
  reset(kTrickHighlightFirst, kTrickMenu);
  if (const std::uint32_t appearance = word_at(memory, object + kAppearancePage); appearance != 0) {
    appearance_highlight_first(appearance);
  }
  reset(kAppearanceRefresh, kAppearancePage);
}

// Moves the stats to a newly chosen stat set while keeping the player's placed points. Say a stat
// is 8 with 3 placed: it drops to its base of 5. If the new set's base is 9, adding the 3 gives
// 12, so two steps bring it to 10, placed falls to 1 and free points rise by 2.
void CreateScreens::editor_change_build(std::uint32_t object) {
  auto& memory = screen.memory;
  const std::int32_t slot = skaters->current_custom_slot();
  const std::uint32_t record = createpage::custom_of(slot);
  const std::int32_t previous = int_at(memory, object + kStatSetApplied);
  const std::int32_t current = sbyte_at(memory, record + createpage::custom::kStatSet);
  // Re-entering the stat page with the same set must change nothing, so the work is done once per
  // change.
  if (previous == current) return;
  // For a skater no longer marked new, the stats are left alone and just the applied set is
  // remembered.
  if (byte_at(memory, record + createpage::custom::kNewSkater) != 0) {
    // The placed free points come off the stats, the stats are re-based on
    // the new set, and the points go back on, capped at 10 with refunds.
    const std::uint32_t stats =
        createpage::career_of(skaters->map_enabled_index(slot)) + createpage::kCareerStats;
    const auto placed = [&](std::uint32_t i) { return record + createpage::custom::kPlacedPoints + 4 * i; };
    for (std::uint32_t i = 0; i < createpage::kStats; ++i) {
      set_byte_at(memory, stats + i, (byte_at(memory, stats + i) - byte_at(memory, placed(i))) & 0xFF);
    }
    if (const std::uint32_t page = word_at(memory, object + kStatPage); page != 0) {
      // Receives the set being left, not the new one. It has to run between the two loops, while
      // the stats hold their bare base values.
      screen.engine(kStatResetSliders, {page, static_cast<std::uint32_t>(previous)});
    }
    for (std::uint32_t i = 0; i < createpage::kStats; ++i) {
      std::int32_t stat = static_cast<std::int8_t>(byte_at(memory, stats + i) + byte_at(memory, placed(i)));
      while (stat > kStatCap) {
        --stat;
        // Each point cut from the stat moves from placed to free, so the sum of the two is
        // unchanged by the cap.
        set_word_at(memory, placed(i), word_at(memory, placed(i)) - 1);
        const std::uint32_t free = record + createpage::custom::kFreePoints;
        set_byte_at(memory, free, (byte_at(memory, free) + 1) & 0xFF);
      }
      set_byte_at(memory, stats + i, static_cast<std::uint32_t>(stat) & 0xFF);
    }
  }
  set_word_at(memory, object + kStatSetApplied, static_cast<std::uint32_t>(current));
}

void CreateScreens::appearance_highlight_first(std::uint32_t page) {
  if (const std::uint32_t list = word_at(screen.memory, page + kAppearanceList); list != 0) {
    screen.menus->list_highlight_first(list);
  }
}

// Order matters here: the spooler and name are brought up to date, then visibility is settled, and
// only then are the windows updated. The body checks come before the part order is assigned for
// the preview.
void CreateScreens::editor_update_frame(std::uint32_t object) {
  auto& memory = screen.memory;
  const std::uint32_t page = word_at(memory, object + kPage);
  const std::uint32_t preview = word_at(memory, object + kPreview);
  const std::uint32_t skater = word_at(memory, object + kSkater);
  const std::uint32_t personal = word_at(memory, object + kPersonalPage);
  const std::uint32_t appearance = word_at(memory, object + kAppearancePage);
  const std::uint32_t record = createpage::custom_of(skaters->current_custom_slot());
  // Only the low byte of the routine's result is the answer, and a missing personal page counts as
  // not typing.
  const auto typing = [&]() -> std::uint32_t {
    return personal != 0 ? screen.engine_value(kPersonalIsTyping, {personal}) & 0xFF : 0;
  };

  if (preview != 0) screen.engine(previewscene::kUpdateHooks, {preview});
  // The preview holds still on the trick page and while a name is being typed.
  if (page != kTricks && !(page == kPersonal && typing() != 0)) {
    preview_turn(preview, global_word(memory, kEditedSlot));
  }

  // Last frame's state is kept before being overwritten so that the busy-to-idle change can be
  // seen. Going from busy 1 to idle gives was-busy 1 and busy 0, and the page refreshes; on the
  // next idle frame was-busy is 0 and it does not.
  set_word_at(memory, object + kSpoolerWasBusy, word_at(memory, object + kSpoolerBusy));
  const std::uint32_t idle = screen.engine_value(kSpoolTextures);
  set_word_at(memory, object + kSpoolerBusy, idle == 0 ? 1 : 0);
  if (idle != 0 && word_at(memory, object + kSpoolerWasBusy) != 0 && appearance != 0) {
    screen.engine(kAppearanceRefresh, {appearance});  // the textures have just arrived
  }

  // The name is copied to a scratch line first, so shortening it to 256 wide affects the displayed
  // text and not the name stored in the record.
  memory.ensure_region(kScratchLine, kScratchLineSize, kScratchLineSize);
  screen.write_string(kScratchLine, memory.cstring(record + createpage::custom::kName, kNameLimit));
  screen.fonts->ellipsize(object + kNameFont, kScratchLine, kNameWidth);
  const std::uint32_t name = word_at(memory, object + kNameText);
  if (name != 0) screen.windows->text_set_string(name, kScratchLine);

  const auto hide = [&](std::uint32_t field, std::uint32_t hidden) {
    if (const std::uint32_t element = word_at(memory, object + field); element != 0) {
      set_word_at(memory, element + createpage::kHidden, hidden);
    }
  };
  // Everything is put in a default state first, pages hidden and title, name and prompts shown;
  // the switch then changes just what the current page needs. A new page has to be added to this
  // list or it would stay visible over the others.
  for (const std::uint32_t field : {kStatPage, kPersonalPage, kTrickMenu, kAppearancePage}) hide(field, 1);
  hide(kTitle, 0);
  hide(kNameText, 0);
  editor_show_buttons(object, 1);
  switch (page) {
    case kPersonal:
      hide(kPersonalPage, 0);
      // While typing, the title, name and prompts all give way; the answer 1 is used directly as
      // the hidden value.
      hide(kTitle, typing());
      hide(kNameText, typing());
      editor_show_buttons(object, typing() == 0 ? 1 : 0);
      break;
    case kAppearance: hide(kAppearancePage, 0); break;
    case kStats: hide(kStatPage, 0); break;
    case kTricks:
      hide(kTrickMenu, 0);
      editor_show_buttons(object, 0);
      break;
    default: screen.services.assert_failed(kAssertPage);
  }

  const std::uint32_t body = byte_at(memory, record + createpage::custom::kBody);
  // Compared with the body last applied, so texture names are reset on a change and not on every
  // frame.
  if (word_at(memory, object + kBodyApplied) != body) {
    screen.engine(kResetTextureNames, {skater});
    set_word_at(memory, object + kBodyApplied, body);
  }
  if (skater != 0 && word_at(memory, skater + kSkaterRebuild) != 0) screen.engine(kApplyBodyScale, {skater, preview});
  screen.windows->window_update(object);
  screen.engine(kAssignPartOrder, {skater, preview});
}

// Only the low byte of show counts, and it is stored inverted because the elements keep a hidden
// word: show 1 writes 0.
void CreateScreens::editor_show_buttons(std::uint32_t object, std::uint32_t show) {
  auto& memory = screen.memory;
  for (std::uint32_t i = 0; i < kPromptCount; ++i) {
    if (const std::uint32_t prompt = word_at(memory, object + kPrompts + 4 * i); prompt != 0) {
      set_word_at(memory, prompt + createpage::kHidden, (show & 0xFF) == 0 ? 1 : 0);
    }
  }
}

// The preview pass is issued first, then the windows, then the background. The window's current
// position is added to the given offset, while the preview and background take no offset.
void CreateScreens::editor_draw(std::uint32_t object, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  editor_render_preview(object);
  screen.windows->window_draw(object, x + int_at(memory, object + createpage::kCurrentX),
                              y + int_at(memory, object + createpage::kCurrentY));
  screen.draw_background(word_at(memory, object + kBackground));
}

}  // namespace plankrun::runtime::frontend
