/*
 * Checks how calls out of the runtime are delivered and how their results come back. With a host
 * set, a call goes to it by name and its result waits in a record of the calling thread until
 * value asks for that same name; a miss throws. Without a host, calls are logged and values come
 * from scripted queues or the given default. Calls by address build the name themselves, or bypass
 * the host when its direct calls hold a fitting entry. A call must therefore precede its value,
 * with no other call on that thread in between.
 */
#include "runtime/bridge/retail_services.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "runtime/bridge/call_words.h"
#include "runtime/bridge/direct_calls.h"
#include "runtime/bridge/faults.h"
#include "tests/support/fault_text.h"
#include "tests/support/recording_host.h"
#include "tests/support/run_program.h"

namespace plankrun::testing {
namespace {

using runtime::RetailServices;
using runtime::ServiceFault;

// The audit test at the end expects this same sentence from a separate program, so the name in it
// has to match the one that program asks for.
const char* const kNoCallBefore = "live service value 'engine_004e4190' has no call before it (a replay-only scripted value)";

// Setting the host is what makes the services live; the replay tests leave it unset. The host is
// declared first so that it outlives the services that point to it.
struct LiveServices : ::testing::Test {
  LiveServices() { services.host = &host; }
  RecordingHost host;
  RetailServices services;
};

TEST_F(LiveServices, ValueTakesThePendingResultOnce) {
  host.answers["engine_004e4190"] = 0xCAFEF00D;
  services.note("engine_004e4190", {7, 8}, "why");
  EXPECT_EQ(host.seen, (std::vector<SeenCall>{{"engine_004e4190", {7, 8}, "why"}}));
  EXPECT_TRUE(services.calls.empty()) << "live calls are not logged";

  // The 0 is the default for replay. A live miss throws instead of returning it, as the second
  // call shows.
  EXPECT_EQ(services.value("engine_004e4190", 0), 0xCAFEF00Du);
  EXPECT_EQ(fault_text<ServiceFault>([&] { services.value("engine_004e4190", 0); }), kNoCallBefore)
      << "the first value used the result up";
}

// Unlike other results, this one is not used up by reading it; it lasts until another call takes
// over the record.
TEST_F(LiveServices, Win32ResultsStayReadable) {
  host.answers["win32_GetTickCount"] = 1234;
  services.note("win32_GetTickCount", {}, "");
  EXPECT_EQ(services.value("win32_GetTickCount", 0), 1234u);
  EXPECT_EQ(services.value("win32_GetTickCount", 0), 1234u);
  services.note("alloc", {16}, "");
  EXPECT_THROW(services.value("win32_GetTickCount", 0), ServiceFault) << "the next call replaces it";
}

// One wrong name is a digit short and the other a digit long, so a comparison by prefix in either
// direction would be caught.
TEST_F(LiveServices, PairingIsByExactName) {
  host.answers["engine_004e4190"] = 5;
  services.note("engine_004e4190", {}, "");
  EXPECT_THROW(services.value("engine_004e419", 0), ServiceFault);
  EXPECT_THROW(services.value("engine_004e41900", 0), ServiceFault);
  EXPECT_EQ(services.value("engine_004e4190", 0), 5u) << "a miss does not use the result up";
}

TEST_F(LiveServices, NestedCallsDoNotDisturbTheOuterResult) {
  host.answers = {{"outer", 111}, {"inner", 222}};
  host.during = [&](const SeenCall& call) {
    // The inner calls run this hook too. Without the early return they would call themselves
    // without end.
    if (call.name != "outer") return;
    services.note("inner", {1}, "");
    EXPECT_EQ(services.value("inner", 0), 222u);
    // The outer result has to be stored after the host returns. Stored earlier, it would be lost
    // to this inner record.
    services.note("inner", {2}, "");  // left pending inside the native
  };
  services.note("outer", {}, "");
  EXPECT_EQ(services.value("outer", 0), 111u);
  EXPECT_EQ(host.seen.size(), 3u);
}

// The record is replaced when a host call succeeds, not when it starts, so the failed call leaves
// the earlier 9 in place.
TEST_F(LiveServices, HostExceptionLeavesThePendingRecord) {
  host.answers["first"] = 9;
  services.note("first", {}, "");
  host.during = [](const SeenCall& call) {
    if (call.name == "broken") throw ServiceFault("broken call");
  };
  EXPECT_THROW(services.note("broken", {}, ""), ServiceFault);
  EXPECT_EQ(services.value("first", 0), 9u);
}

// A call by retail address reaches the host under its service name with its
// words, and leaves the pending record as `note` then `value` would.
TEST_F(LiveServices, CallsByAddressGoOutUnderTheirServiceNames) {
  struct Case {
    bool virtual_call;
    bool take_value;
    const char* name;
  };
  // The virtual flag picks the prefix, and the address follows as eight lower-case hex digits:
  // 0x4E4190 becomes 004e4190.
  const Case cases[] = {
      {false, true, "engine_004e4190"},
      {true, true, "vcall_004e4190"},
      {false, false, "engine_004e4190"},
      {true, false, "vcall_004e4190"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.take_value ? " with its value" : " without"));
    // All cases share one host, so calls seen in the case before would spoil the comparison.
    host.seen.clear();
    host.answers[c.name] = 0x5EED;
    if (c.take_value) {
      EXPECT_EQ(services.call_address(0x4E4190, {7, 8}, "why", c.virtual_call, 3), 0x5EEDu);
    } else {
      services.note_address(0x4E4190, {7, 8}, "why", c.virtual_call);
    }
    EXPECT_EQ(host.seen, (std::vector<SeenCall>{{c.name, {7, 8}, "why"}}));
    EXPECT_TRUE(services.calls.empty()) << "live calls are not logged";
    if (c.take_value) {
      EXPECT_THROW(services.value(c.name, 0), ServiceFault) << "the call took its value";
    } else {
      EXPECT_EQ(services.value(c.name, 0), 0x5EEDu) << "the value waits under the name";
    }
  }
}

// A host's direct calls: two entries, a plain call of two words and a method
// of two, whose caller answers the entry plus the words' sum.
class TwoDirectCalls : public runtime::DirectCalls {
 public:
  // Reads two words without a count, so it relies on the entry's word count of 2 being matched
  // before the call. Entry 0x1000 with words 3 and 4 answers 0x1007.
  static std::uint32_t answer(runtime::DirectCallEntry entry, const std::uint32_t* words) {
    return static_cast<std::uint32_t>(entry) + words[0] + words[1];
  }
  TwoDirectCalls() {
    for (const runtime::DirectCall& call : {runtime::DirectCall{0x401000, 2, &answer, 0x1000, false},
                                            runtime::DirectCall{0x401020, 2, &answer, 0x2000, true}}) {
      // A taken slot sends the entry on to the next, wrapping from 7 to 0. Address 0 marks a free
      // slot, so it cannot be an entry's address. Two entries in eight slots leave the search a
      // free one to stop at.
      std::uint32_t slot = slot_at(call.address, 32 - kSizeLog2);
      while (slots_[slot].address != 0) slot = (slot + 1) % kSize;
      slots_[slot] = call;
    }
    assign(slots_, kSizeLog2);
    set_gate(&gate);
  }
  // 0 lets direct calls through and 1 closes them. The table is given the gate's address, so a
  // change takes effect without laying the table again.
  std::atomic<std::uint8_t> gate{0};

 private:
  static constexpr std::uint32_t kSizeLog2 = 3;
  static constexpr std::uint32_t kSize = 1u << kSizeLog2;
  runtime::DirectCall slots_[kSize] = {};
};

// A call the host's direct calls hold is made there, without the host; any
// other (a count that does not fit, a virtual call of a plain entry, a closed
// gate) goes to the host under its name; either way the value is taken.
TEST_F(LiveServices, ACallInTheHostsDirectCallsIsMadeThereAndEveryOtherGoesToTheHost) {
  TwoDirectCalls direct;
  host.direct_calls = direct;
  struct Case {
    std::uint32_t address;
    std::vector<std::uint32_t> words;
    bool virtual_call;
    bool gate_closed;
    std::uint32_t answer;     // the direct call's answer; 0: the host's
    const char* host_name;    // the name the host sees, when it sees the call
  };
  // The method at 0x401020 serves plain and virtual calls alike, but the plain entry at 0x401000
  // refuses a virtual one. Three words or one do not match its count of 2, 0x401040 is in no slot,
  // and the last row repeats the first with the gate closed.
  const Case cases[] = {
      {0x401000, {3, 4}, false, false, 0x1007, nullptr},
      {0x401020, {3, 4}, true, false, 0x2007, nullptr},  // a method fits a virtual call
      {0x401020, {3, 4}, false, false, 0x2007, nullptr},
      {0x401000, {3, 4}, true, false, 0, "vcall_00401000"},
      {0x401000, {3, 4, 5}, false, false, 0, "engine_00401000"},
      {0x401000, {3}, false, false, 0, "engine_00401000"},
      {0x401040, {3, 4}, false, false, 0, "engine_00401040"},
      {0x401000, {3, 4}, false, true, 0, "engine_00401000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.address << " words " << c.words.size()
                                      << (c.virtual_call ? " virtual" : "") << (c.gate_closed ? " gate closed" : ""));
    host.seen.clear();
    direct.gate = c.gate_closed ? 1 : 0;
    if (c.host_name != nullptr) host.answers[c.host_name] = 0x5EED;
    const std::uint32_t result = services.call_address(c.address, c.words, "why", c.virtual_call, 0);
    if (c.host_name == nullptr) {
      EXPECT_EQ(result, c.answer);
      EXPECT_TRUE(host.seen.empty()) << "made without the host";
    } else {
      EXPECT_EQ(result, 0x5EEDu);
      EXPECT_EQ(host.seen, (std::vector<SeenCall>{{c.host_name, c.words, "why"}}));
      EXPECT_THROW(services.value(c.host_name, 0), ServiceFault) << "the call took its value";
    }
  }
  // The table and its gate are locals of this test and end before the fixture's host does, so the
  // host must let go of them here.
  host.direct_calls = {};
}

TEST_F(LiveServices, ACallByAddressThatThrowsLeavesThePendingRecord) {
  host.answers["first"] = 9;
  services.note("first", {}, "");
  host.during = [](const SeenCall& call) {
    if (call.name == "engine_00000010") throw ServiceFault("broken call");
  };
  // The host's exception reaches the caller; the fallback 0 does not replace it.
  EXPECT_THROW(services.call_address(0x10, {}, "", false, 0), ServiceFault);
  EXPECT_EQ(services.value("first", 0), 9u);
}

// In replay a virtual call is logged under engine_ as well, where a live one would be named
// vcall_. The single scripted value serves the first call, the second gets its fallback 5, and
// note_address logs without taking a value.
TEST(ReplayServices, CallsByAddressAreLoggedUnderTheirTargetsEngineNames) {
  RetailServices services;
  services.scripted["engine_004e4190"] = {11};
  EXPECT_EQ(services.call_address(0x4E4190, {1, 2}, "t", true, 5), 11u);
  EXPECT_EQ(services.call_address(0x4E4190, {3}, "", false, 5), 5u) << "no value left: the fallback";
  services.note_address(0x4E4190, {}, "u", true);
  ASSERT_EQ(services.calls.size(), 3u);
  EXPECT_EQ(services.calls[0].name, "engine_004e4190");
  EXPECT_EQ(services.calls[0].args, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(services.calls[0].text, "t");
  EXPECT_EQ(services.calls[1].args, (std::vector<std::uint32_t>{3}));
  EXPECT_EQ(services.calls[2].name, "engine_004e4190");
  EXPECT_EQ(services.calls[2].text, "u");
}

// The words count up from 100, so a lost, repeated or shifted one shows. With the object in front,
// 23 words become 24 and 24 become 25; with none, the object stands alone.
TEST(CallWords, TheObjectGoesFirstInPlaceOrBeyondTheInlineWords) {
  for (const std::size_t count : {std::size_t{0}, std::size_t{3}, std::size_t{23}, std::size_t{24}, std::size_t{40}}) {
    SCOPED_TRACE(count);
    std::vector<std::uint32_t> words(count);
    for (std::size_t i = 0; i < count; ++i) words[i] = static_cast<std::uint32_t>(100 + i);
    const runtime::ObjectFirstWords all(0xAB, words);
    std::vector<std::uint32_t> expected{0xAB};
    expected.insert(expected.end(), words.begin(), words.end());
    EXPECT_EQ(all.words().vector(), expected);
  }
}

// A query makes the call and takes its value in one step, with no words or text. A failed assert
// goes out as an ordinary call with the address as its one word.
TEST_F(LiveServices, QueryAndAssert) {
  host.answers["rnd"] = 42;
  EXPECT_EQ(services.query("rnd", 0), 42u);
  services.assert_failed(0x52DE90);
  EXPECT_EQ(host.seen, (std::vector<SeenCall>{{"rnd", {}, ""}, {"assert", {0x52DE90}, ""}}));
}

TEST_F(LiveServices, PendingResultBelongsToTheCallingThread) {
  host.answers = {{"main", 1}, {"other", 2}};
  services.note("main", {}, "");
  std::string other_thread_saw;
  // The thread is joined at once, so the host and the string are not used from two threads at the
  // same time, and the second call is surely made before this thread reads its own result.
  std::thread([&] {
    other_thread_saw = fault_text<ServiceFault>([&] { services.value("main", 0); });
    services.note("other", {}, "");
  }).join();
  EXPECT_EQ(other_thread_saw, "live service value 'main' has no call before it (a replay-only scripted value)");
  EXPECT_EQ(services.value("main", 0), 1u) << "the other thread's call did not replace this thread's record";
}

TEST(ReplayServices, LogsCallsAndHandsOutScriptedValues) {
  RetailServices services;
  services.scripted["engine_004f6ca0"] = {-1, 7};
  services.note("engine_004f6ca0", {1, 2}, "text");
  services.assert_failed(0x1234);
  ASSERT_EQ(services.calls.size(), 2u);
  EXPECT_EQ(services.calls[0].name, "engine_004f6ca0");
  EXPECT_EQ(services.calls[0].args, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(services.calls[0].text, "text");
  EXPECT_EQ(services.calls[1].name, "assert");
  EXPECT_EQ(services.calls[1].args, (std::vector<std::uint32_t>{0x1234}));

  // Scripted values and defaults are signed but come back as 32-bit words, so -1 reads as
  // 0xFFFFFFFF and -2 as 0xFFFFFFFE.
  EXPECT_EQ(services.value("engine_004f6ca0", 3), 0xFFFFFFFFu);
  EXPECT_EQ(services.value("engine_004f6ca0", 3), 7u);
  EXPECT_EQ(services.value("engine_004f6ca0", 3), 3u) << "an empty queue gives the default";
  EXPECT_EQ(services.value("never_scripted", -2), 0xFFFFFFFEu);
  // A query is logged like any call, which makes the third entry below; the value calls before it
  // add none.
  EXPECT_EQ(services.query("rnd", 5), 5u);
  EXPECT_EQ(services.calls.size(), 3u);
}

// With PN_SERVICE_AUDIT set, an unmatched value prints the audit line and
// gives the default (checked in a separate process: the variable is read once).
TEST(AuditedServices, UnmatchedValuePrintsAndGivesTheDefault) {
  ProgramOptions options;
  options.env["PN_SERVICE_AUDIT"] = "";
  const ProgramResult audited = run_program(SERVICE_AUDIT_PROGRAM, {}, options);
  EXPECT_EQ(audited.exit_code, 0);
  EXPECT_EQ(audited.err, "audit: live service value 'engine_004e4190' has no call before it\n");
  EXPECT_EQ(audited.out, "value 77\n");

  // Without the variable the same program must stop at the unmatched value with exit code 1, so
  // auditing does not become the default unnoticed.
  options.env["PN_SERVICE_AUDIT"] = std::nullopt;
  const ProgramResult strict = run_program(SERVICE_AUDIT_PROGRAM, {}, options);
  EXPECT_EQ(strict.exit_code, 1);
  EXPECT_EQ(strict.err, std::string("fault ") + kNoCallBefore + "\n");
}

}  // namespace
}  // namespace plankrun::testing
