#pragma once
// SHA-256 digests as text: 64 lower-case hexadecimal characters, each byte of
// the digest as two digits in byte order. An empty text stands for "no
// digest" (the file could not be read, hashing was cancelled, or the system's
// cryptography library cannot hash).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace plankrun::sha256 {

// A digest fed piece by piece. `hex` finishes it; the object is not fed again
// afterwards.
class Sha256 {
 public:
  Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  ~Sha256();

  void update(const void* bytes, std::uint64_t count);

  // The digest text of everything fed; empty when the library failed.
  std::string hex();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
  bool failed_ = false;
};

// Called with the byte count of each chunk read (not a running total);
// answering false cancels.
using Progress = std::function<bool(std::uint64_t chunk)>;

// The digest text of the bytes.
std::string sha256_bytes(const void* bytes, std::uint64_t count);

// The digest text of the file's whole content, read in chunks of 1 MiB; empty
// when the file cannot be opened or read, or when `progress` answered false.
std::string sha256_file(const std::filesystem::path& path, const Progress& progress);

// The size of the chunks `sha256_file` reads.
inline constexpr std::size_t kFileChunk = 1 << 20;

}  // namespace plankrun::sha256
