#pragma once
// The texture dump that the upscale pass reads: every census run leaves an
// index "index.tsv" and one PNG per texture key in its own folder; the merge
// joins them into one folder with one index row and one PNG per key, in the
// order the keys were first met. Keys found by earlier merges stay.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bowlside2::upscale_setup {

// "# key\twidth\theight\tformat\talpha\tuse\twrap\tmod2x\tvolatile\ttag"
extern const char* const kIndexHeader;

// Merges the indexes of `runs` (in order) into `output`'s "index.tsv",
// moving each new key's PNG beside it. The number of rows written, or -1
// with `error` set ("cannot write <path>", "cannot replace <path>: <why>").
// An index that is there but cannot be read is never written over: nothing
// is merged or moved, and `error` says "cannot read <path>: <why>; it is left
// as it is and the runs' <n> rows are not merged (they stay in the run
// folders)".
std::int32_t merge_dumps(const std::vector<std::filesystem::path>& runs, const std::filesystem::path& output,
                         std::string& error);

}  // namespace bowlside2::upscale_setup
