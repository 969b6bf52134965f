#pragma once
// File systems whose locks are not a local disk's, for the programs of an
// update test: the variables that start a program with a stand-in for
// flock(2) before its C library.

#include <map>
#include <string>

namespace bowlside2::testing {

enum class Locks {
  kLocal,        // the system's own
  kNeedWriting,  // an exclusive lock needs a descriptor opened for writing (NFS)
  kCifs,         // the same, and a held lock asked for without waiting is refused with EACCES
  kNone,         // no lock can be had (ENOLCK)
};

// The variables to start a program with for those locks: none for kLocal.
// Programs the program starts inherit them.
std::map<std::string, std::string> lock_environment(Locks locks);

}  // namespace bowlside2::testing
