// Attaches the game library to a fresh arena as the game process does, runs
// one scenario and prints every line the library logs, so that behaviour
// read from the environment once per process can be checked from outside.
//
//   attach    only the attach
//   lenient   unresolvable services, each called twice
//   trace     services resolved twice each
//   watch     calls to watched addresses, an alias and a live call
//   watch_program  pn_standalone_call of a watched and an unwatched address
//   unknown   pn_standalone_call of an address nobody answers

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "kitdll/attach/library_state.h"
#include "kitdll/resolver/resolver.h"
#include "tests/kitdll/attached_library.h"

namespace {

using namespace plankrun::kitdll;
using plankrun::testing::commit_guest;
using plankrun::testing::poke_word;

void print_line(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

void service(const std::string& name, const std::vector<std::uint32_t>& words) {
  try {
    std::printf("answer %u\n", g_standalone_host.call(name, words, ""));
  } catch (const std::exception& error) {
    std::printf("fault %s\n", error.what());
  }
}

void call(std::uint32_t address, const std::vector<std::uint32_t>& words) {
  try {
    std::printf("answer %u\n", resolve_and_call(address, words, "", CallWhat::origin(CallWhat::kProgram), false));
  } catch (const std::exception& error) {
    std::printf("fault %s\n", error.what());
  }
}

// An object at 0x20000000 whose virtual table at 0x20000100 has the built-in
// native that returns its object in slot 1.
void lay_object() {
  commit_guest(0x20000000, 0x1000);
  poke_word(0x20000000, 0x20000100);
  poke_word(0x20000004, 0x11111111);
  poke_word(0x20000008, 0x22222222);
  poke_word(0x20000104, 0x43F8E0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  const std::string scenario = argv[1];
  static PnKitHost record = plankrun::testing::test_host_record();
  record.log = &print_line;
  std::uint32_t count = 0;
  if (pn_kit_attach_standalone(&record, &count) == nullptr) return 5;
  lay_object();

  if (scenario == "lenient") {
    service("no_such_service", {});
    service("no_such_service", {1});
    service("vcall_00001000", {0x20000000});
    service("vcall_00001000", {0x20000000});
    service("engine_0046d790", {1, 2, 3});
  } else if (scenario == "trace") {
    service("engine_004e86f0", {3});
    service("engine_004e86f0", {4});
    service("element_update", {0x20000000});
    service("element_update", {0x20000000});
  } else if (scenario == "watch") {
    call(0x4E86F0, {0x20000000});
    // The jump thunk's target, PCMOVIE_StopFMV, reads the media words and closes through the movie seam.
    commit_guest(0x6A6000, 0x1000);
    call(0x454E60, {});
    // The retail check formats through the guest C runtime, which keeps its
    // state in the static data, and the report names the stamped source line.
    commit_guest(0x548000, 0x1000);
    commit_guest(0x568000, 0x1000);
    service("assert", {0x20000010});
  } else if (scenario == "watch_program") {
    // Each twice: the first call reads the watch list, the second knows it.
    const std::uint32_t words[] = {0x20000000, 7};
    for (int i = 0; i < 2; ++i) {
      std::printf("answer %u\n", pn_standalone_call(0x4E86F0, words, 1));
      std::printf("answer %u\n", pn_standalone_call(0x4E8A30, words, 2));
    }
  } else if (scenario == "unknown") {
    pn_standalone_call(0x1000, nullptr, 0);
    std::printf("returned\n");
  } else if (scenario != "attach") {
    return 64;
  }
  return 0;
}
