// The park menu: the list of the built-in parks (under the labels of their
// labels resource) or of the player's park files, one frame at a time, with
// the load of the chosen park into the caller's buffer and the delete of a
// park file after a yes/no question.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/guest/level_editor_global_menu_view.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/leveleditor/panel_text.h"
#include "runtime/leveleditor/park_menu_layout.h"

namespace plankrun::runtime::leveleditor {

namespace {

namespace views = core::views;
using namespace park_menu;
using MenuView = guest::RuntimeLevelEditorGlobalMenuObjectView;

// The menu is a guest record polled once a frame. menu_construct fills fifty row texts and ids and
// builds the list widget from them; menu_process then asks that widget whether the player has
// finished and acts on the choice. Built-in parks need the list alone, while park files go through
// steps, with a second widget for the delete question. menu_update draws whichever widget the
// current step uses. The view's field_58, field_64 and field_6c are the words at 88, 100 and 108,
// which the layout calls kStep, kResult and kParkBuffer.
constexpr std::uint8_t kLabelMark = '$', kLabelEnd = 13;
constexpr std::uint32_t kNameLimit = 256;

std::uint32_t row_text(const LevelEditor& kit, std::uint32_t record, std::uint32_t row) {
  return views::word_at(kit.memory, record + kRowTexts + 4 * row);
}

// A widget that exists and has finished with the player.
bool finished(LevelEditor& kit, std::uint32_t widget) {
  // Only the low byte of the returned word is the answer; the bits above it are ignored.
  return (kit.virtual_call(widget, kSlotFinished) & 0xFF) != 0;
}

// The choice is unsigned, so a -1 arrives as 0xFFFFFFFF and fails the callers' test against kRows
// along with other ids out of range.
std::uint32_t choice(LevelEditor& kit, std::uint32_t widget) { return kit.virtual_call(widget, kSlotChoice); }

// The result written, the widget stepped, the result given back.
std::uint32_t finish(LevelEditor& kit, std::uint32_t record, std::uint32_t widget, std::uint32_t result) {
  // The result is stored before the step and read back after it, so a change made to that word
  // during the widget's step reaches the caller.
  const MenuView view(kit.memory, record);
  view.set_field_64(result);
  if (widget != 0) kit.virtual_call(widget, kSlotStep);
  return view.field_64();
}

// The field keeps the old address. Callers must either replace it, as menu_set_mode does, or be
// done with the record, as menu_destroy is.
void delete_widget(LevelEditor& kit, std::uint32_t record, std::uint32_t field) {
  const std::uint32_t widget = views::word_at(kit.memory, record + field);
  if (widget != 0) kit.virtual_call(widget, kSlotDelete, {1});
}

// The size of the resource of that name, opened for its load.
std::uint32_t open_resource(LevelEditor& kit, std::uint32_t name) {
  return kit.engine_value(kOpenResource, {name});
}

// A built-in park's resource into the park buffer; false (nothing read) when
// it would not fit a park buffer.
bool load_park_resource(LevelEditor& kit, std::uint32_t record, std::uint32_t name, std::uint32_t first_log) {
  kit.log(first_log);
  const std::uint32_t size = open_resource(kit, name);
  // The comparison is unsigned, so a negative size is refused too: -1 is 0xFFFFFFFF here. A size
  // of exactly 7680 is accepted.
  if (size > kParkBytes) {
    std::fprintf(stderr, "kits: the built-in park \"%s\" (%d bytes) is not a park buffer of at most %u bytes; it is not loaded\n",
                 kit.memory.cstring(name, kNameLimit).c_str(), static_cast<std::int32_t>(size), kParkBytes);
    return false;
  }
  kit.log(kLoadLog);
  kit.load_resource(MenuView(kit.memory, record).field_6c(), size);
  return true;
}

// The number in a built-in park's file name "park%d.prk" read as the
// retail scan reads it: 0 when no number follows "park".
std::int64_t park_number(const std::string& name) {
  const std::string prefix = kByNamePrefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::size_t i = prefix.size();
  while (i < name.size() && (name[i] == ' ' || (name[i] >= '\t' && name[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < name.size() && (name[i] == '-' || name[i] == '+')) negative = name[i++] == '-';
  // Covers a name that ends after the prefix or sign as well as one with no digit there.
  if (i == name.size() || name[i] < '0' || name[i] > '9') return 0;
  std::int64_t number = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    // Digits stop counting once the number passes 50, which rules out overflow on a long run:
    // "park99999.prk" stays at 99, still outside the rows.
    if (number <= kRows) number = number * 10 + (name[i] - '0');  // beyond the rows it stays beyond them
  }
  return negative ? -number : number;
}

std::uint32_t run_built_in(LevelEditor& kit, std::uint32_t record, std::uint32_t list) {
  // While the player is choosing, finish both reports kRunning and steps the list, which keeps the
  // widget moving from frame to frame.
  if (!finished(kit, list)) return finish(kit, record, list, kRunning);
  const std::uint32_t id = choice(kit, list);
  if (id >= kRows) return finish(kit, record, list, kBackedOut);
  // The chosen id serves as file number and row number alike, because menu_construct gives row i
  // the id i. The name in the scratch is used twice, for the load and for kSetCustomLevel, so it
  // must stay intact between them.
  kit.sprintf_to(kFileNameScratch, kParkFileFormat, id);
  if (!load_park_resource(kit, record, kFileNameScratch, kLoadingLog)) return finish(kit, record, list, kBackedOut);
  // The first argument is 0 for a built-in park; the park file path below passes 1.
  kit.engine(kSetCustomLevel, {0, kFileNameScratch});
  kit.set_park_name(row_text(kit, record, id), 1);
  return finish(kit, record, list, kDone);
}

std::uint32_t run_park_files(LevelEditor& kit, std::uint32_t record, std::uint32_t list) {
  const MenuView view(kit.memory, record);
  const std::uint32_t step = views::word_at(kit.memory, record + kStep);
  // Loading and picking for a delete share the list handling and part ways only once a valid row
  // is chosen.
  if (step == kStepLoad || step == kStepPickDelete) {
    if (!finished(kit, list)) return finish(kit, record, list, kRunning);
    const std::uint32_t id = choice(kit, list);
    if (id >= kRows) return finish(kit, record, list, kBackedOut);
    if (step == kStepPickDelete) {
      // Nothing is deleted yet: this opens the question, and the list stays alive because its
      // choice is read again after the answer.
      kit.menu_set_mode(record, kStepConfirm);
      kit.virtual_call(list, kSlotStep);
      return view.field_64();
    }
    const std::uint32_t name = row_text(kit, record, id);
    // Two reads: the row table's address, then its first entry, which is where the cell grid
    // starts. The file is read into the grid and copied from there to the caller's buffer.
    const std::uint32_t cells = views::word_at(kit.memory, views::word_at(kit.memory, layout::kRowTable));
    // A park file that cannot be read leaves the cell grid as it was: nothing
    // of it is taken.
    const std::uint32_t loaded = kit.engine_value(kLoadCustomLevel, {name, 1, 0, cells});
    if ((loaded & 0xFF) == 0) {
      std::fprintf(stderr, "kits: the park file \"%s\" could not be read; nothing is loaded\n",
                   kit.memory.cstring(name, kNameLimit).c_str());
      return finish(kit, record, list, kBackedOut);
    }
    const std::uint32_t buffer = view.field_6c();
    // The caller may have passed the grid itself as its buffer, in which case the data is already
    // in place.
    if (buffer != cells) kit.memory.copy(buffer, cells, layout::kParkBufferBytes);
    kit.set_park_name(name, 1);
    kit.engine(kSetCustomLevel, {1, name});
    return finish(kit, record, list, kDone);
  }
  if (step != kStepConfirm) return view.field_64();

  const std::uint32_t confirm = views::word_at(kit.memory, record + kConfirmWidget);
  // Without its question no park file is deleted.
  if (confirm == 0) return finish(kit, record, 0, kBackedOut);
  // Only the question is stepped while it is open; the list underneath does not move, so its
  // choice still names the park asked about.
  if (!finished(kit, confirm)) {
    kit.virtual_call(confirm, kSlotStep);
    return view.field_64();
  }
  // Choice 0 deletes nothing: the list comes back and the menu goes on running.
  if (choice(kit, confirm) == 0) {
    view.set_field_58(kStepLoad);
    return finish(kit, record, confirm, kRunning);
  }
  // The list is asked afresh rather than from a stored id, so the range is checked again before
  // the row's text is used.
  const std::uint32_t id = choice(kit, list);
  if (id >= kRows) return finish(kit, record, confirm, kBackedOut);
  kit.engine(kDeleteCustomLevel, {row_text(kit, record, id), 0});
  return finish(kit, record, confirm, kDone);
}

}  // namespace

// Mode 0 lists the built-in parks and other modes list the park files. The record must arrive
// zero-filled: the question widget is not set here, nor the text buffer for park files, and
// menu_destroy takes a nonzero word in either as something to release.
std::uint32_t LevelEditor::menu_construct(std::uint32_t record, std::uint32_t mode, std::uint32_t buffer,
                                          std::uint32_t /*extra*/, std::uint32_t pad) {
  views::set_word_at(memory, record, kClass);
  views::set_word_at(memory, record + kParkBuffer, buffer);
  views::set_word_at(memory, record + kPadNumber, pad);
  const bool built_in = mode == 0;
  views::set_word_at(memory, record + kSource, built_in ? kSourceBuiltIn : kSourceFiles);
  if (built_in) {
    load_labels(record);
    // Ids equal to row numbers let a choice index the row texts directly; the row texts and ids
    // must both be filled before the wrapper is made from them.
    for (std::uint32_t i = 0; i < kRows; ++i) views::set_word_at(memory, kRowIds + 4 * i, i);
  } else {
    engine(kParkListLoad, {record, kRowIds, kRows});
  }
  const std::uint32_t list = new_wrapper(record + kRowTexts, kRowIds, kRows, 1);
  views::set_word_at(memory, record + kListWidget, list);
  // A missing list is not an error here; menu_process finds the zero word and backs out.
  if (list != 0) {
    views::set_byte_at(memory, list + kWidgetPad, pad & 0xFF);
    if (built_in) views::set_byte_at(memory, list + kWidgetFlag, 1);
  }
  if (!built_in) MenuView(memory, record).set_field_58(kStepLoad);
  return record;
}

void LevelEditor::load_labels(std::uint32_t record) {
  // Every row gets a valid text first, so each early return below leaves a menu that can still be
  // shown.
  for (std::uint32_t i = 0; i < kRows; ++i) views::set_word_at(memory, record + kRowTexts + 4 * i, kMissingLabel);
  const std::uint32_t size = open_resource(*this, kLabelsName);
  // The signed test catches negative sizes as well as 0.
  if (static_cast<std::int32_t>(size) <= 0) {
    std::fprintf(stderr, "kits: the built-in parks' labels resource is missing or empty; the rows show no labels\n");
    return;
  }
  const std::uint32_t labels = alloc(size, 0, 1, 0);
  // The record owns this block until menu_destroy frees it. The row texts point into it, so it
  // must live as long as they are used.
  views::set_word_at(memory, record + kTextBuffer, labels);
  if (labels == 0) {
    std::fprintf(stderr, "kits: no room for the %u-byte labels of the built-in parks; the rows show no labels\n", size);
    return;
  }
  load_resource(labels, size);

  // Label i follows the (i+1)-th '$' and ends at the next carriage return,
  // which becomes its NUL. A label the resource ends inside is not shown.
  const std::vector<std::uint8_t> text = memory.bytes(labels, size);
  std::size_t at = 0;
  // For "$A\r$B\r", row 0 points at offset 1 with its NUL at 2, and row 1 at offset 4 with its NUL
  // at 5. Rows without a mark of their own keep the empty text.
  for (std::uint32_t i = 0; i < kRows; ++i) {
    while (at < text.size() && text[at] != kLabelMark) ++at;
    if (at == text.size()) return;
    const std::size_t start = ++at;
    while (at < text.size() && text[at] != kLabelEnd) ++at;
    if (at == text.size()) return;
    views::set_byte_at(memory, labels + static_cast<std::uint32_t>(at), 0);
    views::set_word_at(memory, record + kRowTexts + 4 * i, labels + static_cast<std::uint32_t>(start));
    ++at;
  }
}

// Bit 0 of flags says whether the record's own memory is released too; without it the record is
// torn down but stays allocated. The returned address is only a value once the memory is gone.
std::uint32_t LevelEditor::menu_delete(std::uint32_t record, std::uint32_t flags) {
  menu_destroy(record);
  if ((flags & 1) != 0) engine(kClassDelete, {record});
  return record;
}

void LevelEditor::menu_destroy(std::uint32_t record) {
  views::set_word_at(memory, record, kClass);
  if (const std::uint32_t text = views::word_at(memory, record + kTextBuffer); text != 0) free_block(text);
  delete_widget(*this, record, kListWidget);
  delete_widget(*this, record, kConfirmWidget);
  views::set_word_at(memory, record, kBaseClass);
}

// For built-in parks the step does not matter and the list is drawn. A step outside the three
// known ones selects no widget and returns 0.
std::uint32_t LevelEditor::menu_update(std::uint32_t record) {
  std::uint32_t widget = 0;
  const std::uint32_t step = views::word_at(memory, record + kStep);
  if (views::word_at(memory, record + kSource) == kSourceBuiltIn || step == kStepLoad || step == kStepPickDelete) {
    widget = views::word_at(memory, record + kListWidget);
  } else if (step == kStepConfirm) {
    widget = views::word_at(memory, record + kConfirmWidget);
  }
  if (widget == 0) return 0;
  // The draw call goes to the inner list whose address the wrapper holds at offset 4, not to the
  // wrapper.
  return virtual_call(views::word_at(memory, widget + kWidgetList), kListSlotDraw);
}

// The list is required even while the question is open, since the park to delete is looked up
// through it.
std::uint32_t LevelEditor::menu_process(std::uint32_t record) {
  const std::uint32_t list = views::word_at(memory, record + kListWidget);
  // Without its list the menu has nothing to offer.
  if (list == 0) return finish(*this, record, 0, kBackedOut);
  if (views::word_at(memory, record + kSource) == kSourceBuiltIn) return run_built_in(*this, record, list);
  return run_park_files(*this, record, list);
}

// The step is stored and the question text refreshed for any step, but a question widget is built
// only for kStepConfirm. If the list has no valid choice, the text already in the record stays.
void LevelEditor::menu_set_mode(std::uint32_t record, std::uint32_t step) {
  MenuView(memory, record).set_field_58(step);
  const std::uint32_t list = views::word_at(memory, record + kListWidget);
  if (list != 0) {
    const std::uint32_t id = choice(*this, list);
    if (id < kRows) {
      // The question keeps to its 64 bytes, whatever the park's name.
      panel_text::format_into(*this, record + kQuestionText, kQuestionTextBytes, kQuestionFormat,
                              {row_text(*this, record, id)});
    }
  }
  if (step != kStepConfirm) return;
  // Row 1 is the text just formatted inside the record; the other three are text addresses read
  // from fixed words.
  const std::uint32_t rows[] = {views::word_at(memory, kQuestionRow0), record + kQuestionText,
                                views::word_at(memory, kQuestionRow2), views::word_at(memory, kQuestionRow3)};
  // The four addresses fill bytes 8 to 23, ending right where the question text begins at 24.
  for (std::uint32_t i = 0; i < 4; ++i) views::set_word_at(memory, record + kQuestionRows + 4 * i, rows[i]);
  // An earlier question is deleted before its address is overwritten, so asking again does not
  // leave the old widget behind.
  delete_widget(*this, record, kConfirmWidget);
  const std::uint32_t confirm = new_wrapper(record + kQuestionRows, kQuestionIds, 4, 0);
  views::set_word_at(memory, record + kConfirmWidget, confirm);
  if (confirm != 0) {
    views::set_byte_at(memory, confirm + kWidgetPad, views::word_at(memory, record + kPadNumber) & 0xFF);
  }
}

// Loads a built-in park without the list or the stored result: 1 means loaded, 0 means refused for
// its size. The park takes its name from the record's row texts, so those must be filled
// beforehand.
std::uint32_t LevelEditor::menu_load_by_name(std::uint32_t record, std::uint32_t name) {
  if (!load_park_resource(*this, record, name, kByNameLog)) return 0;
  const std::int64_t number = park_number(memory.cstring(name, kNameLimit));
  // "park12.prk" takes the label of row 12. A number outside 0 to 49 leaves the park name as it
  // was, though the park itself is loaded.
  if (number >= 0 && number < kRows) set_park_name(row_text(*this, record, static_cast<std::uint32_t>(number)), 1);
  return 1;
}

}  // namespace plankrun::runtime::leveleditor
