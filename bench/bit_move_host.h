#pragma once
// The game's dispatch of a guest virtual call to the default bit Move
// (CBit_Move), to the spark's own (CSpark_Move) and to those of debris
// emitters, smoke trails and ribbon links, for the benchmarks that run the
// bit passes.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::bench {

inline constexpr std::uint32_t kBitMove = 0x403F90;    // CBit_Move
inline constexpr std::uint32_t kSparkMove = 0x406330;  // CSpark_Move
inline constexpr std::uint32_t kEmitterMove = 0x4AE020;     // Emitter_Move
inline constexpr std::uint32_t kSmokeTrailMove = 0x406DE0;  // CSmokeTrail_Move
inline constexpr std::uint32_t kRibbonLinkMove = 0x406990;  // CRibbonBit_Move

class MoveHost final : public runtime::ServiceHost {
 public:
  explicit MoveHost(runtime::bitkit::BitKit& kit)
      : kit_(kit),
        move_(runtime::pcplatform::vcall_service_name(kBitMove)),
        spark_move_(runtime::pcplatform::vcall_service_name(kSparkMove)),
        emitter_move_(runtime::pcplatform::vcall_service_name(kEmitterMove)),
        trail_move_(runtime::pcplatform::vcall_service_name(kSmokeTrailMove)),
        link_move_(runtime::pcplatform::vcall_service_name(kRibbonLinkMove)) {}
  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args, const std::string&) override {
    if (name == move_) kit_.bit_move(args.at(0));
    if (name == spark_move_) kit_.spark_move(args.at(0));
    if (name == emitter_move_) kit_.emitter_move(args.at(0));
    if (name == trail_move_) kit_.smoke_trail_move(args.at(0));
    if (name == link_move_) kit_.inc_frame_with_wrap(args.at(0));
    return 0;
  }
  // As the standalone host, a call by address arrives as a number.
  std::uint32_t call_address(std::uint32_t address, bool virtual_call, runtime::CallWords words,
                             const std::string&) override {
    if (!virtual_call || words.empty()) return 0;
    if (address == kBitMove) kit_.bit_move(words[0]);
    if (address == kSparkMove) kit_.spark_move(words[0]);
    if (address == kEmitterMove) kit_.emitter_move(words[0]);
    if (address == kSmokeTrailMove) kit_.smoke_trail_move(words[0]);
    if (address == kRibbonLinkMove) kit_.inc_frame_with_wrap(words[0]);
    return 0;
  }

 private:
  runtime::bitkit::BitKit& kit_;
  std::string move_;
  std::string spark_move_;
  std::string emitter_move_;
  std::string trail_move_;
  std::string link_move_;
};

}  // namespace plankrun::bench
