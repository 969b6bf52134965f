#pragma once
// A test that makes a call whose words do not fit its callee on purpose (the
// resolver's or a host's refusal, a made-up address): within the scope the
// call audit's reports are collected instead of failing the test, and the
// scope requires at least one, each naming `fragment` (e.g. the callee's
// address "0x004f53b0"). The audit is on for the scope whether or not the
// environment turned it on. For test programs that hold the natives table.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kitdll/resolver/call_audit.h"
#include "runtime/bridge/call_audit.h"

namespace plankrun::testing {

class ExpectCallAuditMismatch {
 public:
  explicit ExpectCallAuditMismatch(std::string fragment) : fragment_(std::move(fragment)) {
    lines().clear();
    previous_reporter_ = kitdll::set_call_audit_reporter(&collect);
    runtime::install_call_checker(&kitdll::check_call);
  }
  ~ExpectCallAuditMismatch() {
    runtime::install_call_checker(previous_checker_);
    kitdll::set_call_audit_reporter(previous_reporter_);
    EXPECT_FALSE(lines().empty()) << "expected a call audit mismatch naming '" << fragment_ << "'";
    for (const std::string& line : lines()) {
      EXPECT_NE(line.find(fragment_), std::string::npos) << "unexpected call audit mismatch: " << line;
    }
  }
  ExpectCallAuditMismatch(const ExpectCallAuditMismatch&) = delete;
  ExpectCallAuditMismatch& operator=(const ExpectCallAuditMismatch&) = delete;

  // The reports collected so far.
  static const std::vector<std::string>& reports() { return lines(); }

 private:
  static std::vector<std::string>& lines() {
    static std::vector<std::string> collected;
    return collected;
  }
  static void collect(const std::string& line) { lines().push_back(line); }

  std::string fragment_;
  runtime::CallChecker previous_checker_ = runtime::detail::g_call_checker;
  kitdll::AuditReporter previous_reporter_ = nullptr;
};

}  // namespace plankrun::testing
