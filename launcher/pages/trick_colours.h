#pragma once
// The trick editor's muted text colour and its rename error colour.

#include <imgui.h>

namespace bowlside2 {

inline const ImVec4 kTrickMuted{0.62f, 0.64f, 0.68f, 1.0f};
inline const ImVec4 kTrickError{1.0f, 0.45f, 0.40f, 1.0f};

}  // namespace bowlside2
