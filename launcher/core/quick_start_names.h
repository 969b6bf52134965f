#pragma once
// The display names of what a Quick Start can draw: the 13 levels and the 20
// skater slots, the same names the score and stats files carry, so that the
// whole system has one set of them.

#include <span>
#include <string_view>

#include "launcher/core/quick_start_roster.h"
#include "shared/scores/record.h"

namespace bowlside2 {

inline const std::span<const std::string_view, kQuickLevelCount> kLevelNames{plankrun::scores::kLevelNames.data(),
                                                                              kQuickLevelCount};
inline const std::span<const std::string_view, kQuickSkaterCount> kSkaterNames{plankrun::scores::kSkaterNames.data(),
                                                                                kQuickSkaterCount};

// The names of a skater's looks, by look index.
inline constexpr std::string_view kStyleNames[] = {"Style A", "Style B", "Style C", "Style D"};

}  // namespace bowlside2
