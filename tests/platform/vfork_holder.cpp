// A child for the process snapshot's tests whose only thread cannot be held:
// it waits in vfork until its vfork child has slept for the milliseconds of
// its argument, then ends with 7. The vfork child writes "ready" first, so a
// reader of the output knows that the wait has begun.

#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv) {
  const long ms = argc > 1 ? std::atol(argv[1]) : 0;
  if (vfork() == 0) {
    if (write(STDOUT_FILENO, "ready\n", 6) != 6) _exit(1);
    usleep(static_cast<useconds_t>(ms) * 1000);
    _exit(0);
  }
  return 7;
}
