#!/usr/bin/env bash
# Makes sure the Debian packages of scripts/build-deps.txt are present: those
# of the groups named on the command line, or of every group when none is.
# As root it names what is missing and installs it; otherwise it names the
# apt-get line and stops.
#
# Usage: scripts/ensure-deps.sh [GROUP...]         check (and install as root)
#        scripts/ensure-deps.sh --print [GROUP...] print the apt-get line for
#                                                  the groups, installed or not
set -euo pipefail
list="$(cd "$(dirname "$0")" && pwd)/build-deps.txt"

print_only=0
if [ "${1:-}" = --print ]; then
  print_only=1
  shift
fi
wanted=("$@")

# The groups and packages of the list, in its order.
groups=()
packages=()
group=""
line_number=0
while IFS= read -r line || [ -n "$line" ]; do
  line_number=$((line_number + 1))
  line=${line%%#*}
  read -r -a words <<<"$line" || true
  [ ${#words[@]} -eq 0 ] && continue
  if [[ ${words[0]} =~ ^\[([A-Za-z0-9_-]+)\]$ ]]; then
    group=${BASH_REMATCH[1]}
    groups+=("$group")
    continue
  fi
  if [ -z "$group" ]; then
    echo "ensure-deps: $list:$line_number: package before any [group] line" >&2
    exit 2
  fi
  take=$((${#wanted[@]} == 0))
  for w in "${wanted[@]}"; do [ "$w" = "$group" ] && take=1; done
  [ "$take" -eq 1 ] && packages+=("${words[@]}")
done <"$list"

for w in "${wanted[@]}"; do
  # A here-string, not a pipe: grep -q leaves at the first match, and the
  # printf it leaves behind would fail the test under pipefail (SIGPIPE).
  if ! grep -qxF -- "$w" <<<"$(printf '%s\n' "${groups[@]}")"; then
    echo "ensure-deps: no group '$w' in $list (groups: ${groups[*]})" >&2
    exit 2
  fi
done

if [ "$print_only" -eq 1 ]; then
  echo "sudo apt-get install --no-install-recommends ${packages[*]}"
  exit 0
fi

if ! command -v dpkg-query >/dev/null; then
  echo "ensure-deps: no dpkg here; install the equivalents of the packages in $list" >&2
  exit 1
fi

# One dpkg-query for the lot; a package it has never heard of is missing too.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF -- "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "ensure-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1 || {
    echo "ensure-deps: updating the package lists first"
    apt-get update >/dev/null &&
      apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
  }
else
  echo "Missing build dependencies (see $list). Install them with:" >&2
  echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
