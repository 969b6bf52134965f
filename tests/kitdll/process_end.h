#pragma once
// A stand-in for the end of the process in the host layer's seams: it throws
// the exit code, and end_code catches it again.

namespace plankrun::testing {

struct Ended {
  int code;
};

inline void throw_end(int code) { throw Ended{code}; }

// The exit code the call ends the "process" with, or -1 when it returns.
template <typename Call>
int end_code(Call&& call) {
  try {
    call();
  } catch (const Ended& ended) {
    return ended.code;
  }
  return -1;
}

}  // namespace plankrun::testing
