/*
 * Builds the shell script that puts an unpacked release over an installation, by filling three
 * marks in a fixed text. When run, the script asks for the lock, waits about 60 seconds at most
 * for the launcher's process to end, clears what an earlier run left, copies the release beside
 * the installed files, swaps the folders in and replaces the launcher after them. The clearing has
 * to come before the copying, because cp -R into a folder that already exists would nest the new
 * copy inside it. A folder or launcher that cannot be copied or swapped leads to abandon, which
 * undoes the swaps in reverse order.
 */
#include "launcher/update/apply_script.h"

#include "launcher/update/release.h"
#include "launcher/update/update_lock.h"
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
# The launcher's start-up looks for a cut-off update only while it holds a
# lock on the installation's lock file, @LOCK@: this script holds the same
# lock from here until after its last change, so a launcher started meanwhile
# waits for it and sees the old release whole or the new one. The file is
# opened for writing, as NFS and CIFS need for an exclusive lock; whichever
# of the two comes first makes it, and it stays. One that is there but cannot
# be opened for writing is opened for reading, which locks on a local disk;
# its owner and mode stay. The lock goes with this shell, also when it is
# killed, and the launchers it starts are given none. Where no lock can be
# had, the update goes on without it; $why says why.
lock() {
  if ! command -v flock >/dev/null 2>&1; then why="no flock program"; return 1; fi
  if [ ! -e "@LOCK@" ]; then
    why=$(mkdir -p "$(dirname "@LOCK@")" 2>&1 && { : >>"@LOCK@"; } 2>&1) || return 1
  fi
  if ! { command exec 9>>"@LOCK@"; } 2>/dev/null; then
    # The reason the open for writing gave, also when no reading helps.
    why=$( { : >>"@LOCK@"; } 2>&1)
    [ -f "@LOCK@" ] && { command exec 9<"@LOCK@"; } 2>/dev/null || return 1
  fi
  why=$(flock 9 2>&1)
}
lock
locked=$?
mkdir -p Logs
LOG=Logs/update.txt
rm -f "$here/failed.txt"
stamp() { date '+%Y-%m-%d %H:%M:%S'; }
failed() {
  echo "$(stamp) FAILED: the update to @TAG@ did not finish; the files that were being replaced may be a mix of both versions, extract the release zip over this folder" >>"$LOG"
  echo failed >"$here/failed.txt"
  exec 9>&-
  if [ -f Bowlside2 ]; then nohup ./Bowlside2 >/dev/null 2>&1 & fi
  exit 1
}
# The release is copied beside the installed files as NAME.update-new; then
# each installed folder is renamed aside to NAME.update-old and its copy
# renamed into place, and the launcher last is replaced by a rename over the
# old file. The old files go only once all of that has succeeded; a failed
# step renames them back. So the installation is the old one or the new one,
# whole, at every moment but the renames themselves.
folders="Build Licenses"
swapped=""
present() { [ -e "$1" ] || [ -L "$1" ]; }
# What a run that was cut off left: a folder it had set aside and not yet
# replaced goes back into place; its copies and the old folders of a finished
# run go.
recover() {
  for name in $folders; do
    if ! present "$name" && [ -d "$name.update-old" ]; then
      mv -T "$name.update-old" "$name" 2>>"$LOG" || return 1
    fi
  done
  rm -rf Build.update-new Licenses.update-new Bowlside2.update-new README.md.update-new \
    Build.update-old Licenses.update-old 2>>"$LOG"
}
put_back() {
  if present "$1.update-old"; then mv -T "$1.update-old" "$1" 2>>"$LOG"; fi
}
swap_in() {
  if present "$1"; then mv -T "$1" "$1.update-old" 2>>"$LOG" || return 1; fi
  mv -T "$1.update-new" "$1" 2>>"$LOG" || { put_back "$1"; return 1; }
  swapped="$1 $swapped"
}
# Takes the new folders out of place again, the latest first, puts the old
# ones back and removes the copies; a folder that could not be put back stays
# aside for the next run.
abandon() {
  for name in $swapped; do
    mv -T "$name" "$name.update-new" 2>>"$LOG" && put_back "$name"
  done
  rm -rf Build.update-new Licenses.update-new Bowlside2.update-new README.md.update-new 2>>"$LOG"
  failed
}
if [ "$locked" != 0 ]; then
  # The system's reason ends the last line the failed step wrote.
  why=${why##*: }
  echo "$(stamp) cannot lock @LOCK@ (${why:-flock failed}): going on without the lock, so a launcher started meanwhile will not wait for the update" >>"$LOG"
fi
echo "$(stamp) update to @TAG@: waiting for the launcher to close" >>"$LOG"
waited=0
while kill -0 "$1" 2>/dev/null; do
  waited=$((waited + 1))
  if [ "$waited" -gt 60 ]; then failed; fi
  sleep 1
done
for name in $folders; do [ -d "$STAGE/$name" ] || failed; done
recover || failed
for name in $folders; do cp -R "$STAGE/$name" "$name.update-new" 2>>"$LOG" || abandon; done
cp "$STAGE/Bowlside2" Bowlside2.update-new 2>>"$LOG" || abandon
# The launcher keeps the permissions the installed one has.
if [ -f Bowlside2 ]; then chmod --reference=Bowlside2 Bowlside2.update-new 2>/dev/null; fi
cp "$STAGE/README.md" README.md.update-new 2>/dev/null || rm -f README.md.update-new
for name in $folders; do swap_in "$name" || abandon; done
mv -f -T Bowlside2.update-new Bowlside2 2>>"$LOG" || abandon
if [ -f README.md.update-new ]; then mv -f -T README.md.update-new README.md 2>/dev/null; fi
rm -rf Build.update-old Licenses.update-old README.md.update-new 2>>"$LOG"
echo "$(stamp) updated to @TAG@" >>"$LOG"
rm -rf "$here/unpack"
rm -f "$here/@PACKAGE@"
exec 9>&-
nohup ./Bowlside2 >/dev/null 2>&1 &
exit 0
)script";

void replace_all(std::string& text, std::string_view mark, std::string_view value) {
  // The search resumes behind the inserted value, so a value that contains the mark is not
  // expanded again and the loop ends. With a 5-character mark at offset 100 and a 4-character
  // value, it goes on at 104. The mark must not be empty, since an empty one is found at every
  // position.
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
    text.replace(at, mark.size(), value);
  }
}

}  // namespace

std::optional<std::string> apply_script(std::string_view tag) {
  // The tag ends up inside double-quoted words of the script, where the shell would act on a
  // quote, a dollar sign or a backquote, so a tag that parse_version refuses yields no script at
  // all.
  if (!parse_version(tag)) return std::nullopt;
  // The template spells out its file names, while put_right_cut_off_update looks for leftovers by
  // the constants in apply_script.h, so both have to change together. The order of steps counts as
  // well: the launcher's copy is made before the first folder is swapped and renamed after the
  // last, and the start-up repair takes a copy still waiting as the sign to roll back.
  std::string script(kTemplate);
  // Each pass also scans what the passes before it put in, so a value must not contain a mark that
  // is replaced after it.
  replace_all(script, "@TAG@", tag);
  replace_all(script, "@PACKAGE@", kPackageName);
  // The script changes to the installation's root before it uses this path, so a relative path
  // counts from there.
  replace_all(script, "@LOCK@", kLockFile);
  return script;
}

}  // namespace bowlside2::update
