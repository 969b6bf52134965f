#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing, and
# the locales of scripts/locales.txt that are not generated yet (the tests
# read numbers under a locale whose decimal mark is a comma).
# Safe to run again: it installs nothing when everything is present.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < "$here/packages.txt"

if (( ${#missing[@]} == 0 )); then
  echo "setup: every package is installed"
else
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale is generated when `locale -a` lists it (as "de_DE.utf8" for
# "de_DE.UTF-8"); a missing one is enabled in /etc/locale.gen, so that a later
# locale-gen keeps it, and the locales are generated once for all of them.
normalised() { sed 's/\.UTF-8$/.utf8/I'; }
generate=()
while read -r name charset; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  if ! locale -a | grep -qxF "$(normalised <<<"$name")"; then generate+=("$name $charset"); fi
done < "$here/locales.txt"
if (( ${#generate[@]} == 0 )); then
  echo "setup: every locale is generated"
  exit 0
fi
echo "setup: generating the locales ${generate[*]}"
for line in "${generate[@]}"; do
  if grep -qxF "# $line" /etc/locale.gen; then
    "${sudo_cmd[@]}" sed -i "s/^# \(${line//./\\.}\)\$/\1/" /etc/locale.gen
  elif ! grep -qxF "$line" /etc/locale.gen; then
    echo "$line" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
done
"${sudo_cmd[@]}" locale-gen >/dev/null
