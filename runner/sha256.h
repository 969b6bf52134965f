#pragma once
// The SHA-256 digest text by which the runner recognises retail files.

#include <cstdint>
#include <span>
#include <string>

namespace plankrun::runner {

// 64 lower-case hexadecimal characters, each byte as two digits in byte
// order. Throws RunnerFailure "the system's SHA-256 is not available", exit
// code 1, when the cryptography library cannot hash.
std::string sha256_hex(std::span<const std::uint8_t> bytes);

}  // namespace plankrun::runner
