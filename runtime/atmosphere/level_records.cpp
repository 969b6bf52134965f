/*
 * Holds one fixed lighting record per level and returns it by level number, falling back to the
 * defaults of LevelInfo.
 */
#include "runtime/atmosphere/level_records.h"

namespace plankrun::runtime::atmosphere {

namespace {

// A row's position is its level number, and its values follow the field order of LevelInfo, so
// neither can be reordered alone.
constexpr std::array<LevelInfo, kLevels> kLevelInfo{{
    {12.5F, true, 0.0F, false, {1.23F, 1.25F, 1.2F}},
    {12.5F, false, 1.0F, true, {0.83F, 0.81F, 0.81F}},
    {19.0F, false, 1.0F, true, {1.15F, 1.15F, 1.05F}},
    {23.0F, false, 1.0F, true, {1.34F, 1.36F, 1.32F}},
    {12.5F, false, 1.0F, true, {0.9F, 0.93F, 0.99F}},
    {12.5F, true, 0.0F, false, {0.96F, 1.06F, 1.26F}},
    {13.5F, false, 0.8F, false, {0.95F, 0.92F, 0.91F}},
    {12.5F, true, 0.0F, false, {0.82F, 0.93F, 1.15F}},
    {19.5F, false, 0.4F, false, {1.34F, 1.25F, 1.23F}},
    {12.5F, true, 0.0F, false, {0.96F, 1.01F, 0.91F}},
    {13.0F, false, 1.0F, true, {0.83F, 0.86F, 0.9F}},
    {12.5F, true, 0.0F, false, {1.46F, 1.5F, 1.58F}},
    {12.5F, true, 0.0F, false, {1.3F, 1.4F, 1.55F}},
}};

}  // namespace

LevelInfo level_info(std::int32_t level) {
  // The cast turns -1 into a huge unsigned number, so one comparison refuses both negative levels
  // and 13 upwards.
  if (static_cast<std::uint32_t>(level) >= kLevels) return LevelInfo{};
  return kLevelInfo[static_cast<std::size_t>(level)];
}

}  // namespace plankrun::runtime::atmosphere
