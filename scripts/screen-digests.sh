#!/usr/bin/env bash
# Records or compares the final screens of every picture of a folder (the
# real corpus by default) shown by the built program in a pseudo-terminal
# through libvterm, as digests, in 80x25 and in a small odd window where the
# art wraps and scrolls. Record before a change that must not change what
# users see, compare after; the digests stay outside the project.
# Usage: scripts/screen-digests.sh record|compare DIGEST-FILE [build-folder] [picture-folder]
set -euo pipefail
mode=${1:?usage: screen-digests.sh record|compare DIGEST-FILE [build] [folder]}
digests=${2:?usage: screen-digests.sh record|compare DIGEST-FILE [build] [folder]}
build=${3:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${4:-$root/../shared/corpus/real}
program=${PROGRAM:-$build/tintrove}
tool="$build/bench/screen_digests"
[ -x "$tool" ] || { echo "screen-digests: no $tool; build the screen_digests target" >&2; exit 1; }
[ -x "$program" ] || { echo "screen-digests: no $program" >&2; exit 1; }

files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(find "$folder" -type f -print0 | sort -z)
case "$mode" in
  record)
    "$tool" "$program" 80x25,43x13 "${files[@]}" > "$digests"
    echo "screen-digests: $(wc -l < "$digests") screens recorded in $digests"
    ;;
  compare)
    now=$(mktemp)
    trap 'rm -f "$now"' EXIT
    "$tool" "$program" 80x25,43x13 "${files[@]}" > "$now"
    if diff "$digests" "$now"; then
      echo "screen-digests: all $(wc -l < "$now") screens as recorded"
    else
      echo "screen-digests: screens differ (left: recorded, right: now)" >&2
      exit 1
    fi
    ;;
  *) echo "screen-digests: record or compare" >&2; exit 2 ;;
esac
