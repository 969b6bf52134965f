#pragma once
// A sound bank's WAV file read the way the retail sound layer read it: its
// path and its bytes in guest heap blocks, through the file seams (open, seek
// to the end for the length, read, close), then copied out of guest memory.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace plankrun::kitdll {

// Why a bank file could not be read: "no such file", "cannot be read", or
// "the guest heap cannot hold N bytes".
class BankFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file's bytes; throws BankFileError.
std::vector<std::uint8_t> read_bank_file(const std::string& path);

}  // namespace plankrun::kitdll
