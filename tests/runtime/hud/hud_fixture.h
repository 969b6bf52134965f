#pragma once
// The HUD drawing's world on top of the panel fixture: a primitive buffer
// with room for a few packets, an ordering table in the current display
// buffer, a 640 x 480 PC screen with the HUD's 240-line height, the skater
// first in the skater list, and the host options and frame pacing put back
// to their defaults around each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "runtime/options/host_options.h"
#include "tests/runtime/hud/panel_fixture.h"

namespace plankrun::testing {

class HudFixture : public PanelFixture {
 protected:
  static constexpr std::uint32_t kNextPrimitive = 0x560FD0;
  static constexpr std::uint32_t kPrimitiveEnd = 0x568628;
  static constexpr std::uint32_t kDisplayBuffer = 0x560FD4;
  static constexpr std::uint32_t kBuffer = 0x3E0000;  // display buffer record
  static constexpr std::uint32_t kTable = 0x3E8000;   // ordering table, 8-byte entries
  static constexpr std::uint32_t kPackets = 0x3F0000;
  static constexpr std::uint32_t kScreenWidth = 0x29DA394;
  static constexpr std::uint32_t kScreenHeight = 0x29DA398;
  static constexpr std::uint32_t kHudHeight = 0x527D54;
  static constexpr std::uint32_t kSkaterList = 0x56A960;
  static constexpr std::uint32_t kLayout = 0x56A928;
  static constexpr std::uint32_t kGameMode = 0x533F38;
  static constexpr std::uint32_t kPlayerCount = 0x533F3C;
  static constexpr std::uint32_t kReplayState = 0x56E5D8;
  static constexpr std::uint32_t kFrameClock = 0x56E320;
  static constexpr std::uint32_t kTrickTextEnable = 0x56A470;
  static constexpr std::uint32_t kSpriteSlots = 0x56B744;

  HudFixture() {
    reset_options();
    put_u32(kNextPrimitive, kPackets);
    put_u32(kPrimitiveEnd, kPackets + 0x1000);
    put_u32(kDisplayBuffer, kBuffer);
    put_u32(kBuffer + 0x84, kTable);
    put_u32(kScreenWidth, 640);
    put_u32(kScreenHeight, 480);
    put_u32(kHudHeight, 240);
    put_u32(kSkaterList, kSkater);
    put_u32(kPlayerCount, 1);
    put_u32(kTrickTextEnable, 1);
  }
  ~HudFixture() override { reset_options(); }

  static void reset_options() {
    runtime::host_options() = runtime::HostOptions();
    runtime::framepacing::pacing() = runtime::framepacing::PacingRecord();
  }

  std::uint16_t u16(std::uint32_t address) const { return a.get<std::uint16_t>(address); }
  std::uint8_t u8(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
  std::uint32_t next_primitive() const { return u32(kNextPrimitive); }

  // The text of every call of that name, in order.
  std::vector<std::string> texts_of(const std::string& name) const {
    std::vector<std::string> out;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == name) out.push_back(call.text);
    }
    return out;
  }
};

}  // namespace plankrun::testing
