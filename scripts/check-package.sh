#!/usr/bin/env bash
# The Debian package as a user gets it: lintian finds no error and no
# warning in it, and the program unpacked from it (dpkg -x, into a scratch
# root) exports a real picture to standard output.
# Usage: scripts/check-package.sh [package-build-folder]   (default build-package)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$root/build-package}
shopt -s nullglob
packages=("$folder"/tintrove_*.deb)
[ ${#packages[@]} -eq 1 ] || {
  echo "check-package: expected one tintrove_*.deb in $folder (make package)" >&2
  exit 1
}
deb=${packages[0]}

echo "== lintian $(basename "$deb")"
# Informational tags are shown, not failed on.
lintian --fail-on error,warning --display-info "$deb" 2>&1 | { grep -v '^running with root privileges' || true; }
echo "== files"
dpkg-deb -c "$deb" | awk '{ print $1, $6 }'

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch"
art="$root/../shared/corpus/real/NuSkooler__enigma-bbs/CONNECT1.ANS"
[ -f "$art" ] || art="$root/examples/01-title.ans"
echo "== the unpacked program: $(basename "$art") /EXPORT utf8 /OUTPUT -"
"$scratch/usr/bin/tintrove" "$art" /EXPORT utf8 /OUTPUT - > "$scratch/picture.txt"
lines=$(wc -l < "$scratch/picture.txt")
[ "$lines" -gt 0 ] || { echo "check-package: the export is empty" >&2; exit 1; }
echo "exported $lines lines, $(wc -c < "$scratch/picture.txt") bytes"
