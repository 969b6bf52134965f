// The credits list: the credits text resource read line by line (tags for
// pictures, the second font and music cues; "#" ends the list) into credit
// records laid out top to bottom, and the three kinds of record with their
// update, drawing and deletion. The reader never goes past the resource's
// end: reaching it ends the list as a "#" does.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/credits/credits.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/resourcekit/open_resource_size.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_word_at;
using core::views::word_at;
using namespace credits_layout;

constexpr std::uint8_t kCarriageReturn = 0x0D, kEndMark = '#', kTagMark = '@';

// The tag letters "B" to "m": 0 picture, 1 second font, 2 music cue, 3 none.
constexpr std::uint8_t kFirstTagLetter = 0x42;
// Indexed by the tag letter minus kFirstTagLetter. parse_tag_within gives a byte outside the table
// class 3, so adding a letter beyond either end means moving the bounds too.
constexpr std::uint8_t kClass[44] = {
    0, 3, 3, 3, 1, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
    0, 3, 3, 3, 1, 3, 3, 3, 3, 3, 3, 2,
};
// Bytes each tag takes from the line, the "@" and the letter included. parse_line_within adds
// these lengths up to find where the text begins, so a wrong one shifts the whole line.
constexpr std::uint32_t kPictureTag = 3, kFontTag = 4, kMusicTag = 5;

// Retail routines and texts.
constexpr std::uint32_t kOpenResource = 0x449030, kLoadResource = 0x449230, kSyncResource = 0x449660;
constexpr std::uint32_t kResetVolume = 0x4AB9C0, kRedbookStop = 0x4ABC80, kRedbookPlay = 0x4ABB00;
// credits_roll.cpp names the same two addresses: the roll loads both fonts by these names before
// load_text looks them up, and unloads them after the loop.
constexpr std::uint32_t kFontAName = 0x52544C, kFontBName = 0x526ACC;
constexpr std::uint32_t kEmptyLineText = 0x526B78;
constexpr std::uint32_t kCueReachedLog = 0x526B7C, kCueStartLog = 0x526B94;
constexpr std::uint32_t kAssertNoResource = 0x526B4C, kAssertNoBuffer = 0x526B30, kAssertBadTag = 0x526B60;
// The music flag is shared with credits_roll.cpp, where a set flag makes advance_timeline run the
// music update on each frame. Both files must keep the same address.
constexpr std::uint32_t kMusicFlag = 0x560FA5, kMusicVolume = 0x53778C, kFrameTick = 0x56E31C;

// The text field ends where kTextFont begins: 12 + 52 = 64. A line of 49 characters and its NUL
// fits.
constexpr std::uint32_t kTextCapacity = 52;  // +12 .. +63
constexpr std::uint32_t kImageSize = 92, kImageFlag = 10;
// Indexed by the line kind, so the order must follow kTextLine 0, kPictureLine 1, kMusicLine 2.
constexpr std::uint32_t kRecordSizes[] = {kTextRecordSize, kPictureRecordSize, kMusicRecordSize};
constexpr std::int32_t kBandBottom = 255, kDrawX = 256;
// In quarter pixels, like the whole kScroll word: update_records shifts it right by 2, so the roll
// starts at pixel -256. A record at y 0 then has its top at 256, one pixel below the band, and
// enters from the bottom edge.
constexpr std::int32_t kStartScroll = -1024;

// Keeps the bit pattern of a signed value for a guest word: -1024 is stored as 0xFFFFFC00 and
// int_at reads it back as -1024.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// Answering the end mark past the end lets the parsers look ahead without bounds checks of their
// own. With kNoEnd the limit has no practical effect and only a "#" in the list stops the reading.
std::uint8_t Credits::list_byte(std::uint32_t address, std::uint32_t end) const {
  return address < end ? static_cast<std::uint8_t>(byte_at(screen.memory, address)) : kEndMark;
}

std::uint32_t Credits::parse_tag(std::uint32_t context, std::uint32_t at) { return parse_tag_within(context, at, kNoEnd); }

// Works by side effect: the tag's meaning goes into the context's line words and only its length
// is returned. A font tag leaves the line kind alone, so it can be combined with the others; of
// several kind tags the last one wins.
std::uint32_t Credits::parse_tag_within(std::uint32_t context, std::uint32_t at, std::uint32_t end) {
  auto& memory = screen.memory;
  if (list_byte(at, end) != kTagMark) return 0;
  const std::uint8_t letter = list_byte(at + 1, end);
  // A letter below the first wraps to a huge index, for example 0x41 gives 0xFFFFFFFF, and so
  // falls to class 3 as well.
  const std::uint32_t index = static_cast<std::uint32_t>(letter) - kFirstTagLetter;
  const std::uint8_t kind = letter >= kFirstTagLetter && index < std::size(kClass) ? kClass[index] : 3;
  switch (kind) {
    case 0:
      set_word_at(memory, context + kLineKind, kPictureLine);
      return kPictureTag;
    case 1:
      set_word_at(memory, context + kLineFont, kFontB);
      return kFontTag;
    case 2:
      set_word_at(memory, context + kLineKind, kMusicLine);
      // Each cue number is a single character: "7" (0x37) gives 7. The byte between the two, at +
      // 3, is skipped unread, and neither character is checked to be a digit.
      set_word_at(memory, context + kCueFirst, word(list_byte(at + 2, end) - 0x30));
      set_word_at(memory, context + kCueSecond, word(list_byte(at + 4, end) - 0x30));
      return kMusicTag;
    default:
      screen.services.assert_failed(kAssertBadTag);  // the "@" is read as text
      return 0;
  }
}

std::uint32_t Credits::parse_line(std::uint32_t context, std::uint32_t line) {
  return parse_line_within(context, line, kNoEnd);
}

// Fills the context's line words and line buffer, then answers how far to move on. Four bytes of
// tag, "Cast" and the line break give 4 + 4 + 2 = 10. The answer is not 0: an empty text stopped
// at a carriage return, which adds 2, or at an end mark, which answers 0xFFFFFFFF. The loop in
// load_text relies on this to advance.
std::uint32_t Credits::parse_line_within(std::uint32_t context, std::uint32_t line, std::uint32_t end) {
  auto& memory = screen.memory;
  // Font and kind are reset for each line, so a tag affects only the line it stands on. The cue
  // words are not reset; they count only when a music tag has just set them.
  set_word_at(memory, context + kLineFont, kFontA);
  set_word_at(memory, context + kLineKind, kTextLine);
  // Tags are read only at the front of the line; an "@" after the first text character is plain
  // text.
  std::uint32_t tags = 0;
  while (const std::uint32_t length = parse_tag_within(context, line + tags, end)) tags += length;
  std::string text;
  // A line over the limit is split: 60 characters give a line of 49, and the next call starts at
  // the fiftieth and reads the other 11. An end mark inside a line cuts the text there.
  for (std::uint8_t c = list_byte(line + tags, end); c != kCarriageReturn && c != kEndMark && text.size() < kLineLimit;
       c = list_byte(line + tags + static_cast<std::uint32_t>(text.size()), end)) {
    text.push_back(static_cast<char>(c));
  }
  screen.write_string(context + kLineBuffer, text);
  std::uint32_t next = tags + static_cast<std::uint32_t>(text.size());
  if (list_byte(line + next, end) == kCarriageReturn) next += 2;  // the line feed is not checked
  // The end answer replaces the length, so load_text stops without making a record of the line
  // just read into the context.
  return list_byte(line + next, end) == kEndMark ? 0xFFFFFFFF : next;
}

// The name must already be loaded as a font; run does that before it calls load_text.
void Credits::load_font_into(std::uint32_t font, std::uint32_t name) {
  screen.services.note("font_find", {name}, menu_item::text_upto(screen.memory, name, 256));
  screen.menus->copy_font_fields(font, screen.services.value("font_find", 0));
}

// Sets up both fonts first, since text_construct measures with them, then reads the resource into
// a temporary buffer and turns each line into a record. The context's count, height and scroll are
// written on every path, so a missing resource still leaves a context that update_records and
// unload can walk.
std::uint32_t Credits::load_text(std::uint32_t context, std::uint32_t name) {
  auto& memory = screen.memory;
  load_font_into(kFontA, kFontAName);
  // Written after the copy, so that these values stand over whatever the loaded font brought.
  for (const auto& [field, value] : {std::pair{4u, 1u}, {36u, 1u}, {40u, 1u}, {12u, 2u}, {16u, 2u}, {48u, 2048u}}) {
    set_word_at(memory, kFontA + field, value);
  }
  load_font_into(kFontB, kFontBName);
  for (const auto& [field, value] : {std::pair{4u, 1u}, {36u, 3u}, {40u, 3u}, {48u, 2048u}, {12u, 4u}, {16u, 4u}}) {
    set_word_at(memory, kFontB + field, value);
  }

  const std::string file = menu_item::text_upto(memory, name, 256);
  const std::uint32_t size = screen.engine_value(kOpenResource, {name}, file);
  std::uint32_t buffer = 0;
  if (size == resourcekit::kCannotOpenSize) {
    // A file the open cannot open is a missing resource, and its size of -1
    // is none to allocate: the list stays empty.
    screen.services.assert_failed(kAssertNoResource);
    resourcekit::log_cannot_open("credits file", file, "the credits roll is empty");
  } else {
    if (size == 0) screen.services.assert_failed(kAssertNoResource);
    screen.services.note("alloc", {size, 1, 1, 0}, {});
    buffer = screen.services.value("alloc", 0);
    if (buffer == 0) screen.services.assert_failed(kAssertNoBuffer);
  }
  std::uint32_t count = 0;
  std::int32_t y = 0;
  if (size != 0 && buffer != 0) {  // an empty or unread resource gives an empty list
    screen.engine(kLoadResource, {buffer});
    screen.engine(kSyncResource);
    // One past the last byte; parse_line_within reads "#" from here on, which closes a list that
    // has no end mark.
    const std::uint32_t end = buffer + size;
    // The cap protects the context: the slots start at 4, so slot 1000 would lie at 4 + 4 * 1000 =
    // 4004, on top of kCount.
    for (std::uint32_t cursor = buffer; count < kMaxRecords;) {
      const std::uint32_t next = parse_line_within(context, cursor, end);
      if (next == 0xFFFFFFFF) break;
      const std::uint32_t kind = word_at(memory, context + kLineKind);
      std::uint32_t record = screen.operator_new(kRecordSizes[kind]);
      if (record != 0) {
        if (kind == kMusicLine) {
          record = music_construct(record, word_at(memory, context + kCueFirst), word_at(memory, context + kCueSecond));
        } else if (kind == kPictureLine) {
          record = bitmap_construct(record, context + kLineBuffer);
        } else {
          record = text_construct(record, context + kLineBuffer, word_at(memory, context + kLineFont));
        }
      }
      // A failed allocation is stored as 0 and still counted; update_records and unload skip such
      // slots.
      set_word_at(memory, context + kRecords + 4 * count, record);
      if (record != 0) {  // a record that could not be made takes no room
        // The constructors set the height but not y, so the place in the list is given here:
        // heights 16, 62 and 0 put the records at 0, 16 and 78, and the next one at 78 too.
        set_word_at(memory, record + kRecordY, word(y));
        y += int_at(memory, record + kRecordHeight);
      }
      cursor += next;
      ++count;
    }
  }
  // The records do not point into this buffer, since the line text reached them through the
  // context's line buffer.
  if (buffer != 0) screen.services.note("mem_delete", {buffer}, {});
  set_word_at(memory, context + kCount, count);
  set_word_at(memory, context + kTotalHeight, word(y));
  set_word_at(memory, context + kScroll, word(kStartScroll));
  // advance_timeline measures its first step from this tick.
  set_word_at(memory, context + kLastTick, global_word(memory, kFrameTick));
  // With the flag clear, the first cue starts without waiting for a fade.
  set_global_byte(memory, kMusicFlag, 0);
  return context;
}

// Copies the text into the record, because the caller's line buffer is overwritten by the next
// line. The font is kept as an address, so the font object must outlive the record.
std::uint32_t Credits::text_construct(std::uint32_t record, std::uint32_t text, std::uint32_t font) {
  auto& memory = screen.memory;
  set_word_at(memory, record, kTextVtable);
  const std::string line = menu_item::text_upto(memory, text, kTextCapacity - 1);
  screen.write_string(record + kTextField, line);
  set_word_at(memory, record + kTextFont, font);
  // An empty line takes its height from a substitute text instead of from its own empty field.
  const std::uint32_t measured = line.empty() ? kEmptyLineText : record + kTextField;
  // Two pixels of spacing below the line: a text 14 high takes 16.
  set_word_at(memory, record + kRecordHeight, word(screen.fonts->text_extent(font, measured) + 2));
  return record;
}

// The record is kept even when the image cannot be made: its image word is 0, its height is just
// the 2 pixels of spacing, and bitmap_update and bitmap_destroy test for that 0.
std::uint32_t Credits::bitmap_construct(std::uint32_t record, std::uint32_t name) {
  auto& memory = screen.memory;
  set_word_at(memory, record, kPictureVtable);
  std::uint32_t image = screen.operator_new(kImageSize);
  if (image != 0) {
    screen.services.note("sprite_construct", {image, name, 1, 0, 0}, menu_item::text_upto(memory, name, 256));
    image = screen.services.value("sprite_construct", 0);
  }
  set_word_at(memory, record + kImage, image);
  std::int32_t height = 0;
  if (image != 0) {  // no picture: nothing is written near guest 0
    set_byte_at(memory, image + kImageFlag, 1);
    screen.services.note("sprite_height", {image}, {});
    height = static_cast<std::int32_t>(screen.services.value("sprite_height", 0));
  }
  set_word_at(memory, record + kRecordHeight, word(height + 2));
  return record;
}

std::uint32_t Credits::music_construct(std::uint32_t record, std::uint32_t first, std::uint32_t second) {
  auto& memory = screen.memory;
  set_word_at(memory, record + kCueNumber1, first);
  set_word_at(memory, record, kMusicVtable);
  set_word_at(memory, record + kCueNumber2, second);
  set_word_at(memory, record + kCueState, kCueWaiting);
  set_word_at(memory, record + kRecordHeight, 0);  // a cue takes no room in the list
  return record;
}

// The scroll here is in whole pixels. A record at y 300 with height 16 shows from scroll 45 (top
// 255) to 315 (one row left at the top edge); at 316 its bottom reaches 0 and it is out.
bool Credits::in_band(std::uint32_t record, std::int32_t scroll) const {
  const std::int32_t top = int_at(screen.memory, record + kRecordY) - scroll;
  return top <= kBandBottom && top + int_at(screen.memory, record + kRecordHeight) > 0;
}

void Credits::text_update(std::uint32_t record, std::int32_t scroll) {
  if (!in_band(record, scroll)) return;
  auto& memory = screen.memory;
  const std::int32_t top = int_at(memory, record + kRecordY) - scroll;
  screen.services.note("font_draw", {word_at(memory, record + kTextFont), kDrawX, word(top), record + kTextField, 0},
                       menu_item::text_upto(memory, record + kTextField, 64));
}

void Credits::bitmap_update(std::uint32_t record, std::int32_t scroll) {
  auto& memory = screen.memory;
  const std::uint32_t image = word_at(memory, record + kImage);
  if (image == 0 || !in_band(record, scroll)) return;
  const std::int32_t top = int_at(memory, record + kRecordY) - scroll;
  screen.services.note("sprite_draw", {image, kDrawX, word(top), 0}, {});
}

// Takes at most one state step per call, so a cue reached in one update starts in a later one at
// the earliest. The start is not repeated, because the started state falls to the default case.
void Credits::music_update(std::uint32_t record, std::int32_t scroll) {
  auto& memory = screen.memory;
  const bool music_on = global_byte(memory, kMusicFlag) != 0;
  switch (word_at(memory, record + kCueState)) {
    case kCueWaiting:
      // Only the bottom edge is tested. A cue that a large step carries past the whole band still
      // fires, which in_band would miss.
      if (int_at(memory, record + kRecordY) - scroll > kBandBottom) return;
      screen.services.note("printf_log", {kCueReachedLog}, {});
      if (music_on) screen.engine(kResetVolume);
      set_word_at(memory, record + kCueState, kCueReady);
      return;
    case kCueReady:
      if (global_word(memory, kMusicVolume) != 0 && music_on) return;  // the playing track fades out first
      screen.services.note("printf_log", {kCueStartLog}, {});
      screen.engine(kRedbookStop);
      screen.engine(kRedbookPlay, {word_at(memory, record + kCueNumber1), word_at(memory, record + kCueNumber2)});
      // Tells advance_timeline to keep the music updated, and makes the next cue wait for this
      // track's volume to reach 0.
      set_global_byte(memory, kMusicFlag, 1);
      set_word_at(memory, record + kCueState, kCueStarted);
      return;
    default:
      return;
  }
}

// Frees nothing. With the base vtable in place, vcall_record no longer recognises the record as
// one of the three kinds.
void Credits::record_destroy(std::uint32_t record) { set_word_at(screen.memory, record, kBaseVtable); }

std::uint32_t Credits::record_set_offset(std::uint32_t record, std::int32_t y) {
  set_word_at(screen.memory, record + kRecordY, word(y));
  return word_at(screen.memory, record + kRecordHeight);
}

void Credits::text_destroy(std::uint32_t record) {
  set_word_at(screen.memory, record, kTextVtable);
  record_destroy(record);
}

// The record owns its image, so the image is deleted before the record falls back to its base.
void Credits::bitmap_destroy(std::uint32_t record) {
  auto& memory = screen.memory;
  set_word_at(memory, record, kPictureVtable);
  if (const std::uint32_t image = word_at(memory, record + kImage); image != 0) {
    screen.services.note("virtual_delete", {image, 1}, {});
  }
  record_destroy(record);
}

void Credits::music_base_destroy(std::uint32_t record) { record_destroy(record); }

// Bit 0 of the flags asks for the memory to be freed; unload passes 1. The address is returned
// either way, and after a free it must not be used to reach the record.
std::uint32_t Credits::free_record(std::uint32_t record, std::uint32_t flags) {
  if ((flags & 1) != 0) screen.operator_delete(record);
  return record;
}

std::uint32_t Credits::text_delete(std::uint32_t record, std::uint32_t flags) {
  text_destroy(record);
  return free_record(record, flags);
}

std::uint32_t Credits::bitmap_delete(std::uint32_t record, std::uint32_t flags) {
  bitmap_destroy(record);
  return free_record(record, flags);
}

std::uint32_t Credits::music_delete(std::uint32_t record, std::uint32_t flags) {
  music_base_destroy(record);
  return free_record(record, flags);
}

// Chooses by the vtable word in guest memory, so a record whose vtable was changed is handled by
// what it is now, not by the kind it was made as.
std::uint32_t Credits::vcall_record(const char* label, std::uint32_t record, std::uint32_t slot,
                                    const std::vector<std::uint32_t>& words) {
  // The first word is the scroll for an update and the delete flags for slot 0; a call without
  // words counts as 0.
  const std::uint32_t first = words.empty() ? 0 : words.front();
  const std::uint32_t vtable = word_at(screen.memory, record);
  const auto scroll = static_cast<std::int32_t>(first);
  if (slot == 1 && vtable == kTextVtable) return text_update(record, scroll), 0;
  if (slot == 1 && vtable == kPictureVtable) return bitmap_update(record, scroll), 0;
  if (slot == 1 && vtable == kMusicVtable) return music_update(record, scroll), 0;
  if (slot == 0 && vtable == kTextVtable) return text_delete(record, first);
  if (slot == 0 && vtable == kPictureVtable) return bitmap_delete(record, first);
  if (slot == 0 && vtable == kMusicVtable) return music_delete(record, first);
  // The record goes first in the forwarded call, as the object the method is called on. The answer
  // of such a call is not read back; the caller gets 0.
  std::vector<std::uint32_t> call{record};
  call.insert(call.end(), words.begin(), words.end());
  screen.services.note(label, std::move(call), {});
  return 0;
}

}  // namespace plankrun::runtime::frontend
