#pragma once
// Executables and build tables for the runner's tests: the tests make their
// own "retail" files and tell the stages their digests.

#include <string>

#include "runner/known_builds.h"

namespace plankrun::runner::testing {

// A PE32 file with the targeted build's image base, time stamp and size of
// image: a code section at 0x1000 and data sections at 0x2000 (`data`) and
// 0x3000 (four bytes "bss!" of a larger virtual size).
std::string rerelease_like_pe(const std::string& data = "static data");

// Builds in which `rerelease` is the re-release and the other digests are
// texts no file has; the recipe is empty.
KnownBuilds builds_with_rerelease(const std::string& rerelease);

}  // namespace plankrun::runner::testing
