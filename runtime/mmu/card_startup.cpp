// The memory card's start-up and shut-down: on the PC the card is a folder
// of files, so both only call the console library's empty card stubs.

#include "runtime/mmu/mmu_kit.h"

namespace plankrun::runtime::mmu {

namespace {

// The console library's card stubs (they do nothing on the PC).
constexpr std::uint32_t kCardStartA = 0x4E8C90;
constexpr std::uint32_t kCardStartB = 0x4E8CB0;
constexpr std::uint32_t kCardStopA = 0x4E8CC0;
constexpr std::uint32_t kCardStopB = 0x4E8CA0;

}  // namespace

void MmuKit::init() {
  bridge.engine(kCardStartA, {1});
  bridge.engine(kCardStartB);
}

void MmuKit::shutdown() {
  bridge.engine(kCardStopA);
  bridge.engine(kCardStopB);
}

}  // namespace plankrun::runtime::mmu
