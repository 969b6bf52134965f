/*
 * Hashes through the shared SHA-256 routine and turns its empty result into a RunnerFailure, so
 * callers never receive an empty digest.
 */
#include "runner/sha256.h"

#include "runner/runner_failure.h"
#include "shared/sha256/sha256.h"

namespace plankrun::runner {

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  std::string text = sha256::sha256_bytes(bytes.data(), bytes.size());
  if (text.empty()) throw RunnerFailure("the system's SHA-256 is not available", kExitInputOutput);
  return text;
}

}  // namespace plankrun::runner
