#pragma once
// The argument words of one call as its caller holds them: a braced list, a
// vector or a span, seen in place for the length of the call and never
// copied to the heap on the way. Valid only while the call runs.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

namespace plankrun::runtime {

class CallWords {
 public:
  constexpr CallWords() = default;
  // A braced list's words live to the end of the full expression that holds the call.
  constexpr CallWords(std::initializer_list<std::uint32_t> words) : CallWords(std::data(words), words.size()) {}
  CallWords(const std::vector<std::uint32_t>& words) : data_(words.data()), size_(words.size()) {}
  constexpr CallWords(std::span<const std::uint32_t> words) : data_(words.data()), size_(words.size()) {}
  constexpr CallWords(const std::uint32_t* data, std::size_t size) : data_(data), size_(size) {}

  constexpr const std::uint32_t* data() const { return data_; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const std::uint32_t* begin() const { return data_; }
  constexpr const std::uint32_t* end() const { return data_ + size_; }
  constexpr std::uint32_t operator[](std::size_t i) const { return data_[i]; }

  // A copy, for a path that keeps or edits the words.
  std::vector<std::uint32_t> vector() const { return std::vector<std::uint32_t>(begin(), end()); }

 private:
  const std::uint32_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// The object word followed by the caller's words, in place on the stack for
// the common counts (a method's call); longer lists go to the heap.
class ObjectFirstWords {
 public:
  ObjectFirstWords(std::uint32_t object, CallWords words);
  CallWords words() const { return {data_, size_}; }

 private:
  static constexpr std::size_t kInline = 24;
  std::uint32_t inline_[kInline];
  std::vector<std::uint32_t> spill_;
  const std::uint32_t* data_;
  std::size_t size_;
};

inline ObjectFirstWords::ObjectFirstWords(std::uint32_t object, CallWords words) : size_(words.size() + 1) {
  std::uint32_t* out = inline_;
  if (size_ > kInline) {
    spill_.resize(size_);
    out = spill_.data();
  }
  out[0] = object;
  for (std::size_t i = 0; i < words.size(); ++i) out[i + 1] = words[i];
  data_ = out;
}

}  // namespace plankrun::runtime
