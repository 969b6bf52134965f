#pragma once
// The retail executable's static initializers, run natively: 69 slots of
// the retail image (0x524004..0x524114) each name an initializer or hold 0.
// A slot with a transcribed routine runs that routine; an initializer that
// constructs one global object runs its constructor stub and registers the
// object's destructor on the guest's exit list; any other initializer is
// called by its retail address.

#include <array>
#include <cstddef>
#include <cstdint>

namespace plankrun::kitdll::boot {

inline constexpr std::uint32_t kFirstInitializerSlot = 0x524004;
inline constexpr std::uint32_t kLastInitializerSlot = 0x524114;

// A slot whose initializer is replaced by a native routine that makes the
// same guest writes. The retail initializer is kept for reference only.
struct TranscribedInitializer {
  std::uint32_t slot;
  std::uint32_t retail_initializer;
  void (*routine)();
};

inline constexpr std::size_t kTranscribedInitializerCount = 27;
extern const std::array<TranscribedInitializer, kTranscribedInitializerCount> kTranscribedInitializers;

// An initializer that constructs one global object: through the native
// routine when there is one, else by calling the constructor by address
// (with the object as its one word when there is an object).
struct ConstructorStub {
  std::uint32_t initializer;
  std::uint32_t constructor;
  std::uint32_t object;  // 0: none
  void (*routine)();     // null: call the constructor
  std::uint32_t destructor;
};

inline constexpr std::size_t kConstructorStubCount = 14;
extern const std::array<ConstructorStub, kConstructorStubCount> kConstructorStubs;

struct InitializerCounts {
  std::uint32_t natives = 0;
  std::uint32_t transcribed = 0;
  std::uint32_t constructor_stubs = 0;
};

// Walks the slots in order, then prints "boot: static initializers: %u
// natives, %u transcribed, %u constructor stubs" on standard output.
InitializerCounts run_static_initializers();

// The native constructors of the retail input objects (input_objects.cpp).
void construct_keyboard();
void construct_mouse();
void construct_input_device();
void construct_effect_devices();
void construct_effect_device(std::uint32_t device);

}  // namespace plankrun::kitdll::boot
