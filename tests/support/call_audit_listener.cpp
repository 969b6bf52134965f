// Compiled into every test program that holds the natives table: with
// PN_CALL_AUDIT=fail (the test command sets it), a call by retail address
// whose words do not fit its callee fails the test that made it, once per
// distinct report within that test.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kitdll/resolver/call_audit.h"

namespace {

std::set<std::string>& reported_in_test() {
  static std::set<std::string> lines;
  return lines;
}

void fail_test(const std::string& line) {
  if (reported_in_test().insert(line).second) ADD_FAILURE() << line;
}

class CallAuditListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { reported_in_test().clear(); }
};

const bool g_listening = [] {
  if (!plankrun::kitdll::call_audit_fails()) return false;
  plankrun::kitdll::set_call_audit_reporter(&fail_test);
  ::testing::UnitTest::GetInstance()->listeners().Append(new CallAuditListener);
  return true;
}();

}  // namespace
