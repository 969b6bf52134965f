// The credits list and roll through their natives at their retail
// addresses: the line reader with its tags, cuts and end mark, the list laid
// out from a credits text (and never read past the resource's end), the
// three kinds of credit record with their drawing band, music cue states and
// deletion, the roll's timeline and leaving buttons, and the static fonts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/widgets/menu_arena.h"
#include "tests/support/credits_text_builder.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// The tests call these routines by guest address; those without a name here appear as literals,
// and the row test below pairs each literal with its routine. The reader's context and the two
// static fonts are plain guest memory that the tests inspect directly.
constexpr std::uint32_t kLoadText = 0x4266E0, kParseLine = 0x426C00, kParseTag = 0x426C80;
constexpr std::uint32_t kFontA = 0x560D08, kFontB = 0x560E58;
// The line reader's answer when the text is over, in place of the number of bytes to the next
// line.
constexpr std::uint32_t kEnd = 0xFFFFFFFF;

// In the last two columns, 2 marks routines that take an object, as the tests call them through
// method, and 0 the plain ones called through call. The last number counts the arguments besides
// the object: the text record's constructor takes a text and a font, so it has 2.
TEST(CreditsRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x4266E0, "Credits_LoadText", 2, 1},          {0x426C00, "Credits_ParseLine", 2, 1},
      {0x426C80, "Credits_ParseTag", 2, 1},          {0x426D90, "CreditRecord_Destroy", 2, 0},
      {0x426DA0, "CreditRecord_SetOffset", 2, 1},    {0x426DB0, "CreditRecord_Nothing", 2, 0},
      {0x426E60, "Credits_ConstructTextRecord", 2, 2}, {0x426EE0, "CreditText_Delete", 2, 1},
      {0x426F00, "CreditText_Destroy", 2, 0},        {0x426F10, "CreditText_Update", 2, 1},
      {0x426F50, "Credits_ConstructBitmapRecord", 2, 1}, {0x426FE0, "CreditBitmap_Delete", 2, 1},
      {0x427000, "CreditBitmap_Destroy", 2, 0},      {0x427050, "CreditBitmap_Update", 2, 1},
      {0x427080, "Credits_ConstructMusicMarker", 2, 2}, {0x4270B0, "CreditMusic_Delete", 2, 1},
      {0x4270D0, "CreditMusic_BaseDestroy", 2, 0},   {0x4270E0, "CreditMusic_Update", 2, 1},
      {0x426430, "Credits_Run", 2, 0},               {0x426B10, "Credits_Unload", 2, 0},
      {0x426B50, "Credits_AdvanceTimeline", 2, 0},   {0x426BC0, "Credits_UpdateRecords", 2, 0},
      {0x426DC0, "CreditsFontA_Init", 0, 0},         {0x426DD0, "CreditsFontA_Construct", 0, 0},
      {0x426DE0, "CreditsFontA_Atexit", 0, 0},       {0x426DF0, "CreditsFontA_Destroy", 0, 0},
      {0x426E10, "CreditsFontB_Init", 0, 0},         {0x426E20, "CreditsFontB_Construct", 0, 0},
      {0x426E30, "CreditsFontB_Atexit", 0, 0},       {0x426E40, "CreditsFontB_Destroy", 0, 0},
  });
}

// Holds the resource text and answers the engine calls that size, allocate and read it, so that
// the list can be loaded without a file. Tests change resource or the refuse switches and then run
// the loader.
class CreditsList : public MenuArena {
 protected:
  // Layout of the context: the scroll in quarter pixels at 0, record pointers from 4, their count
  // at 4004, the list's height at 4008, the last tick at 4012, the line buffer at 4016, then kind,
  // font and the two music numbers at 4068, 4072, 4076 and 4080. The pointers have room for (4004
  // - 4) / 4 = 1000 records.
  static constexpr std::uint32_t kContext = 0x20100000, kLine = 0x20110000, kName = 0x20111000;
  static constexpr std::uint32_t kBlocks = 0x20200000;

  CreditsList() {
    make_font(kFont, 40, 0);
    a.host.answers["font_find"] = kFont;
    a.host.answers["sprite_height"] = 30;
    a.put_text(kName, "credits.txt");
    // The sample text that the list measures in place of an empty line.
    a.put_text(0x526B78, "Ag");
    fresh_blocks(kBlocks);
    // Keeps the hook installed by fresh_blocks. The new hook runs it first, because it sets the
    // address that alloc answers and the lines below read.
    const auto blocks = a.host.during;
    a.host.during = [this, blocks](const SeenCall& call) {
      blocks(call);
      // The text buffer is recognised by its size, so resource must be set before the loader runs.
      if (call.name == "alloc" && call.args.at(0) == resource.size() && !refuse_buffer) {
        buffer = a.host.answers["alloc"];
        // What follows the resource in memory must never be read as list.
        a.put_text(buffer + static_cast<std::uint32_t>(resource.size()), "AFTER\r\nEND\r\n#");
        // Moves the next block on by 64 bytes, so it does not overwrite the 13 characters and
        // terminator laid behind the resource.
        next_block += 64;
      }
      // Comes after the block hook, since it has to overrule the address that hook has just
      // answered.
      if (call.name == "alloc" && refuse_buffer) a.host.answers["alloc"] = 0;
      // Stands in for reading the file: the first argument is the destination in guest memory.
      if (call.name == "engine_00449230") {
        a.memory.write(call.args.at(0), resource.data(), resource.size());
      }
      // A constructor answers the object it was given, and the picture record stores that answer
      // as its image.
      if (call.name == "sprite_construct") a.host.answers[call.name] = call.args.at(0);
      // Each reading of the clock is one tick later than the last, which lets the roll's loop make
      // progress and finish.
      if (call.name == "engine_004f7ce0") a.host.answers[call.name] = ++ticks;
    };
  }

  // Writes exactly the given bytes, without a terminator; callers that need one append it.
  std::uint32_t parse(const std::string& bytes) {
    a.memory.write(kLine, bytes.data(), bytes.size());
    return method(kParseLine, kContext, kLine);
  }
  std::string line_buffer() const { return a.memory.cstring(kContext + 4016, 50); }
  // Sets the size answer to match the text and forgets earlier calls, so call checks after a load
  // see that load alone.
  void load(const std::string& text) {
    resource = text;
    a.host.answers["engine_00449030"] = static_cast<std::uint32_t>(text.size());
    forget_calls();
    EXPECT_EQ(method(kLoadText, kContext, kName), kContext);
  }
  std::uint32_t count() const { return u32(kContext + 4004); }
  // The position of the first call of that name, or the number of calls.
  std::size_t first(const std::string& name) const {
    const auto names = call_names();
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  }
  std::uint32_t record(std::uint32_t i) const { return u32(kContext + 4 + 4 * i); }
  std::string record_text(std::uint32_t i) const { return record_text_at(record(i)); }
  // The text lies at offset 12 of a record and has 52 bytes, up to the font pointer at 64.
  std::string record_text_at(std::uint32_t at) const { return a.memory.cstring(at + 12, 52); }

  std::string resource;
  std::uint32_t buffer = 0;
  std::uint32_t ticks = 0;
  bool refuse_buffer = false;
};

TEST_F(CreditsList, TheLineReaderWithItsTagsCutsAndEnd) {
  const std::string sixty(60, 'a');
  const struct {
    std::string bytes;
    std::uint32_t answer;
    std::string text;
    std::uint32_t kind, font;
    // The answer counts bytes to the next line, line end included: "hello" and its two end bytes
    // make 7. An unknown tag asserts and stays in the text. A line of 60 is cut at 49 with nothing
    // skipped, so the rest is read as the next line. A "#" after the line end, or inside the line,
    // gives the end answer while the text before it is kept.
    Words asserted;
  } cases[] = {
      {"hello\r\nX", 7, "hello", 0, kFontA, {}},
      {"@b pic.bmp\r\nX", 12, "pic.bmp", 1, kFontA, {}},
      {"@f  Name\r\nX", 10, "Name", 0, kFontB, {}},
      {"@m3 7\r\nX", 7, "", 2, kFontA, {}},
      {"@A hi\r\nX", 7, "@A hi", 0, kFontA, {0x526B60}},
      {"@z\r\nX", 4, "@z", 0, kFontA, {0x526B60}},
      {"@C\r\nX", 4, "@C", 0, kFontA, {0x526B60}},
      {sixty + "\r\nX", 49, std::string(49, 'a'), 0, kFontA, {}},
      {"@F  @B x\r\nX", 10, "x", 1, kFontB, {}},
      {"@M1 2@B p\r\nX", 11, "p", 1, kFontA, {}},  // the last kind tag wins
      {"last\r\n#", kEnd, "last", 0, kFontA, {}},
      {"ab#cd", kEnd, "ab", 0, kFontA, {}},
      {"#", kEnd, "", 0, kFontA, {}},
      {"\r\nX", 2, "", 0, kFontA, {}},
  };
  for (const auto& c : cases) {
    // A kind that no line has. The reader must reset it for each line, or a picture's tag would
    // carry over to the following text.
    put_u32(kContext + 4068, 9);
    forget_calls();
    // The added zero byte ends the text, so bytes of a longer earlier case are not read.
    EXPECT_EQ(parse(c.bytes + std::string(1, '\0')), c.answer) << c.bytes;
    EXPECT_EQ(line_buffer(), c.text) << c.bytes;
    EXPECT_EQ(u32(kContext + 4068), c.kind) << c.bytes;
    EXPECT_EQ(u32(kContext + 4072), c.font) << c.bytes;
    EXPECT_EQ(assertions(), c.asserted) << c.bytes;
  }
  parse("@M3 7\r\n");
  // The two digits are stored as numbers and not as characters.
  EXPECT_EQ((Words{u32(kContext + 4076), u32(kContext + 4080)}), (Words{3, 7}));
  a.put_text(kLine, "@Fxx");
  // A font tag takes four characters, whatever the two behind the letter are.
  EXPECT_EQ(method(kParseTag, kContext, kLine), 4u);
  a.put_text(kLine, "x@B");
  // A tag counts only at the very start of the text given; 0 tells the caller that nothing was
  // consumed.
  EXPECT_EQ(method(kParseTag, kContext, kLine), 0u);
}

TEST_F(CreditsList, TheListIsLaidOutTopToBottom) {
  put_u32(0x56E31C, 777);
  // Set so that the check after the load can show that the loader clears it.
  a.put<std::uint8_t>(0x560FA5, 1);
  load(CreditsText()
           .line("ONE")
           .second_font("TWO")
           .picture("p.bmp")
           .music('3', '7')
           .line("")
           .line(std::string(60, 'z'))
           .line("LAST")  // followed by the end mark: no record
           .end()
           .text());
  // Seven records from seven lines: the 60 characters become two records of 49 and 11, while
  // "LAST" gives none.
  ASSERT_EQ(count(), 7u);
  EXPECT_EQ(record_text(0), "ONE");
  EXPECT_EQ(u32(record(0) + 64), kFontA);
  EXPECT_EQ(u32(record(1) + 64), kFontB);
  // The first word of a record is its vtable, which tells text, picture and music apart.
  EXPECT_EQ((Words{u32(record(0)), u32(record(2)), u32(record(3))}), (Words{0x518790, 0x518798, 0x5187A0}));
  // The picture's name is passed from the context's line buffer, which the next line overwrites.
  EXPECT_EQ(args_of("sprite_construct").at(0).at(1), kContext + 4016);
  // A cue starts in state 0 and has no height, so it takes no room between its neighbours.
  EXPECT_EQ((Words{u32(record(3) + 12), u32(record(3) + 16), u32(record(3) + 20), u32(record(3) + 8)}),
            (Words{3, 7, 0, 0}));
  EXPECT_EQ(record_text(5), std::string(49, 'z'));
  EXPECT_EQ(record_text(6), std::string(11, 'z'));
  // Text lines measure in their own font (the empty one as the placeholder).
  const auto measured = [&](std::uint32_t i, std::uint32_t text) {
    // A text's height is its font's measurement plus 2. A picture follows the same rule with the
    // sprite's height, 30 + 2 = 32.
    return static_cast<int>(method(0x44A540, u32(record(i) + 64), text)) + 2;
  };
  const int heights[] = {measured(0, record(0) + 12), measured(1, record(1) + 12), 32, 0, measured(4, 0x526B78),
                         measured(5, record(5) + 12), measured(6, record(6) + 12)};
  int y = 0;
  // Each record starts where the one before ends, and the sum of the heights becomes the list's
  // total, which the timeline uses to find the end.
  for (std::uint32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(a.i32(record(i) + 4), y) << i;
    EXPECT_EQ(a.i32(record(i) + 8), heights[i]) << i;
    y += heights[i];
  }
  EXPECT_EQ(a.i32(kContext + 4008), y);
  // The list starts 1024 / 4 = 256 pixels below the top, just outside the drawing band.
  EXPECT_EQ(a.i32(kContext), -1024);
  EXPECT_EQ(u32(kContext + 4012), 777u);
  EXPECT_EQ(a.get<std::uint8_t>(0x560FA5), 0);
  // The text buffer is released once the records are built, so they must hold copies of their
  // texts.
  EXPECT_EQ(args_of("mem_delete").back(), Words{buffer});
  EXPECT_EQ(args_of("alloc").front(), (Words{static_cast<std::uint32_t>(resource.size()), 1, 1, 0}));
  EXPECT_EQ(a.i32s(kFontA + 4, 1), std::vector<int>{1});
  EXPECT_EQ((std::vector<int>{a.i32(kFontB + 36), a.i32(kFontB + 12), a.i32(kFontB + 48)}), (std::vector<int>{3, 4, 2048}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(CreditsList, TheListEndsAtTheMarkOrTheResourcesEnd) {
  const struct {
    std::string text;
    std::vector<std::string> records;
  } cases[] = {
      {"A\r\nB\r\n#", {"A"}},        // the line before "#" gives no record
      {"A\r\nB\r\nC\r\n", {"A", "B"}},  // the end reads as "#"
      {"A\r\nB", {"A"}},
      {"#A\r\n", {}},
      {"A\r", {}},
  };
  for (const auto& c : cases) {
    // Bytes laid behind the buffer spell further lines. A reader that ran past the size would
    // return them as records "AFTER" or "END".
    load(c.text);
    std::vector<std::string> made;
    for (std::uint32_t i = 0; i < count(); ++i) made.push_back(record_text(i));
    EXPECT_EQ(made, c.records) << c.text;
  }
}

TEST_F(CreditsList, FailuresGiveAnEmptyListAndUnmadeRecordsTakeNoRoom) {
  // A size of 0 is treated like an unopened file: it asserts, and nothing is read.
  load("");
  EXPECT_EQ(count(), 0u);
  EXPECT_EQ(assertions(), Words{0x526B4C});
  EXPECT_TRUE(args_of("engine_00449230").empty());

  // A file the open cannot open (size -1) is missing too: nothing is asked
  // of the heap, and the log says why the roll is empty.
  resource = "";
  // Set by hand because load would derive the size from the text. As an unsigned allocation size,
  // -1 would ask for almost 4 GB, so it has to be caught before the heap is asked.
  a.host.answers["engine_00449030"] = 0xFFFFFFFF;
  forget_calls();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(method(kLoadText, kContext, kName), kContext);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "kits: the credits file \"credits.txt\" could not be opened; the credits roll is empty\n");
  EXPECT_EQ(count(), 0u);
  EXPECT_EQ(assertions(), Words{0x526B4C});
  EXPECT_TRUE(args_of("alloc").empty());
  EXPECT_TRUE(args_of("engine_00449230").empty());
  EXPECT_TRUE(args_of("mem_delete").empty());

  // Without a buffer there is nothing to read or free, and the assertion differs from the one for
  // an absent file.
  refuse_buffer = true;
  load("A\r\nB\r\n#");
  EXPECT_EQ(count(), 0u);
  EXPECT_EQ(assertions(), Words{0x526B30});
  EXPECT_TRUE(args_of("mem_delete").empty());
  refuse_buffer = false;

  refuse_blocks = true;
  load(CreditsText().line("A").picture("p").line("B").end().text());
  EXPECT_EQ(count(), 0u);  // the buffer itself could not be had either
  refuse_blocks = false;

  std::string many;
  // 1005 lines would give 1004 records, as the line before the mark has none. Stopping at 1000
  // keeps the pointers from running into the count behind them.
  for (int i = 0; i < 1005; ++i) many += "L\r\n";
  load(many + "#");
  EXPECT_EQ(count(), 1000u);
}

TEST_F(CreditsList, RecordsDrawInTheBandAndCuesStartTheirTrackOnce) {
  load(CreditsText().line("ONE").picture("p.bmp").music('2', '5').line("X").end().text());
  const std::uint32_t text = record(0), picture = record(1), cue = record(2);
  const int height = a.i32(text + 8);
  // A record is drawn when y - scroll is below 256 and above -height. 255 is drawn and 256 is not;
  // at -height the last row has just left, and one pixel less is still drawn.
  const struct {
    int y, scroll;
    bool drawn;
  } bands[] = {{256, 0, false}, {255, 0, true}, {0, height, false}, {0, height - 1, true}, {1000, 900, true}};
  for (const auto& band : bands) {
    put_u32(text + 4, static_cast<std::uint32_t>(band.y));
    put_u32(picture + 4, static_cast<std::uint32_t>(band.y));
    // Gives the picture the text's height, so both share the same limits.
    put_u32(picture + 8, static_cast<std::uint32_t>(height));
    forget_calls();
    method(0x426F10, text, static_cast<std::uint32_t>(band.scroll));
    method(0x427050, picture, static_cast<std::uint32_t>(band.scroll));
    const std::uint32_t top = static_cast<std::uint32_t>(band.y - band.scroll);
    // The font gets the position on screen, with the scroll already taken off, and the record's
    // own copy of the text.
    const std::vector<Words> drawn = {{kFontA, 256, top, text + 12, 0}};
    EXPECT_EQ(args_of("font_draw"), band.drawn ? drawn : std::vector<Words>{}) << band.y << " " << band.scroll;
    EXPECT_EQ(args_of("sprite_draw").size(), band.drawn ? 1u : 0u) << band.y;
  }

  // The cue: waiting until in reach, then ready; a playing track with its
  // volume up keeps it ready; then it starts its own, once.
  put_u32(cue + 4, 300);
  a.put<std::uint8_t>(0x560FA5, 1);
  put_u32(0x53778C, 100);
  // State 0 waits, 1 is ready and 2 has started. At 45 and 46 the volume is still 100 and the cue
  // holds at 1; at 47 it has reached 0 and the cue starts its track. Step 48 makes no calls, so a
  // cue started once is not started again.
  const struct {
    int scroll;
    std::uint32_t volume, state;
    std::vector<std::string> calls;
  } steps[] = {
      {0, 100, 0, {}},
      {45, 100, 1, {"printf_log", "engine_004ab9c0"}},
      {46, 100, 1, {}},
      {47, 0, 2, {"printf_log", "engine_004abc80", "engine_004abb00"}},  // with the cue's numbers
      {48, 0, 2, {}},
  };
  for (const auto& step : steps) {
    put_u32(0x53778C, step.volume);
    forget_calls();
    method(0x4270E0, cue, static_cast<std::uint32_t>(step.scroll));
    EXPECT_EQ(u32(cue + 20), step.state) << step.scroll;
    EXPECT_EQ(call_names(), step.calls) << step.scroll;
  }
  EXPECT_EQ(a.get<std::uint8_t>(0x560FA5), 1);
}

TEST_F(CreditsList, DeletionAndOffsets) {
  load(CreditsText().line("ONE").picture("p.bmp").music('2', '5').line("X").end().text());
  // Setting the offset answers the record's height, so the caller can add it to get the next
  // record's position.
  EXPECT_EQ(method(0x426DA0, record(0), 40u), u32(record(0) + 8));
  EXPECT_EQ(a.i32(record(0) + 4), 40);
  const struct {
    std::uint32_t routine, record;
    std::size_t image_deletes;
  } deletes[] = {{0x426EE0, record(0), 0}, {0x426FE0, record(1), 1}, {0x4270B0, record(2), 0}};
  // Read before the deletions, since the check at the end compares against the image.
  const std::uint32_t image = u32(record(1) + 12);
  for (const auto& d : deletes) {
    forget_calls();
    // With the argument 1 the record's memory is freed as well, and the record's address is the
    // answer.
    EXPECT_EQ(method(d.routine, d.record, 1u), d.record);
    // Destruction puts the base class table back, in the usual C++ order. The picture alone
    // deletes something more, its image.
    EXPECT_EQ(u32(d.record), 0x5184B4u);
    EXPECT_EQ(args_of("operator_delete"), std::vector<Words>{{d.record}});
    EXPECT_EQ(args_of("virtual_delete").size(), d.image_deletes);
  }
  EXPECT_EQ(args_of("virtual_delete").empty(), true);
  forget_calls();
  // The plain destroy, without freeing. The record's bytes, including the image pointer, are still
  // in the arena, so it can be run on the same record.
  method(0x427000, record(1));
  EXPECT_EQ(args_of("virtual_delete"), (std::vector<Words>{{image, 1}}));
  EXPECT_TRUE(args_of("operator_delete").empty());
}

TEST_F(CreditsList, RecordsBuiltAndEndedByAddress) {
  constexpr std::uint32_t kText = 0x20120000, kPicture = 0x20120100, kCue = 0x20120200;
  a.put_text(kLine, "HELLO");
  EXPECT_EQ(method(0x426E60, kText, kLine, kFont), kText);
  EXPECT_EQ((Words{u32(kText), u32(kText + 64)}), (Words{0x518790, kFont}));
  EXPECT_EQ(record_text_at(kText), "HELLO");
  // Measured from the record's own copy at offset 12, so it holds after the line buffer is reused.
  EXPECT_EQ(a.i32(kText + 8), static_cast<int>(method(0x44A540, kFont, kText + 12)) + 2);

  forget_calls();
  EXPECT_EQ(method(0x426F50, kPicture, kName), kPicture);
  const std::uint32_t image = u32(kPicture + 12);
  ASSERT_NE(image, 0u);
  EXPECT_EQ(args_of("sprite_construct"), (std::vector<Words>{{image, kName, 1, 0, 0}}));
  // Besides the vtable and the height of 30 + 2, the constructor sets a byte in the new image to
  // 1.
  EXPECT_EQ((Words{u32(kPicture), static_cast<std::uint32_t>(a.get<std::uint8_t>(image + 10)), u32(kPicture + 8)}),
            (Words{0x518798, 1, 32}));

  EXPECT_EQ(method(0x427080, kCue, 3u, 7u), kCue);
  EXPECT_EQ((Words{u32(kCue), u32(kCue + 12), u32(kCue + 16), u32(kCue + 20), u32(kCue + 8)}),
            (Words{0x5187A0, 3, 7, 0, 0}));

  // The destroys leave the base class table and free nothing; the picture's
  // own destroy deletes its image, the shared base destroy does not.
  forget_calls();
  method(0x426F00, kText);
  method(0x4270D0, kCue);
  // The base destroy is run on a picture on purpose: it must not touch the image.
  method(0x426D90, kPicture);
  EXPECT_EQ((Words{u32(kText), u32(kCue), u32(kPicture)}), (Words{0x5184B4, 0x5184B4, 0x5184B4}));
  EXPECT_TRUE(args_of("virtual_delete").empty());
  EXPECT_TRUE(args_of("operator_delete").empty());
  // Puts the picture's table back after the base destroy replaced it, so that a change made by the
  // next routine would be seen.
  put_u32(kPicture, 0x518798);
  method(0x426DB0, kPicture);  // does nothing
  EXPECT_EQ(u32(kPicture), 0x518798u);
  EXPECT_TRUE(call_names().empty());
}

TEST_F(CreditsList, TheListUpdatedAndUnloadedByAddress) {
  load(CreditsText().line("ONE").picture("p.bmp").line("TWO").line("X").end().text());
  ASSERT_EQ(count(), 3u);
  const std::uint32_t image = u32(record(1) + 12);
  put_u32(record(2) + 4, 1000);  // far below the band
  // A scroll of -40 is ten pixels above the list, so the record at 0 is drawn at 0 + 10.
  put_u32(kContext, static_cast<std::uint32_t>(-4 * 10));  // 10 pixels above the list
  forget_calls();
  method(0x426BC0, kContext);
  EXPECT_EQ(args_of("font_draw"), (std::vector<Words>{{kFontA, 256, 10, record(0) + 12, 0}}));
  EXPECT_EQ(args_of("sprite_draw").size(), 1u);

  const std::uint32_t kept = record(2);
  // Offset 4 + 4 * 2 is the slot of record 2. The unload has to step over the null pointer and
  // still delete the other two.
  put_u32(kContext + 4 + 8, 0);  // a record that could not be made
  forget_calls();
  method(0x426B10, kContext);
  EXPECT_EQ(args_of("operator_delete"), (std::vector<Words>{{record(0)}, {record(1)}}));
  EXPECT_EQ(args_of("virtual_delete"), (std::vector<Words>{{image, 1}}));
  // The record taken out of the list keeps its own table, which shows that the unload did not
  // reach it.
  EXPECT_EQ(u32(kept), 0x518790u);
}

TEST_F(CreditsList, InReplayTheRollUsesTheLowScratchAndTheScriptedButtons) {
  constexpr std::uint32_t kKind = 0x200D0000;
  put_u32(kKind, 0);
  replay();
  // In replay the clock comes from this recorded series instead of the counting hook.
  a.services.scripted["engine_004f7ce0"] = {10, 11, 12, 13};
  // The frame clock's values fill buttons 3, 14, 0 of the first pad, then
  // of the second: the second pad first (no effect), then the first pad's 0.
  a.services.scripted["engine_004f5ff0"] = {0, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0};
  method(0x426430, kKind);
  EXPECT_EQ(args_of("engine_004d74a0").at(0).at(0), 0x7FF01000u);
  EXPECT_EQ(args_of("engine_004d78c0"), (std::vector<Words>{{0x7FF01000}}));
  EXPECT_EQ(args_of("engine_00430510").size(), 1u);  // one shown frame, then button 0 leaves
  EXPECT_EQ((std::vector<int>{a.get<std::uint8_t>(0x56B029), a.get<std::uint8_t>(0x56B0D9),
                              a.get<std::uint8_t>(0x56AFF9), a.get<std::uint8_t>(0x56B195)}),
            (std::vector<int>{0, 0, 1, 0}));
  // Ten ticks passed at one quarter pixel each.
  EXPECT_EQ(a.i32(0x7FF00000), -1024 + 10);  // the context's scroll after the one step
  EXPECT_EQ(u32(0x7FF00000 + 4004), 0u);     // no resource in replay: an empty list
}

TEST_F(CreditsList, TheTimelineStepsAQuarterPixelATick) {
  const struct {
    std::uint32_t last, now;
    bool fast;
    int scroll, total;
    int after;
    // Ticks 6 to 10 move the scroll by 4, or by 16 when fast. From 0xFFFFFFFE to 2 the unsigned
    // difference is still 4, so a wrapping clock does no harm. With a height of 10, a scroll of 43
    // is pixel 10 and goes on, while 44 is pixel 11, past the list, and ends the roll.
    std::uint32_t goes_on;
  } cases[] = {
      {6, 10, false, -1024, 0, -1020, 1},       {6, 10, true, -1024, 0, -1008, 1},
      {0xFFFFFFFE, 2, false, 0, 10, 4, 1},      {0, 1, false, 4 * 10 + 2, 10, 4 * 10 + 3, 1},
      {0, 1, false, 4 * 10 + 3, 10, 4 * 10 + 4, 0}, {5, 5, false, -8, 0, -8, 1},
  };
  for (const auto& c : cases) {
    put_u32(kContext + 4012, c.last);
    put_u32(0x56E31C, c.now);
    a.put<std::uint8_t>(0x56B0A8, c.fast ? 1 : 0);
    put_u32(kContext, static_cast<std::uint32_t>(c.scroll));
    put_u32(kContext + 4008, static_cast<std::uint32_t>(c.total));
    EXPECT_EQ(method(0x426B50, kContext), c.goes_on) << c.scroll;
    EXPECT_EQ(a.i32(kContext), c.after) << c.scroll;
    EXPECT_EQ(u32(kContext + 4012), c.now);
  }
  // While this byte is set, the timeline step makes one engine call; with the byte clear it makes
  // none, and the scroll does not depend on it.
  a.put<std::uint8_t>(0x560FA5, 1);
  forget_calls();
  method(0x426B50, kContext);
  EXPECT_EQ(call_names(), std::vector<std::string>{"engine_004abe50"});
}

TEST_F(CreditsList, TheRollRunsUntilTheListHasPassedOrAFirstPadButton) {
  constexpr std::uint32_t kKind = 0x200D0000, kLiveContext = 0x7FF0D000;
  a.put_text(0x52E61C - 0x100, "BYE");
  put_u32(0x52E61C, 0x52E61C - 0x100);
  // Sets up the resource and clocks afresh and runs the whole roll. It does not use load, because
  // the run loads the list itself.
  const auto roll = [&](std::uint32_t kind) {
    resource = CreditsText().line("ONE").line("TWO").line("END").end().text();
    a.host.answers["engine_00449030"] = static_cast<std::uint32_t>(resource.size());
    put_u32(kKind, kind);
    ticks = 0;
    put_u32(0x56E31C, 0);
    put_u32(0x568624, 0);
    forget_calls();
    method(0x426430, kKind);
  };
  roll(0);
  EXPECT_EQ(args_of("engine_00449030").at(0), Words{0x526A84});
  const int total = a.i32(kLiveContext + 4008);
  EXPECT_GT(total, 0);
  // One shown frame every two ticks; the list passes after (total + 256) x 4 ticks.
  const auto frames = args_of("engine_00430510").size();
  // The scroll has to cover 256 pixels before the list and then its height, at four ticks a pixel.
  // With two ticks to a frame that is half as many frames; the tolerance of 2 allows for rounding
  // at both ends.
  EXPECT_NEAR(static_cast<double>(frames), (total + 256) * 4 / 2.0, 2.0);
  EXPECT_GT(a.i32(kLiveContext) >> 2, total);
  // The closing text is read through the pointer at 0x52E61C, so the string and not the pointer's
  // own address must arrive.
  EXPECT_EQ(args_of("engine_0046a600"), (std::vector<Words>{{0x560E58, 0x52E61C - 0x100}}));
  EXPECT_EQ(args_of("engine_004d78c0"), (std::vector<Words>{{0x7FF0F600}}));
  EXPECT_EQ(args_of("engine_004d74a0").at(0).at(0), 0x7FF0F600u);
  EXPECT_EQ(args_of("operator_delete").size(), 2u);  // the two records
  EXPECT_EQ(args_of("font_unload").size(), 2u);
  // Both pads are cleared twice in a run.
  EXPECT_EQ(args_of("pad_clear"), (std::vector<Words>{{0x56AFF8}, {0x56B164}, {0x56AFF8}, {0x56B164}}));
  EXPECT_LT(first("engine_004abc80"), first("engine_0046a600"));

  const struct {
    std::uint32_t trigger;
    bool leaves;
  } buttons[] = {{0x56B029, true}, {0x56AFF9, true}, {0x56B0D9, true}, {0x56B195, false}, {0x56B165, false}};
  // The press is set before the roll and survives its pad clearing, which is merely recorded here.
  // Buttons 3, 0 and 14 of the first pad leave before a frame is shown; the same bytes of the
  // second pad are ignored.
  for (const auto& b : buttons) {
    a.put<std::uint8_t>(b.trigger, 1);
    roll(1);
    EXPECT_EQ(args_of("engine_00449030").at(0), Words{0x526A78});
    EXPECT_EQ(args_of("engine_00430510").size() == 0, b.leaves) << b.trigger;
    a.put<std::uint8_t>(b.trigger, 0);
  }
  // Keeps the next roll short. A kind of 2 is unknown: it asserts and falls back to the credits
  // file of kind 1.
  a.put<std::uint8_t>(0x56B029, 1);
  roll(2);
  EXPECT_EQ(args_of("engine_00449030").at(0), Words{0x526A78});
  EXPECT_EQ(assertions(), Words{0x526A90});
}

TEST_F(CreditsList, TheStaticFontsAreBuiltOnceAndEndedOnce) {
  const struct {
    std::uint32_t init, destroy, font, exit_routine;
    std::uint8_t bit;
  } fonts[] = {{0x426DC0, 0x426DF0, 0x560D08, 0x426DF0, 1}, {0x426E10, 0x426E40, 0x560E58, 0x426E40, 2}};
  for (const auto& f : fonts) {
    // One byte holds a bit for each font, 1 and 2, that tells whether it has been destroyed, so it
    // must be zero before each pass.
    a.put<std::uint8_t>(0x560FA4, 0);
    forget_calls();
    call(f.init);
    EXPECT_EQ(args_of("font_construct"), std::vector<Words>{{f.font}});
    EXPECT_EQ(args_of("atexit"), std::vector<Words>{{f.exit_routine}});
    call(f.destroy);
    // The second destroy finds the font's bit set and does nothing, which matters because the
    // routine is also registered to run at exit.
    call(f.destroy);
    EXPECT_EQ(args_of("font_destroy"), std::vector<Words>{{f.font}});
    EXPECT_EQ(a.get<std::uint8_t>(0x560FA4), f.bit);
    // The init's two steps at their own addresses.
    forget_calls();
    // The init combines the routines 0x10 and 0x20 bytes behind it, the first building the font
    // and the second registering its destruction. Called alone, each must do its own half and no
    // more.
    call(f.init + 0x10);
    EXPECT_EQ(call_names(), std::vector<std::string>{"font_construct"});
    EXPECT_EQ(args_of("font_construct"), std::vector<Words>{{f.font}});
    forget_calls();
    call(f.init + 0x20);
    EXPECT_EQ(args_of("atexit"), std::vector<Words>{{f.exit_routine}});
    EXPECT_EQ(call_names().size(), 1u);
  }
}

}  // namespace
}  // namespace plankrun::testing
