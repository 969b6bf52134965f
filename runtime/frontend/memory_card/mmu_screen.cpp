// The in-game memory-card screen record: its building and destruction, its
// draw entry, and the kit's helpers the browser's other parts share (card
// calls, scratch texts, box layout, file descriptions, the pad).
#include <cstdint>
#include <string>
#include <utility>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/framework/select_screen.h"
#include "runtime/frontend/memory_card/mmu_screens.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/guest/mmu_screen_view.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::set_word_at;
using core::views::word_at;
using guest::RuntimeMmuScreenView;
namespace field = guest::mmu_screen;

constexpr std::uint32_t kVtable = 0x519308;

// The screen font and the rows' fonts.
constexpr std::uint32_t kFontName = 0x5254E0;
const SelectFontLook kLook{1, 3, 2, 2, 128, 128, 128, 0, 3072};
// 0xC00 is 3072, the same number the screen font's look ends with. It is written to the font and
// both menu scales.
constexpr std::uint32_t kRowScale = 0xC00;
// Red, green and blue for rows whose file is of another type than the screen's; the normal colour
// is an even 64 grey.
constexpr std::uint32_t kOtherHighlight[] = {96, 64, 16};
constexpr std::uint32_t kOtherNormal[] = {64, 64, 64};

// The text elements: initial text and place.
constexpr std::uint32_t kTextElementSize = 48;
struct Line {
  std::uint32_t offset;
  std::uint32_t text;
  std::int32_t x, y;
};
// Each line is stored at its record offset, where display() finds it to hide, show or refill it.
// The texts here are just the starting ones.
constexpr Line kLines[] = {{field::kBanner, 0x535494, 256, 50},
                           {field::kNeededLine, 0x53547C, 256, 190},
                           {field::kFreeLine, 0x535468, 256, 202}};
constexpr std::uint32_t kDeleteHintWord = 0x52E378;
constexpr std::int32_t kDeleteHintY = 176;

constexpr std::uint32_t kPromptsSize = 520;

// The boxes.
constexpr std::uint32_t kConfirmBoxSize = 1064, kTextBoxSize = 1048;
constexpr std::uint32_t kBoxText = 0x527C68;
constexpr std::int32_t kBoxX = 256, kBoxY = 120;

// The name entry.
constexpr std::uint32_t kNameEntrySize = 884;
// The limit for the name together with the type's label; the name entry gets what the label leaves
// over.
constexpr std::int32_t kLongestName = 32;
constexpr std::uint32_t kNamePromptWord = 0x52E710;

// Retail routines.
constexpr std::uint32_t kConstructCardState = 0x473E50;  // Mmu_ConstructCardState
constexpr std::uint32_t kResetVtable = 0x473F10;         // Mmu_ResetVtable
constexpr std::uint32_t kTypeLabel = 0x47B8E0;           // Mmu_TypeLabel
constexpr std::uint32_t kDescribeFile = 0x474AE0;        // Mmu_DescribeFile
constexpr std::uint32_t kConfirmConstruct = 0x425FA0;    // ConfirmBox_Construct
constexpr std::uint32_t kConfirmDelete = 0x4261F0;       // ConfirmBox_ScalarDelete
constexpr std::uint32_t kTextBoxConstruct = 0x425A40;    // TextBox_Construct
constexpr std::uint32_t kTextBoxDelete = 0x425B40;       // TextBox_ScalarDelete
constexpr std::uint32_t kTextLayout = 0x425CA0;          // Text_Layout

// The screens' scratch area and its texts.
constexpr std::uint32_t kScratch = 0x7FF00800, kScratchSize = 4096;
constexpr std::uint32_t kTypeLabelOut = 0x7FF01100;
// Nine words of four bytes make the 36 bytes that are read back as the label.
constexpr std::uint32_t kTypeLabelWords = 9, kTypeLabelLimit = 36;
// Eight words fill 32 bytes, up to 0x7FF011A0, which leaves the block count at 0x7FF011C0
// untouched.
constexpr std::uint32_t kDescriptionOut = 0x7FF01180, kDescriptionWords = 8;
constexpr std::uint32_t kBlocksOut = 0x7FF011C0;
// Texts from local() start above the fixed results, with 0x600 bytes up to the end of the area.
constexpr std::uint32_t kLocal = 0x7FF01200;

// The front end's pad and its menu directions.
constexpr std::uint32_t kCurrentPlayer = 0x56A888;
constexpr std::uint32_t kRepeatPeriod = 6;

constexpr std::uint32_t kSlotDelete = 0;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// Builds the record in dependency order: window, font and card state first, then the elements that
// use the font. Slots that later code tests are set to 0 or to a real address before the method
// ends. The file list stays empty here and is filled by rebuild_list.
std::uint32_t MmuScreens::screen_construct(std::uint32_t screen_object, std::uint32_t type, std::uint32_t with_prompts,
                                           std::uint32_t saving) {
  auto& memory = screen.memory;
  SelectScreen select(screen);
  const RuntimeMmuScreenView view(memory, screen_object);
  select.construct_window(screen_object);
  const std::uint32_t font = view.font();
  screen.font_construct(font);
  screen.engine(kConstructCardState, {view.card_manager()});
  set_word_at(memory, screen_object, kVtable);
  set_word_at(memory, screen_object + field::kFileType, type);
  set_word_at(memory, screen_object + field::kSaving, saving);
  view.set_counter(0);
  view.set_timer(0);
  view.set_result(0);
  // The first frames therefore show the busy message and do not ask for the card's condition until
  // this is cleared.
  view.set_busy(1);
  view.set_button_flags(0);
  select.fill_font(font, kFontName, kLook);

  // Makes one text in the screen's font and adds it to the window, which then draws it with its
  // other children.
  const auto text_element = [&](std::uint32_t text, std::int32_t x, std::int32_t y) {
    std::uint32_t element = screen.operator_new(kTextElementSize);
    if (element != 0) element = screen.windows->text_construct(element, text, font, x, y, -1, -1);
    screen.windows->window_add(screen_object, element);
    return element;
  };
  for (const Line& line : kLines) set_word_at(memory, screen_object + line.offset, text_element(line.text, line.x, line.y));

  // A screen gets either the prompts window or the delete hint, never both. Both slots start at 0
  // because the rest of the code tests them for 0 to see which one is there.
  set_word_at(memory, screen_object + field::kPrompts, 0);
  set_word_at(memory, screen_object + field::kDeleteHint, 0);
  if (with_prompts != 0) {
    std::uint32_t prompts = screen.operator_new(kPromptsSize);
    if (prompts != 0) prompts = prompts_construct(prompts);
    set_word_at(memory, screen_object + field::kPrompts, prompts);
    screen.windows->window_add(screen_object, prompts);
    // Mask 0 leaves all four prompts switched on but parked below the screen until display() sends
    // the first real flags.
    if (prompts != 0) prompts_set(prompts, 1, 0);
  } else {
    set_word_at(memory, screen_object + field::kDeleteHint,
                text_element(word_at(memory, kDeleteHintWord), kBoxX, kDeleteHintY));
  }
  // Marks that there is no list yet, so the first rebuild does not try to delete one.
  view.set_file_list(0);

  // The look of rows whose file matches the screen's type. Its font is filled first because the
  // second block copies from it.
  const std::uint32_t own = select.menu_properties();
  set_word_at(memory, screen_object + field::kRowsA, own);
  if (own != 0) {
    select.fill_font(own + menu_properties::kFont, kFontName, kLook);
    set_word_at(memory, own + menu_properties::kFont + font::kScale, kRowScale);
    set_word_at(memory, own + menu_properties::kLargeScale, kRowScale);
    set_word_at(memory, own + menu_properties::kNormalScale, kRowScale);
  }
  const std::uint32_t other = select.menu_properties();
  set_word_at(memory, screen_object + field::kRowsB, other);
  if (other != 0) {
    // The font fields are copied from the first block, so both kinds of row share one font and
    // differ by the colours set below.
    if (own != 0) screen.menus->copy_font_fields(other + menu_properties::kFont, own + menu_properties::kFont);
    set_word_at(memory, other + menu_properties::kFont + font::kScale, kRowScale);
    for (std::uint32_t i = 0; i < 3; ++i) {
      set_word_at(memory, other + menu_properties::kHighlightRgb + 4 * i, kOtherHighlight[i]);
      set_word_at(memory, other + menu_properties::kNormalRgb + 4 * i, kOtherNormal[i]);
    }
    set_word_at(memory, other + menu_properties::kLargeScale, kRowScale);
    set_word_at(memory, other + menu_properties::kNormalScale, kRowScale);
  }
  // Must be done before the first rebuild or a destruction, as both delete whatever non-zero
  // address they find in these slots.
  for (std::uint32_t i = 0; i < field::kRowCount; ++i) view.set_row(i, 0);

  const std::uint32_t confirm = screen.operator_new(kConfirmBoxSize);
  if (confirm != 0) screen.engine(kConfirmConstruct, {confirm, font, kBoxText, word(kBoxX), word(kBoxY)});
  set_word_at(memory, screen_object + field::kConfirmBox, confirm);

  // The label routine writes to scratch memory, so the area has to be mapped before it is called.
  map_scratch();
  screen.engine(kTypeLabel, {kTypeLabelOut, type});
  if (screen.services.host == nullptr) {
    // The label routine did not run: its text comes as scripted words.
    for (std::uint32_t i = 0; i < kTypeLabelWords; ++i) {
      set_word_at(memory, kTypeLabelOut + 4 * i, screen.services.value(engine_name(kTypeLabel), 0));
    }
  }
  // A label of 6 characters leaves 32 - 6 = 26 for the name the player can type.
  const std::int32_t label = static_cast<std::int32_t>(text(kTypeLabelOut, kTypeLabelLimit).size());
  std::uint32_t entry = screen.operator_new(kNameEntrySize);
  if (entry != 0) {
    entry = screen.menus->name_entry_construct(entry, font, kLongestName - label, 256, 80, 256, 150, 1, 1, 1, 0,
                                               with_prompts != 0 ? 1 : 0);
    screen.menus->name_entry_set_prompt(entry, word_at(memory, kNamePromptWord), 256, 60);
  }
  set_word_at(memory, screen_object + field::kNameEntry, entry);

  const std::uint32_t box = screen.operator_new(kTextBoxSize);
  if (box != 0) screen.engine(kTextBoxConstruct, {box, font, kBoxText, word(kBoxX), word(kBoxY)});
  set_word_at(memory, screen_object + field::kTextBox, box);
  return screen_object;
}

// Bit 0 of the flags asks for the memory to be released as well, as in prompts_delete.
std::uint32_t MmuScreens::screen_delete(std::uint32_t screen_object, std::uint32_t flags) {
  screen_destroy(screen_object);
  if ((flags & 1) != 0) screen.operator_delete(screen_object);
  return screen_object;
}

// Takes down what the record owns before its own base: list, row looks, rows and boxes go first,
// then the card state, the font and the window. The slots are not cleared, so the record must not
// be used or destroyed again.
void MmuScreens::screen_destroy(std::uint32_t screen_object) {
  auto& memory = screen.memory;
  auto& menus = *screen.menus;
  const RuntimeMmuScreenView view(memory, screen_object);
  set_word_at(memory, screen_object, kVtable);
  if (const std::uint32_t list = view.file_list(); list != 0) menus.vcall_list("virtual_delete", list, kSlotDelete, {1});
  for (const std::uint32_t block : {view.rows_a(), view.rows_b()}) {
    if (block != 0) menus.vcall_item("virtual_delete", block, kSlotDelete, {1});
  }
  for (std::uint32_t i = 0; i < field::kRowCount; ++i) {
    if (const std::uint32_t row = view.row(i); row != 0) menus.vcall_item("virtual_delete", row, kSlotDelete, {1});
  }
  if (const std::uint32_t confirm = view.confirm_box(); confirm != 0) screen.engine(kConfirmDelete, {confirm, 1});
  if (const std::uint32_t entry = view.name_entry(); entry != 0) menus.name_entry_delete(entry, 1);
  if (const std::uint32_t box = view.text_box(); box != 0) screen.engine(kTextBoxDelete, {box, 1});
  screen.engine(kResetVtable, {view.card_manager()});
  screen.font_destroy(view.font());
  screen.windows->window_destroy(screen_object);
}

// display() has to run first because it sets the hidden marks and texts that the window drawing
// then shows.
void MmuScreens::draw(std::uint32_t screen_object, std::int32_t x, std::int32_t y) {
  display(screen_object);
  screen.windows->window_draw(screen_object, x, y);
}

// Card routines take the card manager inside the screen record as their first argument. It is put
// in front here, so a caller passing {2} sends the manager's address and then 2.
std::uint32_t MmuScreens::card_value(std::uint32_t address, std::uint32_t screen_object,
                                     std::vector<std::uint32_t> words) {
  words.insert(words.begin(), screen_object + field::kCardManager);
  return screen.engine_value(address, std::move(words));
}

// The same call for routines whose result is not wanted.
void MmuScreens::card_call(std::uint32_t address, std::uint32_t screen_object, std::vector<std::uint32_t> words) {
  words.insert(words.begin(), screen_object + field::kCardManager);
  screen.engine(address, std::move(words));
}

// Returns an address in shared scratch memory. The text there lasts until another call writes over
// the same bytes, so use it before the next text at that offset or at a lower one that may run
// into it.
std::uint32_t MmuScreens::local(std::uint32_t offset, const std::string& text) {
  map_scratch();
  const std::uint32_t address = kLocal + offset;
  const std::uint32_t end = kScratch + kScratchSize;
  // A text longer than the area has room for from there is cut to fit.
  const std::size_t room = address < end ? end - address - 1 : 0;
  // One byte is kept back for the ending zero. At offset 0x100 the address is 0x7FF01300, 0x500
  // bytes before the end, so up to 1279 characters fit.
  screen.write_string(address, text.size() <= room ? text : text.substr(0, room));
  return address;
}

// Only places the text; the caller draws the box afterwards. A missing box is skipped quietly.
void MmuScreens::layout_text(std::uint32_t screen_object, std::uint32_t text, bool to_confirm) {
  const RuntimeMmuScreenView view(screen.memory, screen_object);
  const std::uint32_t box = to_confirm ? view.confirm_box() : view.text_box();
  if (box == 0) return;
  // The layout measures each candidate line in the box's own font.
  screen.engine(kTextLayout, {box, text});
}

// Leaves its results at fixed scratch addresses, the description and the block count, where the
// next call replaces them.
void MmuScreens::describe_file(std::uint32_t screen_object, std::uint32_t index) {
  auto& memory = screen.memory;
  map_scratch();
  card_call(kDescribeFile, screen_object, {index, kDescriptionOut, kBlocksOut});
  // With a host present the routine itself has written both results, and the scripted words must
  // not overwrite them.
  if (screen.services.host != nullptr) return;
  // The routine did not run: the block count and then the text come as
  // scripted words.
  const std::string service = engine_name(kDescribeFile);
  // The count is taken before the text words; scripted values are handed out in this order, so
  // swapping the two would mix them up.
  set_word_at(memory, kBlocksOut, screen.services.value(service, 0));
  for (std::uint32_t i = 0; i < kDescriptionWords; ++i) {
    set_word_at(memory, kDescriptionOut + 4 * i, screen.services.value(service, 0));
  }
}

// Records the request with the current player and the repeat period, then takes the direction from
// the services under the same name.
std::uint32_t MmuScreens::pad_edge() {
  screen.services.note("pad_edges", {global_word(screen.memory, kCurrentPlayer), 0, kRepeatPeriod}, {});
  return screen.services.value("pad_edges", 0xFFFFFFFFu);
}

// Reads a word that holds a text's address; the result is that address, not the characters.
std::uint32_t MmuScreens::table_text(std::uint32_t address) { return word_at(screen.memory, address); }

void MmuScreens::clear_triggers() { SelectScreen(screen).clear_pads(); }

// Asks for the whole area each time, so a helper can call it before writing without knowing
// whether another has done so.
void MmuScreens::map_scratch() { screen.memory.ensure_region(kScratch, kScratchSize, kScratchSize); }

std::string MmuScreens::text(std::uint32_t address, std::uint32_t limit) {
  return menu_item::text_upto(screen.memory, address, limit);
}

}  // namespace plankrun::runtime::frontend
