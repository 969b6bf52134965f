#pragma once
// A tokenizer over a copy of a text: tokens are the runs between characters
// of the delimiter set, so empty fields between delimiters yield nothing.

#include <string>

namespace plankrun::runtime::pcplatform::crt {

class Strtok {
 public:
  Strtok(std::string text, std::string delimiters) : text_(std::move(text)), delimiters_(std::move(delimiters)) {}

  // The next token into `out`; false, with `out` untouched, when none remains.
  bool next(std::string& out) {
    const std::size_t start = text_.find_first_not_of(delimiters_, position_);
    if (start == std::string::npos) {
      position_ = text_.size();
      return false;
    }
    const std::size_t end = text_.find_first_of(delimiters_, start);
    out = text_.substr(start, end == std::string::npos ? std::string::npos : end - start);
    position_ = end == std::string::npos ? text_.size() : end + 1;
    return true;
  }

 private:
  std::string text_;
  std::string delimiters_;
  std::size_t position_ = 0;
};

}  // namespace plankrun::runtime::pcplatform::crt
