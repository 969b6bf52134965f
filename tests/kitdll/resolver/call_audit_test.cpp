// The call audit: which word counts fit a natives row, what a report names,
// and that a call answered by script is audited all the same.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kitdll/natives/thread_state.h"
#include "kitdll/resolver/call_audit.h"
#include "runtime/bridge/call_audit.h"
#include "runtime/bridge/retail_services.h"
#include "tests/support/expect_call_audit_mismatch.h"

namespace plankrun::kitdll {
namespace {

TEST(CallAuditShapes, WordCountsThatFitEachConvention) {
  struct Case {
    CalleeShape shape;
    std::size_t count;
    bool virtual_call;
    bool fits;
  };
  const Case cases[] = {
      {{0, 2, false}, 2, false, true},  {{0, 2, false}, 3, false, false},  // surplus words: the callee takes fewer
      {{0, 2, false}, 1, false, false}, {{0, 1, true}, 4, false, true},    // a variadic callee takes more
      {{0, 1, true}, 0, false, false},  {{0, 0, false}, 1, true, true},    // through a vtable: the object alone
      {{0, 1, false}, 2, true, false},  {{1, 2, false}, 2, false, true},
      {{1, 2, false}, 3, false, true},  {{1, 2, false}, 4, false, false},  // one this it ignores, not two
      {{1, 2, false}, 2, true, false},  {{1, 2, false}, 3, true, true},
      {{2, 0, false}, 1, false, true},  {{2, 0, false}, 0, false, false},  // a method needs its object word
      {{2, 3, false}, 3, false, false}, {{2, 3, false}, 4, true, true},
      // A no-operation takes surplus words, never fewer, and a method still its object word.
      {{0, 0, false, true}, 3, false, true},  {{0, 1, false, true}, 0, false, false},
      {{0, 0, false, true}, 3, true, true},   {{0, 1, false, true}, 2, true, false},
      {{2, 0, false, true}, 2, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(words_fit(c.shape, c.count, c.virtual_call), c.fits)
        << shape_text(c.shape) << ", " << c.count << " words" << (c.virtual_call ? ", virtual" : "");
  }
  EXPECT_EQ(shape_text({2, 1, false}), "convention 2 with the object word and 1 stack word");
  EXPECT_EQ(shape_text({0, 1, true}), "convention 0 with 1 stack word, variadic");
}

// Collects the reports for the test's duration, with the checker installed
// whether or not the environment turned the audit on.
class CallAuditTest : public ::testing::Test {
 protected:
  CallAuditTest() : previous_(set_call_audit_reporter(&collect)) {
    lines().clear();
    runtime::install_call_checker(&check_call);
  }
  ~CallAuditTest() override {
    set_call_audit_reporter(previous_);
    runtime::install_call_checker(previous_checker_);
    running_native() = nullptr;
  }

  static std::vector<std::string>& lines() {
    static std::vector<std::string> collected;
    return collected;
  }
  static void collect(const std::string& line) { lines().push_back(line); }

  void check(const char* name, std::vector<std::uint32_t> words, bool virtual_call = false, bool replay = false) {
    check_call(runtime::AuditedCall{name, words.data(), words.size(), virtual_call, replay});
  }

 private:
  runtime::CallChecker previous_checker_ = runtime::detail::g_call_checker;
  AuditReporter previous_;
};

TEST_F(CallAuditTest, AReportNamesTheCallerTheCalleeAndBothShapes) {
  running_native() = "Caller_Native";
  check("engine_004f53b0", {16, 1});  // Math_SqrtTruncated takes one word
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0],
            "call audit: Caller_Native calls 0x004f53b0 Math_SqrtTruncated with 2 words; its natives row takes "
            "convention 0 with 1 stack word");
  running_native() = nullptr;
  check("engine_0043f8e0", {});  // EditorInModel_Construct is a method
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[1],
            "call audit: (no native running) calls 0x0043f8e0 EditorInModel_Construct with 0 words; its natives row "
            "takes convention 2 with the object word and 0 stack words");
}

TEST_F(CallAuditTest, CallsThatFitTheirRowsAreNotReported) {
  check("engine_004f53b0", {16});
  check("vcall_0043f8e0", {0x1000});
  check("engine_0043f8e0", {0x1000}, true);  // replay's name of a virtual call, marked virtual
  check("assert", {0x5000});                 // the service puts a 0 before the text address
  check("crt_rename", {1, 2, 3});            // a host service, not a call by address
  check("engine_004c9300", {1, 2});          // Pause: a no-operation, whatever its words
  check("engine_004586f0", {0, 16});         // Init_Restart: its callers push words it does not read
  EXPECT_TRUE(lines().empty()) << lines().front();
}

TEST_F(CallAuditTest, AnAddressWithNeitherARowNorASeamIsReported) {
  check("engine_00401001", {});
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0],
            "call audit: (no native running) calls 0x00401001 with 0 words; the address has neither a natives row "
            "nor a seam");
}

TEST_F(CallAuditTest, ANamedServiceIsCheckedAgainstTheRowOfTheAddressItStandsFor) {
  check("rand", {1, 2});  // rand takes one word
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_NE(lines()[0].find("calls service 'rand' 0x0040b500"), std::string::npos) << lines()[0];
  EXPECT_NE(lines()[0].find("with 2 words; its natives row takes convention 0 with 1 stack word"), std::string::npos)
      << lines()[0];
}

TEST_F(CallAuditTest, AReplayOnlyFormIsAcceptedFromItsCallerInReplayAlone) {
  struct Case {
    const char* caller;
    const char* name;
    std::vector<std::uint32_t> words;
    bool replay;
    bool reported;
  };
  const Case cases[] = {
      {"CMenu__Update", "engine_004dd520", {}, true, false},           // MenuRows_PickByMouse's replay form
      {"CMenu__Update", "engine_004dd520", {}, false, true},           // the same words live: the object is missing
      {"CMenu__Update", "engine_004dd520", {0x1000}, false, false},    // the live form
      {"Other_Native", "engine_004dd520", {}, true, true},             // the form is its caller's alone
      {"CMenu__Update", "engine_004dd520", {1, 2}, true, true},        // and exactly its words
      {"CMenu__Update", "engine_004f53b0", {}, true, true},            // an unlisted replay shortfall
      {"Palette_ShiftHsv", "palette_store", {7}, true, false},         // a named service's replay form
      {"Palette_ShiftHsv", "palette_store", {7}, false, true},
      {"(no native running)", "engine_004b47a0", {0x2000}, true, false},  // a kit's own replay form, no native
  };
  for (const Case& c : cases) {
    lines().clear();
    running_native() = std::string_view(c.caller) == "(no native running)" ? nullptr : c.caller;
    check(c.name, c.words, false, c.replay);
    EXPECT_EQ(!lines().empty(), c.reported)
        << c.caller << " " << c.name << " with " << c.words.size() << " words" << (c.replay ? " in replay" : " live");
  }
}

TEST_F(CallAuditTest, AnAddressKnownToHaveNoRoutineIsNotedOnceNotReported) {
  ::testing::internal::CaptureStderr();
  running_native() = "Tag_DrawPointers";
  check("engine_00465f60", {0x1000});
  check("engine_00465f60", {0x1000});
  running_native() = "Tape_Construct";
  check("engine_004b93a0", {0x2000});
  const std::string noted = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(lines().empty()) << lines().front();
  const std::string pointer = "call audit: Tag_DrawPointers calls 0x00465f60 (the view transform of a direction, in "
                              "place), which has no routine yet: the call is left\n";
  ASSERT_NE(noted.find(pointer), std::string::npos) << noted;
  EXPECT_EQ(noted.find(pointer, noted.find(pointer) + 1), std::string::npos) << noted;  // once
  EXPECT_NE(noted.find("call audit: Tape_Construct calls 0x004b93a0 (a tape's default model)"), std::string::npos)
      << noted;
  // An address next to a known one is not known.
  check("engine_00465f64", {0x1000});
  EXPECT_EQ(lines().size(), 1u);
}

TEST_F(CallAuditTest, ACallAnsweredByScriptIsAuditedAsItIsIssued) {
  runtime::RetailServices services;  // replay: no host
  services.scripted["engine_004f53b0"] = {7};
  services.note("engine_004f53b0", {16, 1, 2}, {});
  EXPECT_EQ(services.value("engine_004f53b0", 0), 7u);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_NE(lines()[0].find("with 3 words"), std::string::npos) << lines()[0];
  // A virtual call that replay logs under its target's name is marked as such.
  runtime::mark_virtual_call();
  services.note("engine_0043f8e0", {0x1000}, {});
  EXPECT_EQ(lines().size(), 1u);
}

// The calls a scope expects: each by Math_SqrtTruncated, which takes one word.
void two_words_to_the_square_root() {
  static constexpr std::uint32_t kWords[] = {16, 1};
  check_call(runtime::AuditedCall{"engine_004f53b0", kWords, 2, false, false});
}
void no_word_to_the_method() {
  check_call(runtime::AuditedCall{"engine_0043f8e0", nullptr, 0, false, false});
}

// A game process has no test listener: in the failing mode its reporter stops
// the process through the fatal path, with the line.
TEST(CallAuditFailingMode, AMismatchStopsAProcessWithoutAListenerWith229) {
  if (!call_audit_fails()) GTEST_SKIP() << "PN_CALL_AUDIT is not \"fail\" in this run";
  EXPECT_EXIT(
      {
        set_call_audit_reporter(nullptr);
        runtime::install_call_checker(&check_call);
        two_words_to_the_square_root();
      },
      ::testing::ExitedWithCode(229),
      "kits: FATAL in native \\(no native running\\): call audit: \\(no native running\\) calls 0x004f53b0 "
      "Math_SqrtTruncated with 2 words");
}

TEST(ExpectCallAuditMismatchScope, TakesTheMismatchItExpectsAndRequiresOne) {
  {
    testing::ExpectCallAuditMismatch expected("0x004f53b0");
    two_words_to_the_square_root();
    EXPECT_EQ(testing::ExpectCallAuditMismatch::reports().size(), 1u);
  }
  EXPECT_NONFATAL_FAILURE({ testing::ExpectCallAuditMismatch expected("0x004f53b0"); },
                          "expected a call audit mismatch naming '0x004f53b0'");
  EXPECT_NONFATAL_FAILURE(
      {
        testing::ExpectCallAuditMismatch expected("0x004f53b0");
        two_words_to_the_square_root();
        no_word_to_the_method();
      },
      "unexpected call audit mismatch: call audit: (no native running) calls 0x0043f8e0");
}

}  // namespace
}  // namespace plankrun::kitdll
