// The editor's bridge: the hook, live and scripted forms of the calls by
// retail address, the scripted fills of guest outputs, and the formatter,
// string and block copies.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/runtime/leveleditor/editor_arena.h"

namespace plankrun::testing {
namespace {

// Retail routines whose rows fit the calls the tests make: an empty hook
// that takes whatever words it is given, and a method of one word.
constexpr std::uint32_t kAnyWords = 0x401240;  // Object_EmptyHook_00401240
constexpr std::uint32_t kMethod = 0x47FE30;    // Object_SelectNamedPsxRegion

// The hook is not installed here, so calls go out live or scripted unless a test calls hook_calls.
class EditorBridge : public EditorArena {};

// A percent sign consumes the character after it, whatever that is, and only s selects a string.
// Thus %02d with 7 prints 7 for %0 and then copies 2d as plain text, and %% prints a word as well.
// A percent sign at the very end is copied unchanged.
TEST_F(EditorBridge, TheFormatterKnowsOnlyStringsAndDecimalWords) {
  const std::uint32_t abc = text("ABC");
  const struct {
    const char* format;
    std::vector<std::uint32_t> words;
    const char* expected;
  } cases[] = {
      {"Park %d of %s", {3, abc}, "Park 3 of ABC"},
      {"100%", {}, "100%"},
      {"%x", {0xFFFFFFFFu}, "-1"},
      {"%02d", {7}, "72d"},
      {"%%", {5}, "5"},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    const std::uint32_t format = text(c.format);
    // The 0xEE filling means that the end of the text must come from a NUL the formatter wrote.
    const std::uint32_t out = block(64, 0xEE);
    editor().sprintf_list(out, format, c.words);
    EXPECT_EQ(text_at(out), c.expected) << c.format;
  }
  const std::uint32_t out = block(16, 0xEE);
  editor().sprintf_to(out, text("[%d]"), 0xFFFFFFFEu);
  EXPECT_EQ(text_at(out), "[-2]");
}

TEST_F(EditorBridge, TooFewWordsWriteNothing) {
  const std::uint32_t out = block(16, 0xEE);
  EXPECT_THROW(editor().sprintf_list(out, text("%d and %d"), {1}), std::out_of_range);
  // The first byte is still the filling, so even the part before the missing word was not written.
  EXPECT_EQ(a.get<std::uint8_t>(out), 0xEE);
}

TEST_F(EditorBridge, ScriptedFillsTakeOneValueForEachFourBytes) {
  replay();
  // Six bytes take two values, low byte first: 11 22 33 44 from the first and 88 77 from the
  // second, whose upper half is dropped. The third value is the call's result.
  a.services.scripted["engine_00401240"] = {0x44332211, 0x66557788, 0x7A};
  const std::uint32_t out = block(16, 0xEE);
  EXPECT_EQ(editor().engine_fill_value(kAnyWords, {9}, "t", out, 6), 0x7Au);
  EXPECT_EQ(hex(out, 8), "112233448877eeee");
  // No bytes asked: no value taken.
  a.services.scripted["engine_00401240"] = {5};
  editor().engine_fill(kAnyWords, {}, {}, out, 0);
  EXPECT_EQ(a.services.scripted["engine_00401240"].size(), 1u);
  // The resource reader fills the buffer from its load's values.
  a.services.scripted["engine_00449230"] = {0x04030201};
  // Three bytes still use up one whole value, of which the top byte is dropped.
  editor().load_resource(out, 3);
  EXPECT_EQ(hex(out, 3), "010203");
  EXPECT_EQ(args_of("engine_00449230"), (std::vector<std::vector<std::uint32_t>>{{out}}));
  EXPECT_EQ(args_of("engine_00449660").size(), 1u);
}

// Without replay, the output buffer is left to the live routine, which here is only a table
// answer, so the filling survives.
TEST_F(EditorBridge, LiveFillsWriteNothingAndTakeTheLiveResult) {
  a.host.answers["engine_00401240"] = 17;
  const std::uint32_t out = block(8, 0xEE);
  EXPECT_EQ(editor().engine_fill_value(kAnyWords, {1, 2}, {}, out, 8), 17u);
  EXPECT_EQ(hex(out, 8), "eeeeeeeeeeeeeeee");
  EXPECT_EQ(editor().engine_out(kAnyWords, {}, out, true), 17u);
  EXPECT_EQ(u32(out), 0xEEEEEEEEu);
}

// The order of the queue matters: the output word is taken before the result.
TEST_F(EditorBridge, AScriptedOutWordTakesTheFirstValueAndTheResultTheSecond) {
  replay();
  const std::uint32_t out = block(4);
  a.services.scripted["engine_00401240"] = {11, 22, 33};
  EXPECT_EQ(editor().engine_out(kAnyWords, {}, out, true), 22u);
  EXPECT_EQ(u32(out), 11u);
  // With no output address and no result wanted, nothing is taken, so 33 stays queued.
  EXPECT_EQ(editor().engine_out(kAnyWords, {}, 0, false), 0u);
  EXPECT_EQ(a.services.scripted["engine_00401240"].size(), 1u);
}

TEST_F(EditorBridge, AVirtualCallGoesOutUnderTheRoutinesOwnName) {
  const std::uint32_t table = block(16), object = block(8);
  put_u32(object, table);
  // Slot 3 lies at byte 12 of the table that the object's first word points to. The object itself
  // is passed ahead of the given words.
  put_u32(table + 12, kMethod);
  a.host.answers["engine_0047fe30"] = 9;
  EXPECT_EQ(editor().virtual_call(object, 3, {7}), 9u);
  EXPECT_EQ(args_of("engine_0047fe30"), (std::vector<std::vector<std::uint32_t>>{{object, 7}}));
  EXPECT_TRUE(args_of("vcall_0047fe30").empty());
}

TEST_F(EditorBridge, AHookTakesTheCallsByAddressButNotTheNamedServices) {
  hook_calls();
  hook_answers[kAnyWords] = {42};
  const std::uint32_t out = block(8, 0xEE);
  EXPECT_EQ(editor().engine_fill_value(kAnyWords, {1}, "x", out, 8), 42u);
  // The hook's answer comes back even though no result was asked for, unlike the scripted form,
  // which gives 0.
  EXPECT_EQ(editor().engine_out(kAnyWords, {2}, out, false), 42u);
  EXPECT_EQ(hex(out, 8), "eeeeeeeeeeeeeeee");
  EXPECT_NE(editor().alloc(32, 1, 1, 0), 0u);
  editor().log(0x52A530);
  // The text label and the output address are not among the recorded words.
  EXPECT_EQ(hooked, (std::vector<HookCall>{{kAnyWords, {1}}, {kAnyWords, {2}}}));
  EXPECT_EQ(call_names(), (std::vector<std::string>{"alloc", "printf_log"}));
}

TEST_F(EditorBridge, BlockCopiesAssertMisalignmentAndCopyOverlapsAsIfBuffered) {
  const std::uint32_t b = block(16);
  a.put_i16s(b, {1, 2, 3, 4, 5, 6});
  // The ranges overlap by four bytes. A plain forward copy would reread what it had just written
  // and end in 1, 2 instead of 3, 4.
  editor().mem_copy(b + 4, b, 8);
  EXPECT_EQ(a.i16s(b, 6), (std::vector<int>{1, 2, 1, 2, 3, 4}));
  // Alignment is checked even when there is nothing to copy. Neither this count nor the next,
  // which is -16 when read as signed, moves any bytes.
  editor().mem_copy(b + 1, b, 0);
  editor().mem_copy(b, b + 2, 0xFFFFFFF0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x534BD8, 0x534BD8}));
  EXPECT_EQ(a.i16s(b, 6), (std::vector<int>{1, 2, 1, 2, 3, 4}));
  const std::uint32_t to = block(8, 0xEE);
  editor().copy_string(to, text("hi"));
  EXPECT_EQ(hex(to, 4), "686900ee");
  // The count decides the length here, so the text runs on past the NUL; the expected string needs
  // its explicit 4 for the same reason.
  EXPECT_EQ(editor().bytes_text(to, 4), std::string("hi\0\xee", 4));
}

}  // namespace
}  // namespace plankrun::testing
