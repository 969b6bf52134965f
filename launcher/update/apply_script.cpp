#include "launcher/update/apply_script.h"

#include "launcher/update/release.h"
#include "launcher/update/version.h"

namespace bowlside2::update {

namespace {

// Runs from the staging folder Data/Update: the release is in
// unpack/bowlside2-win64 beside it, the installation two folders up.
constexpr std::string_view kTemplate = R"script(#!/bin/sh
# Bowlside2's updater: run by the launcher with its process id, it waits for the launcher to close, puts the unpacked release
# over this install and starts the launcher again. It never touches Config, Data, Saves, Mods, Screenshots or Logs.
here=$(cd "$(dirname "$0")" && pwd) || exit 1
STAGE="$here/unpack/bowlside2-win64"
cd "$here/../.." || exit 1
mkdir -p Logs
LOG=Logs/update.txt
rm -f "$here/failed.txt"
stamp() { date '+%Y-%m-%d %H:%M:%S'; }
failed() {
  echo "$(stamp) FAILED: the update to @TAG@ did not finish; the files that were being replaced may be a mix of both versions, extract the release zip over this folder" >>"$LOG"
  echo failed >"$here/failed.txt"
  if [ -f Bowlside2 ]; then nohup ./Bowlside2 >/dev/null 2>&1 & fi
  exit 1
}
# Makes the folder a copy of the release's: files the release lacks go.
mirror() {
  [ -d "$STAGE/$1" ] || failed
  rm -rf "$1" && cp -R "$STAGE/$1" "$1" 2>>"$LOG" || failed
}
echo "$(stamp) update to @TAG@: waiting for the launcher to close" >>"$LOG"
waited=0
while kill -0 "$1" 2>/dev/null; do
  waited=$((waited + 1))
  if [ "$waited" -gt 60 ]; then failed; fi
  sleep 1
done
mirror Build
mirror Licenses
cp -f "$STAGE/README.md" README.md 2>/dev/null
cp -f "$STAGE/Bowlside2" Bowlside2 2>>"$LOG" || failed
echo "$(stamp) updated to @TAG@" >>"$LOG"
rm -rf "$here/unpack"
rm -f "$here/@PACKAGE@"
nohup ./Bowlside2 >/dev/null 2>&1 &
exit 0
)script";

void replace_all(std::string& text, std::string_view mark, std::string_view value) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
    text.replace(at, mark.size(), value);
  }
}

}  // namespace

std::optional<std::string> apply_script(std::string_view tag) {
  if (!parse_version(tag)) return std::nullopt;
  std::string script(kTemplate);
  replace_all(script, "@TAG@", tag);
  replace_all(script, "@PACKAGE@", kPackageName);
  return script;
}

}  // namespace bowlside2::update
