#pragma once
// Credits: the credits roll. Its methods, one per replaced retail routine,
// reach guest memory, retail routines and the shared widgets through the screen
// part.

#include <cstdint>
#include <vector>

#include "runtime/frontend/framework/screen_kit.h"

namespace plankrun::runtime::frontend {

// The credits context and the credit records in guest memory.
namespace credits_layout {
// The context: the scroll, up to 1000 record slots, the list's extent and
// the line reader's work area.
inline constexpr std::uint32_t kScroll = 0, kRecords = 4, kCount = 4004, kTotalHeight = 4008, kLastTick = 4012;
inline constexpr std::uint32_t kLineBuffer = 4016;  // 49 characters and a NUL
inline constexpr std::uint32_t kLineKind = 4068, kLineFont = 4072, kCueFirst = 4076, kCueSecond = 4080;
inline constexpr std::uint32_t kMaxRecords = 1000, kLineLimit = 49;
inline constexpr std::uint32_t kTextLine = 0, kPictureLine = 1, kMusicLine = 2;
inline constexpr std::uint32_t kFontA = 0x560D08, kFontB = 0x560E58;

// A credit record: vtable, top y in the list, height; then its own fields.
inline constexpr std::uint32_t kRecordY = 4, kRecordHeight = 8;
inline constexpr std::uint32_t kTextVtable = 0x518790, kPictureVtable = 0x518798, kMusicVtable = 0x5187A0;
inline constexpr std::uint32_t kBaseVtable = 0x5184B4;
inline constexpr std::uint32_t kTextRecordSize = 68, kTextField = 12, kTextFont = 64;
inline constexpr std::uint32_t kPictureRecordSize = 16, kImage = 12;
inline constexpr std::uint32_t kMusicRecordSize = 24, kCueNumber1 = 12, kCueNumber2 = 16, kCueState = 20;
inline constexpr std::uint32_t kCueWaiting = 0, kCueReady = 1, kCueStarted = 2;
}  // namespace credits_layout

class Credits {
 public:
  Credits(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
          MenuToolkit* menus)
      : screen(memory, services, fonts, windows, menus) {}

  // ---- The roll. 0x426430 Credits_Run: the whole roll of the credits
  // kind in the word at the address (0 the first list, else the second;
  // above 1 asserted). 0x426B50 Credits_AdvanceTimeline: false once the
  // list has scrolled past its end; 0x426BC0 Credits_UpdateRecords;
  // 0x426B10 Credits_Unload (every record deleted).
  void run(std::uint32_t kind_word);
  bool advance_timeline(std::uint32_t context);
  void update_records(std::uint32_t context);
  void unload(std::uint32_t context);
  // One host frame tick into the tick word; the frame clock's input poll
  // (scripted, the six leaving triggers of both pads from its values).
  void frame_tick();
  void poll_input();

  // ---- The static credit fonts A and B: 0x426DC0 / 0x426E10 the start-up
  // routines (construct, then register the exit routine), 0x426DD0 /
  // 0x426E20, 0x426DE0 / 0x426E30, and 0x426DF0 / 0x426E40 the exit
  // routines, each ending its font once.
  void statics_a_init();
  void statics_a_construct();
  void statics_a_atexit();
  void statics_a_destroy();
  void statics_b_init();
  void statics_b_construct();
  void statics_b_atexit();
  void statics_b_destroy();

  // ---- The list. 0x4266E0 Credits_LoadText: the named resource read into
  // the context's records, laid out top to bottom; the scroll starts 1024
  // pixels above the list. 0x426C00 Credits_ParseLine: the bytes to the next
  // line, 0xFFFFFFFF at the end of the list. 0x426C80 Credits_ParseTag: the
  // length of the tag at the address, 0 for none.
  std::uint32_t load_text(std::uint32_t context, std::uint32_t name);
  std::uint32_t parse_line(std::uint32_t context, std::uint32_t line);
  std::uint32_t parse_tag(std::uint32_t context, std::uint32_t at);
  // A loaded font copied into the font object.
  void load_font_into(std::uint32_t font, std::uint32_t name);

  // ---- The records. 0x426E60 / 0x426F50 / 0x427080 the constructions of a
  // text line, a picture and a music cue; 0x426F10 / 0x427050 / 0x4270E0
  // their updates at the scroll (drawn while in the band 0..255; a cue
  // starts its track once); 0x426EE0 / 0x426FE0 / 0x4270B0 the deletes,
  // 0x426F00 / 0x427000 / 0x4270D0 the destroys; 0x426D90
  // CreditRecord_Destroy, 0x426DA0 CreditRecord_SetOffset (answers the
  // height).
  std::uint32_t text_construct(std::uint32_t record, std::uint32_t text, std::uint32_t font);
  std::uint32_t bitmap_construct(std::uint32_t record, std::uint32_t name);
  std::uint32_t music_construct(std::uint32_t record, std::uint32_t first, std::uint32_t second);
  void text_update(std::uint32_t record, std::int32_t scroll);
  void bitmap_update(std::uint32_t record, std::int32_t scroll);
  void music_update(std::uint32_t record, std::int32_t scroll);
  std::uint32_t text_delete(std::uint32_t record, std::uint32_t flags);
  std::uint32_t bitmap_delete(std::uint32_t record, std::uint32_t flags);
  std::uint32_t music_delete(std::uint32_t record, std::uint32_t flags);
  void text_destroy(std::uint32_t record);
  void bitmap_destroy(std::uint32_t record);
  void music_base_destroy(std::uint32_t record);
  void record_destroy(std::uint32_t record);
  std::uint32_t record_set_offset(std::uint32_t record, std::int32_t y);
  // A guest virtual call on a credit record: the update (slot 1) and delete
  // (slot 0) of the three kinds run here; anything else is forwarded.
  std::uint32_t vcall_record(const char* label, std::uint32_t record, std::uint32_t slot,
                             const std::vector<std::uint32_t>& words);

  ScreenKit screen;

 private:
  static constexpr std::uint32_t kNoEnd = 0xFFFFFFFF;
  // The list's byte at the address; "#" at or past `end`.
  std::uint8_t list_byte(std::uint32_t address, std::uint32_t end) const;
  std::uint32_t parse_line_within(std::uint32_t context, std::uint32_t line, std::uint32_t end);
  std::uint32_t parse_tag_within(std::uint32_t context, std::uint32_t at, std::uint32_t end);
  bool in_band(std::uint32_t record, std::int32_t scroll) const;
  // Font 0 (A) or 1 (B) of the static credit fonts.
  void statics_construct(std::uint32_t which);
  void statics_atexit(std::uint32_t which);
  void statics_destroy(std::uint32_t which);
  std::uint32_t free_record(std::uint32_t record, std::uint32_t flags);
};

}  // namespace plankrun::runtime::frontend
