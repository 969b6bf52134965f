#pragma once
// A maths kit's precision flag (0: round float work to single precision; any
// other value: to double), and the one word that several kits' flags can
// follow together.
//
// A flag reads and assigns like an int. A flag that follows a SharedPrecision
// reads the shared word, until a value is assigned to the flag itself: from
// then on it reads that value, and the next word set on the SharedPrecision
// makes it follow again. So setting the shared word answers exactly as
// storing the word into every follower would, at the cost of one store.
// Like the ints they replace, the flags are not synchronised between threads.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>

namespace plankrun::runtime::mathkit {

class SharedPrecision;

class PrecisionFlag {
 public:
  PrecisionFlag(int value = 1) : value_(value) {}  // NOLINT: reads and assigns like the int it replaces
  // Copying a flag copies the value it reads: a new copy follows nothing, and
  // assigning one to a follower assigns it that value.
  PrecisionFlag(const PrecisionFlag& other) : value_(other) {}
  PrecisionFlag& operator=(const PrecisionFlag& other) { return *this = static_cast<int>(other); }
  inline PrecisionFlag& operator=(int value);

  operator int() const { return *source_; }  // NOLINT

 private:
  friend class SharedPrecision;
  int value_;
  const int* source_ = &value_;
  SharedPrecision* shared_ = nullptr;
};

class SharedPrecision {
 public:
  static constexpr std::size_t kMostFollowers = 8;

  SharedPrecision() = default;
  SharedPrecision(const SharedPrecision&) = delete;
  SharedPrecision& operator=(const SharedPrecision&) = delete;

  // Makes each flag follow this word from the next word set on (until then
  // it reads its own value, as before). A flag follows one word only.
  void follow(std::initializer_list<PrecisionFlag*> flags) {
    for (PrecisionFlag* flag : flags) {
      if (count_ == kMostFollowers) throw std::length_error("too many precision flags follow one word");
      if (flag->shared_ != nullptr) throw std::logic_error("a precision flag follows one word only");
      flag->shared_ = this;
      followers_[count_++] = flag;
    }
    assigned_since_set_ = true;
  }

  // The word every follower reads from now on, including any that had a
  // value of its own assigned since the last word.
  void set(int flag) {
    flag_ = flag;
    if (assigned_since_set_) [[unlikely]] follow_again();
  }

 private:
  friend class PrecisionFlag;

  void follow_again() {
    for (std::size_t i = 0; i < count_; ++i) followers_[i]->source_ = &flag_;
    assigned_since_set_ = false;
  }

  int flag_ = 1;
  bool assigned_since_set_ = false;
  std::size_t count_ = 0;
  std::array<PrecisionFlag*, kMostFollowers> followers_{};
};

PrecisionFlag& PrecisionFlag::operator=(int value) {
  value_ = value;
  if (shared_ != nullptr) {
    source_ = &value_;
    shared_->assigned_since_set_ = true;
  }
  return *this;
}

}  // namespace plankrun::runtime::mathkit
