#pragma once
// Motion smoothing of the moving objects (traffic, platforms, powerups) at 60
// and 120 frames a second: each object's drawable state before its last AI
// step, its true state while an interpolated one is shown, and the state read
// back after the write. The maps recycle their nodes through a free list, so
// a steady frame allocates nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <unordered_map>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::framepacing {

struct MotionSnap {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
  std::uint32_t rotation_b = 0;
  std::uint32_t rotation_a = 0;
  std::uint32_t rotation_c = 0;  // only with the flag; else 0
  bool flag = false;             // platforms and powerups
  bool operator==(const MotionSnap&) const = default;
};

// An allocator that keeps freed single nodes for the next allocation of the
// same type; arrays (the bucket arrays) come from the heap as usual. The game
// thread only.
template <typename T>
struct RecyclingAllocator {
  using value_type = T;
  RecyclingAllocator() = default;
  template <typename U>
  RecyclingAllocator(const RecyclingAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (n == 1 && free_list() != nullptr) {
      Free* node = free_list();
      free_list() = node->next;
      return reinterpret_cast<T*>(node);
    }
    return static_cast<T*>(::operator new(n * sizeof(T) < sizeof(Free) ? sizeof(Free) : n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (n != 1) {
      ::operator delete(p);
      return;
    }
    Free* node = reinterpret_cast<Free*>(p);
    node->next = free_list();
    free_list() = node;
  }
  template <typename U>
  bool operator==(const RecyclingAllocator<U>&) const {
    return true;
  }

 private:
  struct Free {
    Free* next;
  };
  static Free*& free_list() {
    static Free* head = nullptr;
    return head;
  }
};

using SnapMap = std::unordered_map<std::uint32_t, MotionSnap, std::hash<std::uint32_t>, std::equal_to<std::uint32_t>,
                                   RecyclingAllocator<std::pair<const std::uint32_t, MotionSnap>>>;

struct MotionState {
  SnapMap previous;  // before each object's last AI step
  SnapMap actual;    // the true state while an interpolated one is written over it
  SnapMap shown;     // read back right after the interpolated write
  std::int32_t interval = 0;
};

// The one motion state, built empty on first use.
MotionState& motion_state();

namespace motion {

MotionSnap capture(flat_memory::RetailMemory& memory, std::uint32_t object, bool flag);
void write(flat_memory::RetailMemory& memory, std::uint32_t object, const MotionSnap& snap);
// Writes the true state back when the object still shows what was shown.
void restore(MotionState& state, flat_memory::RetailMemory& memory, std::uint32_t object, bool flag);
// Draws the object `progress` of `interval` of the way from its previous
// state to its present one; true when it wrote a state.
bool interpolate(MotionState& state, flat_memory::RetailMemory& memory, std::uint32_t object, bool flag,
                 std::uint32_t progress, std::uint32_t interval);

}  // namespace motion

}  // namespace plankrun::runtime::framepacing
