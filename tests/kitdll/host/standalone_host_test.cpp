// The standalone service host: names to retail addresses, the text services,
// "engine_" and "vcall_" names, virtual services, the fault texts and the
// frame pacing answered by name.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kitdll/attach/library_state.h"
#include "kitdll/host/service_tables.h"
#include "kitdll/host/standalone_host.h"
#include "kitdll/resolver/resolver.h"
#include "kitdll/seams/host_links.h"
#include "runtime/bridge/call_audit.h"
#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "tests/kitdll/attached_library.h"
#include "tests/kitdll/seam_fixture.h"

namespace plankrun::kitdll {
namespace {

using testing::fault_of;
using testing::peek_text;
using testing::poke_text;
using testing::poke_word;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kReturnThis = 0x43F8E0;   // built-in native: code 2, no stack words, returns its object
constexpr std::uint32_t kReturnFirst = 0x4E86F0;  // built-in native: code 0, one stack word, returns it
constexpr std::uint32_t kObject = 0x20001000;
constexpr std::uint32_t kTable = 0x20001100;

class StandaloneHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::attach_library();
    testing::commit_guest(0x20001000, 0x1000);
    poke_word(kObject, kTable);
    poke_word(kTable + 4, kReturnThis);  // slot 1: font_draw, element_update
  }
  static std::uint32_t call(const std::string& name, Words words, const std::string& text = {}) {
    return g_standalone_host.call(name, words, text);
  }
  static std::string service_fault(const std::string& name, Words words, const std::string& text = {}) {
    return fault_of<runtime::ServiceFault>([&] { call(name, words, text); });
  }
};

TEST_F(StandaloneHostTest, FontDrawPlacesItsTextAndCallsSlotOneWithFiveWords) {
  // The native at slot 1 takes the object alone, so the fault shows the words it was given.
  EXPECT_EQ(service_fault("font_draw", {kObject, 5, 6}, "ABC"),
            "service 'font_draw': reported with 5 arguments, the native EditorInModel_Construct (0x0043f8e0) takes 1");
  EXPECT_EQ(std::string(peek_text(kTextScratch), 4), std::string("ABC\0", 4));
}

TEST_F(StandaloneHostTest, AnOverlongTextIsCutTo255Bytes) {
  service_fault("font_draw", {kObject, 5, 6}, std::string(300, 'x'));
  EXPECT_EQ(std::string(peek_text(kTextScratch)), std::string(255, 'x'));
}

TEST_F(StandaloneHostTest, TextIsPlacedOnlyForTheTextServicesWordCounts) {
  poke_text(kTextScratch, "old");
  EXPECT_EQ(call("element_update", {kObject}, "new"), kObject);  // not a text service: the words stay
  EXPECT_EQ(service_fault("font_draw", {kObject, 5}, "new"),
            "service 'font_draw': reported with 2 arguments, the native EditorInModel_Construct (0x0043f8e0) takes 1");
  EXPECT_STREQ(peek_text(kTextScratch), "old");
}

TEST_F(StandaloneHostTest, EngineAndVcallNamesCarryTheirAddress) {
  EXPECT_EQ(call("engine_004e86f0", {5}), 5u);
  EXPECT_EQ(call("engine_004E86F0", {6}), 6u);
  EXPECT_EQ(call("vcall_0043f8e0", {0xBEEF}), 0xBEEFu);
  // A virtual call drops the object before a code-0 native.
  EXPECT_EQ(service_fault("vcall_004e86f0", {kObject, 7}),
            "service 'vcall_004e86f0': reported with 0 arguments, the native PsxStub_ReturnArg_004e86f0 "
            "(0x004e86f0) takes 1");
  EXPECT_EQ(service_fault("engine_46a3a0", {}),
            "service 'engine_46a3a0' has no address (not in services.live_calls, no probe stub names it)");
  EXPECT_EQ(service_fault("engine_0046a3a0x", {}),
            "service 'engine_0046a3a0x' has no address (not in services.live_calls, no probe stub names it)");
}

// A call by address, its address as a number and its words in place, answers
// and faults as the same call by its "engine_" or "vcall_" name.
struct AddressCase {
  std::uint32_t address;
  bool virtual_call;
  Words words;
  const char* outcome;
};

const AddressCase kAddressCases[] = {
    {kReturnFirst, false, {5}, "= 5"},
    {kReturnThis, false, {0xBEEF}, "= 48879"},
    {kReturnThis, true, {0xBEEF}, "= 48879"},  // a method: the object stays
    {kReturnFirst, true, {kObject, 7},
     "service 'vcall_004e86f0': reported with 0 arguments, the native PsxStub_ReturnArg_004e86f0 (0x004e86f0) takes 1"},
    {kReturnThis, false, {1, 2},
     "service 'engine_0043f8e0': reported with 2 arguments, the native EditorInModel_Construct (0x0043f8e0) takes 1"},
    {0x10, false, {}, "service 'engine_00000010': 0x00000010 is neither a native nor a seam with an implementation"},
};

std::string outcome(const std::function<std::uint32_t()>& run) {
  try {
    return "= " + std::to_string(run());
  } catch (const runtime::ServiceFault& fault) {
    return std::string(fault.what());
  }
}

TEST_F(StandaloneHostTest, ACallByAddressAnswersAsItsServiceName) {
  for (const AddressCase& c : kAddressCases) {
    const std::string name = (c.virtual_call ? "vcall_" : "engine_") + hex_address(c.address);
    SCOPED_TRACE(name);
    const std::string by_address =
        outcome([&] { return g_standalone_host.call_address(c.address, c.virtual_call, c.words, {}); });
    EXPECT_EQ(by_address, c.outcome);
    EXPECT_EQ(by_address, outcome([&] { return call(name, c.words); }));
  }
}

// Untraced, the host publishes the calls it would only look up and make, and
// a kit's call by address (the bridge's call_address) answers each case as
// the host does: made by the kit when it fits its native, else by the host.
TEST_F(StandaloneHostTest, AKitsCallByAddressAnswersAsTheHostWithTheHostsDirectCallsPublished) {
  ASSERT_EQ(g_services.host, &g_standalone_host);
  g_standalone_host.call_address(kReturnFirst, false, Words{5}, {});
  // The first call by number publishes the index.
  const runtime::DirectCalls& published = g_standalone_host.direct_calls;
  EXPECT_EQ(published.find_open(kReturnFirst, 1, false), direct_calls().find_open(kReturnFirst, 1, false));
  EXPECT_NE(published.find_open(kReturnFirst, 1, false), nullptr);
  EXPECT_NE(published.find_open(kReturnThis, 1, true), nullptr);
  EXPECT_EQ(published.find_open(kReturnFirst, 2, true), nullptr) << "a virtual call fits only a method";
  // With the call audit off, as in a game run (the audit's checker would see
  // each call by name, and stop the ones that do not fit).
  const runtime::CallChecker audit = runtime::detail::g_call_checker;
  runtime::install_call_checker(nullptr);
  for (const AddressCase& c : kAddressCases) {
    SCOPED_TRACE((c.virtual_call ? "vcall_" : "engine_") + hex_address(c.address));
    EXPECT_EQ(outcome([&] { return g_services.call_address(c.address, c.words, {}, c.virtual_call, 0); }), c.outcome);
  }
  runtime::install_call_checker(audit);
}

TEST_F(StandaloneHostTest, AnUnreadableObjectOrTableIsAMemoryFault) {
  EXPECT_EQ(fault_of<runtime::MemoryFault>([] { call("element_update", {0x30000000}); }),
            "retail memory read of 4 bytes at 0x30000000 is outside every region");
  poke_word(kObject + 8, 0x30000000);
  EXPECT_EQ(fault_of<runtime::MemoryFault>([] { call("effect_init", {kObject + 8}); }),
            "retail memory read of 4 bytes at 0x3000000c is outside every region");
}

TEST_F(StandaloneHostTest, PlainServicesGoToTheirAddress) {
  poke_text(0x20001200, "hi %d");
  poke_text(0x20001300, "........");
  EXPECT_EQ(call("sprintf", {0x20001300, 0x20001200, 42}), 5u);  // the C runtime's sprintf seam
  EXPECT_STREQ(peek_text(0x20001300), "hi 42");
  EXPECT_EQ(service_fault("no_such_service", {}),
            "service 'no_such_service' has no address (not in services.live_calls, no probe stub names it)");
}

TEST_F(StandaloneHostTest, TheHeapServicesReachTheRetailHeap) {
  // Heap 1 as one free block of 64 bytes at 0x20001400, as Mem_Init leaves it.
  testing::commit_guest(0x56A000, 0x1000);
  poke_word(0x56A968, 0x20001400);
  poke_word(0x20001400, 64u << 4);
  poke_word(0x20001404, 0);
  const std::uint32_t buffer = call("alloc", {20, 1, 1, 0});
  EXPECT_EQ(buffer, 0x20001404u);                       // FileIO_AllocLoadedBuffer's buffer address
  EXPECT_EQ(testing::peek_word(0x20001400), (16u << 4) | 1);  // a block of 16 data bytes
  EXPECT_EQ(testing::peek_word(0x56A970), 24u);
  poke_text(0x20001300, "heap");
  EXPECT_EQ(call("mem_copy", {buffer + 4, 0x20001300, 5}), 0x20001305u);
  EXPECT_STREQ(peek_text(buffer + 4), "heap");
  EXPECT_EQ(call("mem_delete", {buffer}), 0u);
  EXPECT_EQ(testing::peek_word(0x56A970), 0u);
  EXPECT_EQ(testing::peek_word(0x56A968), 0x20001400u);
  EXPECT_EQ(testing::peek_word(0x20001400) >> 4, 64u);
}

TEST_F(StandaloneHostTest, TheRenameIsAnsweredByName) {
  // Unreadable paths fail the rename itself, not the routing.
  EXPECT_EQ(call("crt_rename", {0x30000000, 0x30000000}), 0xFFFFFFFFu);
}

// The menus' pad poll by name: player 1's up press is taken and reported.
TEST_F(StandaloneHostTest, ThePadEdgesServiceReachesTheMenuPadPoll) {
  constexpr std::uint32_t kUpTrigger = 0x56AFF8 + 0xA0 + 1;
  testing::commit_guest(0x56A000, 0x2000);
  const std::uint8_t pressed = 1;
  testing::poke(kUpTrigger, &pressed, 1);
  EXPECT_EQ(call("pad_edges", {0, 0, 6}), 2u);
  EXPECT_EQ(*peek_text(kUpTrigger), '\0');  // the press is taken
  EXPECT_EQ(call("pad_edges", {0, 0, 6}), 0xFFFFFFFFu);
}

// The font and message services by name reach their natives; the message
// colour's surplus fourth word is dropped.
TEST_F(StandaloneHostTest, TheFontAndMessageServicesReachTheirNatives) {
  constexpr std::uint32_t kFont = 0x20002000, kGlyphs = 0x20002400, kMessFont = 0x56A9A0;
  testing::commit_guest(0x20002000, 0x1000);
  testing::commit_guest(0x56A000, 0x1000);
  poke_word(kFont + 0x0C, 4);       // spacing
  poke_word(kFont + 0x30, 4096);    // scale
  poke_word(kFont + 0x34, kGlyphs);
  poke_word(kFont + 0x38, 11);      // a digits font's glyph count
  for (std::uint32_t glyph = 0; glyph <= 11; ++glyph) poke_word(kGlyphs + 8 * glyph + 4, 0x00090C0A);  // 10 wide
  EXPECT_EQ(call("font_set_mapping", {kFont, 1}), 0u);
  EXPECT_EQ(testing::peek_word(kFont + 0x44), 1u);
  EXPECT_EQ(call("font_text_width", {kFont}, "5:5"), 42u);
  EXPECT_EQ(call("text_width", {kFont, kTextScratch}), 42u);
  EXPECT_EQ(call("font_text_extent", {kFont}, "5"), 12u);
  call("font_set_rgb", {kFont, 7, 8, 9});
  EXPECT_EQ(testing::peek_word(kFont + 0x18), 8u);
  call("mess_set_rgb", {1, 2, 0x103, 0});
  EXPECT_EQ(testing::peek_word(kMessFont + 0x1C), 3u);
  call("mess_set_scale", {128});
  EXPECT_EQ(testing::peek_word(kMessFont + 0x30), 2048u);
}

TEST(ServiceTables, TheTablesHoldTheirRows) {
  ASSERT_NE(find_virtual_service("effect_finished"), nullptr);
  EXPECT_EQ(find_virtual_service("effect_finished")->slot, 7u);
  // A row's column is set through slot 9 of its own vtable, never through the
  // address row of the same name.
  ASSERT_NE(find_virtual_service("item_set_column"), nullptr);
  EXPECT_EQ(find_virtual_service("item_set_column")->slot, 9u);
  const LiveCall* assert_row = find_live_call("assert");
  ASSERT_NE(assert_row, nullptr);
  EXPECT_EQ(assert_row->address, 0x4011E0u);
  EXPECT_EQ(assert_row->stack_words, 2);
  EXPECT_EQ(assert_row->prepend_count, 1);
  const LiveCall* engine = find_live_call("engine_004f6560");
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->address, 0x4F6560u);
  EXPECT_EQ(engine->stack_words, 5);
  // A count above the rows written leaves empty rows at the end of the table.
  for (const LiveCall& row : kLiveCalls) ASSERT_NE(row.name, nullptr) << "a live-call row without a name";
  for (const VirtualService& row : kVirtualServices) ASSERT_NE(row.name, nullptr) << "a virtual service without a name";
  std::size_t engine_rows = 0, variadic_rows = 0;
  for (const LiveCall& row : kLiveCalls) {
    engine_rows += std::string(row.name).starts_with("engine_") ? 1 : 0;
    variadic_rows += row.variadic ? 1 : 0;
  }
  EXPECT_EQ(engine_rows, 398u);
  EXPECT_EQ(variadic_rows, 1u);
  EXPECT_EQ(find_service("text_width")->address, 0x44A4D0u);
  EXPECT_EQ(find_service("zoom_start")->address, 0x4BA780u);
  EXPECT_EQ(find_service("assert"), nullptr);
}


// The frame clock of the clock_wait tests: each tick advances it by one.
std::uint32_t g_clock_ticks = 0;
std::uint32_t g_clock_deliveries = 0;
std::uint32_t next_tick() {
  ++g_clock_deliveries;
  return ++g_clock_ticks;
}

TEST_F(StandaloneHostTest, ClockWaitTicksUntilTwoTicksAfterTheFrameStampAndAnswersTheTick) {
  constexpr std::uint32_t kTickWord = 0x56E31C, kStamp = 0x568624;
  testing::commit_guest(0x568000, 0x7000);
  HostLinks links = host_links();
  links.frame_tick = next_tick;
  connect_host_links(links);
  struct Case {
    std::uint32_t tick, stamp;
    std::uint32_t deliveries, answer;
  };
  for (const Case& c : {Case{100, 100, 2, 102}, Case{101, 100, 1, 102}, Case{102, 100, 0, 102},
                        Case{0xFFFFFFFD, 0xFFFFFFFE, 0, 0xFFFFFFFD}, Case{5, 0xFFFFFFFF, 0, 5}}) {
    g_clock_ticks = c.tick;
    g_clock_deliveries = 0;
    poke_word(kTickWord, c.tick);
    poke_word(kStamp, c.stamp);
    EXPECT_EQ(call("clock_wait", {}), c.answer) << c.tick;
    EXPECT_EQ(g_clock_deliveries, c.deliveries) << c.tick;
    EXPECT_EQ(testing::peek_word(kTickWord), c.answer) << c.tick;
  }
  links.frame_tick = nullptr;
  connect_host_links(links);
}

TEST_F(StandaloneHostTest, ClockWaitOnAClockThatNeverAdvancesIsARetailFailure) {
  testing::commit_guest(0x568000, 0x7000);
  HostLinks links = host_links();
  links.frame_tick = [] { return 7u; };
  connect_host_links(links);
  poke_word(0x56E31C, 7);
  poke_word(0x568624, 7);
  EXPECT_NE(fault_of<runtime::RetailFailure>([] { call("clock_wait", {}); }).find("clock_wait"), std::string::npos);
  links.frame_tick = nullptr;
  connect_host_links(links);
}

}  // namespace
}  // namespace plankrun::kitdll
