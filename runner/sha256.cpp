#include "runner/sha256.h"

#include <openssl/evp.h>

#include "runner/runner_failure.h"

namespace plankrun::runner {

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const EVP_MD* sha256 = EVP_sha256();
  if (sha256 == nullptr || EVP_Digest(bytes.data(), bytes.size(), digest, &length, sha256, nullptr) != 1 ||
      length != 32) {
    throw RunnerFailure("the system's SHA-256 is not available", kExitInputOutput);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(64);
  for (unsigned int i = 0; i < length; ++i) {
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0xF]);
  }
  return text;
}

}  // namespace plankrun::runner
