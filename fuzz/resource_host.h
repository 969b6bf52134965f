#pragma once
// A service host for fuzz targets that read one resource file: the resource
// calls answer with the input, the first "alloc" (the resource's buffer)
// with the end of guest memory when its size is the input's, and later
// "alloc" calls from a bump heap. Other calls go to `answer` (0 unless a
// target answers more).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_services.h"

namespace plankrun::fuzz {

template <typename Guest>
class ResourceHost : public runtime::ServiceHost {
 public:
  ResourceHost(Guest& guest, const std::uint8_t* data, std::size_t size, std::uint32_t heap, std::uint32_t heap_end)
      : guest_(guest), data_(data), size_(size), next_(heap), heap_end_(heap_end) {}

  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args, const std::string&) override {
    if (name == "engine_00449030") return static_cast<std::uint32_t>(size_);  // FileIO_OpenResource
    if (name == "engine_00449230") {                                        // FileIO_LoadResource
      guest_.put(args.at(0), data_, size_);
      return 0;
    }
    if (name == "alloc" && !buffer_given_) {
      buffer_given_ = true;
      return args.at(0) == size_ ? static_cast<std::uint32_t>(Guest::kEnd - size_) : 0;
    }
    if (name == "alloc") return bump(args.at(0));
    return answer(name, args);
  }

 protected:
  virtual std::uint32_t answer(const std::string& /*name*/, const std::vector<std::uint32_t>& /*args*/) { return 0; }

  // The next block of the heap, 16-byte aligned; 0 when it is full.
  std::uint32_t bump(std::uint64_t size) {
    if (std::uint64_t{next_} + size > heap_end_) return 0;
    const std::uint32_t at = next_;
    next_ += static_cast<std::uint32_t>((size + 15) & ~std::uint64_t{15});
    return at;
  }

 private:
  Guest& guest_;
  const std::uint8_t* data_;
  std::size_t size_;
  bool buffer_given_ = false;
  std::uint32_t next_;
  std::uint32_t heap_end_;
};

}  // namespace plankrun::fuzz
