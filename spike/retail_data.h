#pragma once
// The retail static data the game process is given: a static image file
// ("PNSD") or the retail executable itself, checked against the targeted
// retail build and taken apart into blocks at their guest addresses.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::spike {

namespace main {

// One block of retail data, in file order.
struct Part {
  std::uint64_t offset = 0;              // guest offset from the image base
  const std::uint8_t* data = nullptr;    // inside the file buffer; null: nothing to copy
  std::uint32_t length = 0;              // bytes
  std::string name;                      // section name; empty for the static image
  std::uint32_t virtual_size = 0;
  std::uint32_t raw_size = 0;
  bool code = false;                     // a code section: never loaded
};

}  // namespace main

enum class RetailForm { kStaticImage, kExecutable };

struct RetailData {
  RetailForm form = RetailForm::kStaticImage;
  std::vector<main::Part> parts;
  std::string rejection;  // non-empty: the file is rejected with this line (exit 2)
};

// Takes the file apart. `path` is used in the rejection texts as given; the
// parts point into `file`, which must outlive them.
RetailData read_retail_data(const std::vector<std::uint8_t>& file, const std::string& path);

}  // namespace plankrun::spike
