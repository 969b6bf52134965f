#pragma once
// The game's dispatch of a guest virtual call to the default bit Move
// (CBit_Move) and to the spark's own (CSpark_Move), for the benchmarks that
// run the bit passes.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::bench {

inline constexpr std::uint32_t kBitMove = 0x403F90;    // CBit_Move
inline constexpr std::uint32_t kSparkMove = 0x406330;  // CSpark_Move

class MoveHost final : public runtime::ServiceHost {
 public:
  explicit MoveHost(runtime::bitkit::BitKit& kit)
      : kit_(kit),
        move_(runtime::pcplatform::vcall_service_name(kBitMove)),
        spark_move_(runtime::pcplatform::vcall_service_name(kSparkMove)) {}
  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args, const std::string&) override {
    if (name == move_) kit_.bit_move(args.at(0));
    if (name == spark_move_) kit_.spark_move(args.at(0));
    return 0;
  }

 private:
  runtime::bitkit::BitKit& kit_;
  std::string move_;
  std::string spark_move_;
};

}  // namespace plankrun::bench
