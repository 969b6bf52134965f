#pragma once
// Builds a PKR2 package: the 16-byte header, the directory records, each
// directory's file records in directory order, then the payloads in record
// order. Names longer than 31 bytes are written without a terminator.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::testing {

struct Pkr2File {
  std::string name;
  std::int32_t marker = -2;
  std::string stored;             // the payload as it lies in the package
  std::uint32_t decoded_size = 0;
};

struct Pkr2Directory {
  std::string name;
  std::vector<Pkr2File> files;
};

// Entries whose payload is `content` encoded in the given form.
Pkr2File pkr2_raw(const std::string& name, const std::string& content);
Pkr2File pkr2_bibd(const std::string& name, const std::string& content);  // runs of at most 255
Pkr2File pkr2_wibd(const std::string& name, const std::string& content);  // runs of at most 65535
Pkr2File pkr2_zlib(const std::string& name, const std::string& content);

std::string build_pkr2(const std::vector<Pkr2Directory>& directories, std::uint32_t header_word = 0);

// Where the builder put the file record of `file` in `directory`, for tests
// that damage single fields.
std::size_t pkr2_file_record_offset(const std::vector<Pkr2Directory>& directories, std::size_t directory,
                                    std::size_t file);

}  // namespace plankrun::testing
