#pragma once
// Marks the retail level loop as running for as long as the scope lives,
// also when it is left by an exception.

#include "kitdll/music/music_level.h"

namespace plankrun::kitdll {

class MusicLevelScope {
 public:
  MusicLevelScope() { music_level_running(true); }
  ~MusicLevelScope() { music_level_running(false); }
  MusicLevelScope(const MusicLevelScope&) = delete;
  MusicLevelScope& operator=(const MusicLevelScope&) = delete;
};

}  // namespace plankrun::kitdll
