// A test program for a test to kill: it holds open the launcher an update
// started ("held"), or leaves an update's script paused at a call
// ("paused"), says so on a line of its own, "<moment> <process id>
// <installation folder>", and waits to be killed. It goes with the test
// that started it, however that test ends.

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/launcher/update/staged_install.h"

int main(int argc, char** argv) {
  const std::string moment = argc == 2 ? argv[1] : "";
  if (moment != "held" && moment != "paused") {
    std::fprintf(stderr, "usage: holding_test_program held|paused\n");
    return 2;
  }
  const pid_t test = ::getppid();
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != test) return 1;
  bowlside2::testing::StagedInstall install;
  install.hold_the_restarted_launcher();
  if (moment == "held") {
    if (install.run_script() != 0 || install.restarted() != "new\n") return 1;
  } else {
    install.start_script("cp", 2, bowlside2::testing::StandIn::kPause);
    if (!install.paused()) return 1;
  }
  std::printf("%s %d %s\n", moment.c_str(), static_cast<int>(::getpid()), install.root().c_str());
  std::fflush(stdout);
  for (;;) ::pause();
}
