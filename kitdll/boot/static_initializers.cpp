/*
 * Walks the retail initializer slots in address order and runs each one that is filled in one of
 * three ways. A transcribed routine is found by slot, a constructor stub by the initializer
 * address the slot holds, and anything else is called by that address. Stubs also put their
 * destructor on the guest's exit list.
 */
#include "kitdll/boot/static_initializers.h"

#include <cstdio>

#include "kitdll/boot/boot_memory.h"

namespace plankrun::kitdll::boot {

namespace {

// 0x500260 CRT_atexit
constexpr std::uint32_t kAtExit = 0x500260;

// Searches by slot address, not by the initializer stored there; null sends the caller on to the
// stub table.
const TranscribedInitializer* transcribed_for(std::uint32_t slot) {
  for (const TranscribedInitializer& row : kTranscribedInitializers) {
    if (row.slot == slot) return &row;
  }
  return nullptr;
}

const ConstructorStub* stub_for(std::uint32_t initializer) {
  for (const ConstructorStub& row : kConstructorStubs) {
    if (row.initializer == initializer) return &row;
  }
  return nullptr;
}

}  // namespace

const std::array<ConstructorStub, kConstructorStubCount> kConstructorStubs{{
    {0x40B560, 0x40B570, 0, nullptr, 0x40B5A0},         // Camera_QuaternionIdentity
    {0x40B5B0, 0x40B5C0, 0, nullptr, 0x40B5F0},         // Camera_ResetA
    {0x40B600, 0x40B610, 0, nullptr, 0x40B640},         // Camera_ResetB
    {0x4195A0, 0x41AD40, 0x55FE28, nullptr, 0x4195D0},  // Competition_Constructor
    {0x423B00, 0x424550, 0x5601D0, nullptr, 0x423B30},  // Spooler_Construct
    {0x44B170, 0x449CA0, 0x5619E0, nullptr, 0x44B1A0},  // Font_Construct
    {0x44B1B0, 0x4B9730, 0x5617A0, nullptr, 0x44B1E0},  // FallingTextEffect_Construct
    {0x4B0B10, 0x4B0B50, 0x56C580, nullptr, 0x4B0B40},  // RecordBank_Construct
    {0x4C43A0, 0x4C43F0, 0x56DB98, nullptr, 0x4C43D0},  // Singleton_Construct
    {0x4E3D20, 0x4EBF10, 0x6A4500, nullptr, 0x4E3D50},  // Stream_Construct
    {0x4E3D60, 0, 0, construct_keyboard, 0x4E3D90},
    {0x4E3DA0, 0, 0, construct_mouse, 0x4E3DD0},
    {0x4E3DE0, 0, 0, construct_input_device, 0x4E3E10},
    {0x4E3E20, 0, 0, construct_effect_devices, 0x4E3E60},
}};

InitializerCounts run_static_initializers() {
  InitializerCounts counts;
  for (std::uint32_t slot = kFirstInitializerSlot; slot <= kLastInitializerSlot; slot += 4) {
    const std::uint32_t initializer = g32(slot);
    // An empty slot adds to no count, so the three counts sum to the number of filled slots.
    if (initializer == 0) continue;
    // This test comes first, so a transcribed slot wins even if its initializer also had a stub.
    if (const TranscribedInitializer* row = transcribed_for(slot)) {
      row->routine();
      ++counts.transcribed;
    } else if (const ConstructorStub* stub = stub_for(initializer)) {
      // A native routine goes first, then a constructor with an object, then one without. For
      // example, 0x4195A0 calls 0x41AD40 with 0x55FE28, while 0x40B560 calls 0x40B570 with no
      // argument.
      if (stub->routine != nullptr) {
        stub->routine();
      } else if (stub->object != 0) {
        call(stub->constructor, {stub->object});
      } else {
        call(stub->constructor);
      }
      // Registered after construction, so a constructor that faults leaves no destructor behind
      // for its object.
      call(kAtExit, {stub->destructor});
      ++counts.constructor_stubs;
    } else {
      call(initializer);
      ++counts.natives;
    }
  }
  char line[128];
  std::snprintf(line, sizeof line, "static initializers: %u natives, %u transcribed, %u constructor stubs",
                counts.natives, counts.transcribed, counts.constructor_stubs);
  std::printf("boot: %s\n", line);
  std::fflush(stdout);
  return counts;
}

}  // namespace plankrun::kitdll::boot
