// The call audit: which word counts fit a natives row, what a report names,
// and that a call answered by script is audited all the same.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitdll/natives/thread_state.h"
#include "kitdll/resolver/call_audit.h"
#include "runtime/bridge/call_audit.h"
#include "runtime/bridge/retail_services.h"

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

  void check(const char* name, std::vector<std::uint32_t> words, bool virtual_call = false) {
    check_call(runtime::AuditedCall{name, words.data(), words.size(), virtual_call});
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

}  // namespace
}  // namespace plankrun::kitdll
