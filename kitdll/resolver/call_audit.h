#pragma once
// The call audit over the natives table: with PN_CALL_AUDIT set, every call a
// native makes by retail address (through a service name) is compared, before
// it goes out, with what its callee takes: the callee's natives row
// (convention, stack words, a method's object word), through the service
// tables for a named service. A call whose words do not fit, or whose address
// has neither a natives row nor a seam, is reported with the running native
// (the caller), the callee and both shapes.
//
// PN_CALL_AUDIT=fail makes a report a failure (a test program fails the test
// that made the call; the game process stops through the fatal path); any
// other value only reports, each distinct line once on standard error.
// PN_CALL_AUDIT_PAIRS names a file to which each process appends, once each,
// the caller-callee pairs it sees.

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/bridge/call_audit.h"

namespace plankrun::kitdll {

// The shape a callee takes.
struct CalleeShape {
  std::uint8_t convention = 0;
  std::uint8_t stack_words = 0;
  bool variadic = false;      // the first stack word is a format: more words may follow
  bool ignores_words = false; // a no-operation, or a routine whose callers push words it does not read
};

// Whether `count` words fit the shape: convention 0 takes exactly its stack
// words (more for a variadic one) and, through a virtual table, the object
// alone when it takes none; convention 1 its stack words, or one word more (a
// this it ignores); convention 2 the object word and exactly its stack words.
bool words_fit(const CalleeShape& shape, std::size_t count, bool virtual_call);

// "convention C with S stack words" (", variadic"), the shape's text.
std::string shape_text(const CalleeShape& shape);

// Receives each report line.
using AuditReporter = void (*)(const std::string& line);

// Reads PN_CALL_AUDIT and PN_CALL_AUDIT_PAIRS once and, when the first is set,
// installs the checker. Called when the library's tables are ready; later
// calls do nothing.
void start_call_audit();

// True when PN_CALL_AUDIT is "fail".
bool call_audit_fails();

// Replaces the reporter (null: the default, which prints each distinct line
// once and, in the failing mode, stops through the fatal path); the one it
// replaced.
AuditReporter set_call_audit_reporter(AuditReporter reporter);

// The check itself, as installed: public so that a test can run it on a call
// of its own with the audit otherwise off.
void check_call(const runtime::AuditedCall& call);

}  // namespace plankrun::kitdll
