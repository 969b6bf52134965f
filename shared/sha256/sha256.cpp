/*
 * Computes SHA-256 through OpenSSL's EVP interface, for a buffer or for a file read in chunks.
 * Both routes feed one digest object and then finish it. A single failure flag, set by any library
 * error and also on finishing, turns later updates into no-ops and later results into empty text.
 */
#include "shared/sha256/sha256.h"

#include <openssl/evp.h>

#include <fstream>
#include <vector>

namespace plankrun::sha256 {

struct Sha256::Context {
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  // The null test comes first, so initialisation is not tried on a context that could not be
  // allocated.
  failed_ = context_->md == nullptr || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1;
}

// Defined here because the unique_ptr needs the complete Context to delete it.
Sha256::~Sha256() = default;

void Sha256::update(const void* bytes, std::uint64_t count) {
  if (failed_ || count == 0) return;
  failed_ = EVP_DigestUpdate(context_->md, bytes, static_cast<std::size_t>(count)) != 1;
}

std::string Sha256::hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (failed_ || EVP_DigestFinal_ex(context_->md, digest, &length) != 1 || length != 32) {
    failed_ = true;
    return {};
  }
  failed_ = true;  // finished: feeding it again would be a fault
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(64);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so byte 0x0A becomes "0a".
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0xF]);
  }
  return text;
}

std::string sha256_bytes(const void* bytes, std::uint64_t count) {
  Sha256 digest;
  digest.update(bytes, count);
  return digest.hex();
}

std::string sha256_file(const std::filesystem::path& path, const Progress& progress) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return {};  // it would open, but read as nothing
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::vector<char> buffer(kFileChunk);
  Sha256 digest;
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in.gcount();
    // A short last read sets the stream's fail state but still delivers its bytes, so the count
    // decides, not the state.
    if (got <= 0) break;
    digest.update(buffer.data(), static_cast<std::uint64_t>(got));
    if (progress && !progress(static_cast<std::uint64_t>(got))) return {};
  }
  // Reaching the end sets eof and fail, but not bad, which marks a real read error.
  if (in.bad()) return {};
  return digest.hex();
}

}  // namespace plankrun::sha256
