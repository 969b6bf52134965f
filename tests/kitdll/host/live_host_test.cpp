// The live host and its attach. A live host's retail functions sit at their
// own addresses; here each one is a jump, placed at that address in a code
// page, to a small function of the test that records the words it gets.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kitdll/attach/library_state.h"
#include "kitdll/attach/scratch_area.h"
#include "kitdll/host/service_tables.h"
#include "kitdll/natives/native_tables.h"
#include "kitdll/natives/thread_state.h"
#include "kitdll/natives/x87_control.h"
#include "platform/code_memory.h"
#include "platform/memory.h"
#include "runtime/bridge/faults.h"
#include "tests/kitdll/attached_library.h"
#include "tests/kitdll/seam_fixture.h"

namespace plankrun::kitdll {
namespace {

using testing::fault_of;
using Words = std::vector<std::uint32_t>;

// The words the last test function received. It is a global because those functions are entered
// through a bare jump and have no other way to hand anything to the test.
Words g_received;

// The test functions return different values, so the answer alone tells which of them was reached.
std::uint32_t two_words(std::uint32_t a, std::uint32_t b) {
  g_received = {a, b};
  return 0x2222;
}

std::uint32_t three_words(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  g_received = {a, b, c};
  return 0x3333;
}

// Receives a method call as the live host makes it: the object first, then a zero word, then the
// arguments.
std::uint32_t method_of_two(std::uint32_t object, std::uint32_t zero, std::uint32_t a, std::uint32_t b) {
  g_received = {object, zero, a, b};
  return 0x4444;
}

// Answers the x87 control word in force while it runs, which is how a test sees the setting that
// retail code gets.
std::uint32_t control_word() {
  g_received = {};
  return read_x87_control();
}

// Places "movabs rax, target; jmp rax" at the retail address, in a code page
// reserved at its own host address.
void place_jump(std::uint32_t address, const void* target) {
  const std::size_t page = platform::page_size();
  // Rounds down to the start of the page: with pages of 0x1000 bytes, 0x4CF850 lies in the page at
  // 0x4CF000.
  const std::uintptr_t first = address / page * page;
  auto* at = reinterpret_cast<std::byte*>(first);
  // The page may be held already, by an earlier test or by another jump: 0x4011E0 and 0x401800
  // share the page at 0x401000. The reservation then does not return this address, and the jump is
  // written into the existing page.
  if (platform::reserve(page, at) == at) {
    if (!platform::commit_executable(at, page)) throw std::runtime_error("cannot make a code page");
  }
  std::uint8_t jump[12] = {0x48, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xE0};
  const auto target_address = reinterpret_cast<std::uintptr_t>(target);
  // The eight bytes of the target go between the two opcode bytes in front and the FF E0 at the
  // end.
  std::memcpy(jump + 2, &target_address, 8);
  std::memcpy(reinterpret_cast<void*>(std::uintptr_t{address}), jump, sizeof jump);
}

constexpr std::uint32_t kFormat = 0x4CF100;  // a format text in the printf_log page

// The lines the library logs through the host record, in order. SetUp clears them; a test that
// attaches twice may clear them in between.
std::vector<std::string> g_lines;
void keep(const char* line) { g_lines.emplace_back(line); }

// Two records that differ in the check field alone. They are static, so a pointer to one stays
// valid after the attach returns.
PnKitHost& live_record(std::uint32_t check = 0) {
  static PnKitHost plain{kit_abi::kHostVersion, kit_abi::kCanonicalBuild, &keep, 0, 0};
  static PnKitHost checked{kit_abi::kHostVersion, kit_abi::kCanonicalBuild, &keep, 1, 0};
  return check != 0 ? checked : plain;
}

// In a live host a guest address is used as the host address itself, so the scratch area has to
// lie at exactly this number.
void* scratch_host_range() { return reinterpret_cast<void*>(std::uintptr_t{kScratchAreaBase}); }

// Builds a small live process for each test: jumps at the retail addresses, a format text, and the
// reserved scratch range. A test must attach before it calls g_live_host.
class LiveHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    place_jump(0x4011E0, reinterpret_cast<const void*>(&two_words));       // assert
    place_jump(0x4CF850, reinterpret_cast<const void*>(&three_words));     // printf_log
    place_jump(0x4CDE70, reinterpret_cast<const void*>(&control_word));    // video_playing
    place_jump(0x401800, reinterpret_cast<const void*>(&method_of_two));   // a method reached by "vcall_"
    place_jump(0x4AF660, reinterpret_cast<const void*>(&two_words));       // a native of two words, no live row
    // This writes straight to the address, so it has to follow the jump at 0x4CF850, which makes
    // the page around it usable.
    std::strcpy(reinterpret_cast<char*>(std::uintptr_t{kFormat}), "%d and %s, 100%%");
    // The range must be reserved before the attach, which commits it. A reservation at another
    // address would be of no use, so the test stops there.
    ASSERT_EQ(platform::reserve(kScratchAreaSize, scratch_host_range()), scratch_host_range());
    g_lines.clear();
    g_received.clear();
  }
  // Without the release the next test's SetUp could not reserve the same addresses again.
  void TearDown() override { platform::release(scratch_host_range(), kScratchAreaSize); }

  // The count handed out; kDeclined when the attach returned null (its count must then be 0).
  static constexpr std::uint32_t kDeclined = 0xFFFFFFFF;
  static std::uint32_t attach_live(PnKitHost& record) {
    // Starts at a value that is neither 0 nor the expected count, so a 0 after a declined attach
    // must have been written by it.
    std::uint32_t count = 0xFFFF;
    if (pn_kit_attach(&record, &count) != nullptr) return count;
    EXPECT_EQ(count, 0u);
    return kDeclined;
  }
  // Makes the live call and gives the text of the ServiceFault it raises.
  static std::string fault(const std::string& name, const Words& words) {
    return fault_of<runtime::ServiceFault>([&] { g_live_host.call(name, words, ""); });
  }
};

TEST_F(LiveHostTest, TheLiveAttachUsesHostAddressesAndTheLiveHost) {
  EXPECT_EQ(attach_live(live_record()), kEntryCount);
  char counts[96];
  // The hook count is taken from the table, but 455 is written out here and has to change with the
  // live call table.
  std::snprintf(counts, sizeof counts, "kits: %zu Kit hooks, 455 live calls", kEntryCount);
  EXPECT_EQ(g_lines, (std::vector<std::string>{"kits: scratch window committed in the guest arena", counts}));
  // A null base together with direct access means that guest addresses are used unchanged as host
  // addresses.
  EXPECT_EQ(g_memory.base, nullptr);
  EXPECT_TRUE(g_memory.direct);
  EXPECT_EQ(g_services.host, &g_live_host);

  g_lines.clear();
  // The library can be attached again with another record. Checking turns direct access off and
  // adds a note to the last line.
  EXPECT_EQ(attach_live(live_record(1)), kEntryCount);
  EXPECT_EQ(g_lines.back(), std::string(counts) + "; every live access checked");
  EXPECT_FALSE(g_memory.direct);
}

TEST_F(LiveHostTest, TheLiveAttachNamesAWrongBuildAndAMissingScratchRange) {
  // The build name differs in the case of one letter, so the comparison is exact.
  static PnKitHost other_case{kit_abi::kHostVersion, "canonicaL", &keep, 0, 0};
  EXPECT_EQ(attach_live(other_case), kDeclined);
  EXPECT_EQ(g_lines, (std::vector<std::string>{
                         "kits: the Kits use the canonical build's addresses; none for build canonicaL"}));
  // Another host version is declined without a line, so the log still has the one from the wrong
  // build.
  static PnKitHost old{1, kit_abi::kCanonicalBuild, &keep, 0, 0};
  EXPECT_EQ(attach_live(old), kDeclined);
  EXPECT_EQ(g_lines.size(), 1u);

  // Takes away what SetUp reserved, so the commit inside the attach has nothing to work on.
  platform::release(scratch_host_range(), kScratchAreaSize);
  g_lines.clear();
  EXPECT_EQ(attach_live(live_record()), kDeclined);
  EXPECT_EQ(g_lines, (std::vector<std::string>{"kits: cannot commit the scratch window in the arena (12)"}));
  // Reserves the range again, because TearDown releases it.
  ASSERT_EQ(platform::reserve(kScratchAreaSize, scratch_host_range()), scratch_host_range());
}

TEST_F(LiveHostTest, AVcallNameCallsItsAddressAsAMethod) {
  ASSERT_NE(attach_live(live_record()), kDeclined);
  // The digits after "vcall_" are the address, and the first word is the object. The host puts the
  // zero between the object and 7, 8.
  EXPECT_EQ(g_live_host.call("vcall_00401800", {0x5000, 7, 8}, ""), 0x4444u);
  EXPECT_EQ(g_received, (Words{0x5000, 0, 7, 8}));
  EXPECT_EQ(fault("vcall_", {1}), "service 'vcall_' has no live call (re/config/native_hooks.yml services.live_calls)");
  // A method call needs at least its object, so an empty list is refused even though the address
  // is good.
  EXPECT_EQ(fault("vcall_00401800", {}),
            "service 'vcall_00401800' has no live call (re/config/native_hooks.yml services.live_calls)");
  // 18 words are the object and 17 arguments. 258 words leave 257 arguments, which would shrink to
  // 1 in an eight-bit count and pass the limit, so the full count must be compared.
  for (const std::size_t words : {18, 258}) {
    EXPECT_EQ(fault("vcall_00401800", Words(words, 1)),
              "service 'vcall_00401800' has more stack arguments than the live host passes");
  }
}

TEST_F(LiveHostTest, AnEngineNameWithoutARowCallsItsNativesRetailFunctionInTheNativesForm) {
  ASSERT_NE(attach_live(live_record()), kDeclined);
  // This and the next line secure the premise: the address is known as a native but has no live
  // row, so the call can succeed only through the native's form.
  ASSERT_NE(find_native(0x4AF660), nullptr);
  ASSERT_EQ(find_live_call("engine_004af660"), nullptr);
  EXPECT_EQ(g_live_host.call("engine_004af660", {5, 6}, ""), 0x2222u);
  EXPECT_EQ(g_received, (Words{5, 6}));
  // The native's own word count is enforced, so a call with one word too few stops before the
  // jump.
  EXPECT_EQ(fault("engine_004af660", {5}),
            "service 'engine_004af660' reported with 1 arguments, the retail function takes 2");
  // An address with neither a row nor a native stays refused.
  ASSERT_EQ(find_native(0x4AF664), nullptr);
  EXPECT_EQ(fault("engine_004af664", {}),
            "service 'engine_004af664' has no live call (re/config/native_hooks.yml services.live_calls)");
  // The address is read as the kits write it, eight digits, as the standalone host reads it.
  for (const char* name : {"engine_4af660", "engine_0004af660", "engine_+04af660"}) {
    // Read as plain hexadecimal numbers, all three texts give 0x4AF660. They have seven digits,
    // nine digits, and eight characters with a sign, so both the length and the characters must be
    // checked.
    EXPECT_EQ(fault(name, {5, 6}),
              "service '" + std::string(name) + "' has no live call (re/config/native_hooks.yml services.live_calls)");
  }
}

TEST_F(LiveHostTest, APrependedWordGoesFirstAndTheCountIsChecked) {
  ASSERT_NE(attach_live(live_record()), kDeclined);
  // The caller gives one word and the retail function takes two; the host adds the leading 0. The
  // count is compared without that word, so the message below says 1 and not 2.
  EXPECT_EQ(g_live_host.call("assert", {0x1234}, ""), 0x2222u);
  EXPECT_EQ(g_received, (Words{0, 0x1234}));
  EXPECT_EQ(fault("assert", {1, 2}), "service 'assert' reported with 2 arguments, the retail function takes 1");
  EXPECT_EQ(fault("sprintf", {1, 2}),
            "service 'sprintf' has no live call (re/config/native_hooks.yml services.live_calls)");
}

TEST_F(LiveHostTest, AVariadicCallNeedsAWordForEachConversion) {
  ASSERT_NE(attach_live(live_record()), kDeclined);
  // "%d" and "%s" count and "%%" does not, since it takes no argument.
  EXPECT_EQ(count_format_conversions(kFormat), 2u);
  // Two conversions with no words behind them would make the retail function read arguments that
  // were not passed. The call is skipped and answers 0, without a fault.
  EXPECT_EQ(g_live_host.call("printf_log", {kFormat}, ""), 0u);
  EXPECT_TRUE(g_received.empty());
  EXPECT_EQ(g_live_host.call("printf_log", {kFormat, 5, 6}, ""), 0x3333u);
  EXPECT_EQ(g_received, (Words{kFormat, 5, 6}));
  // The format itself is the one word that must be there, and without it there is nothing to count
  // conversions in.
  EXPECT_EQ(fault("printf_log", {}), "service 'printf_log' reported with 0 arguments, the retail function takes at least 1");
}

TEST_F(LiveHostTest, RetailCodeRunsUnderTheCallersControlWord) {
  ASSERT_NE(attach_live(live_record()), kDeclined);
  // Kept to show at the end that the host restores the control word the library itself runs under.
  const std::uint16_t own = read_x87_control();
  // Sets the word that counts as the caller's, different from the library's own; the function
  // called below reports it back.
  caller_x87() = 0x007F;
  EXPECT_EQ(g_live_host.call("video_playing", {}, ""), 0x007Fu);
  // The caller's word outlasts the call, so it is put back before the last check and does not leak
  // into later tests.
  caller_x87() = kInitialCallerControlWord;
  EXPECT_EQ(read_x87_control(), own);
}

}  // namespace
}  // namespace plankrun::kitdll
