# Sourced by the scripts/windows-*.sh: Wine run headless and quiet, in a
# prefix of its own inside the build folder (made on first use), with no
# offer to install Mono or Gecko. Expects BUILD to name the build folder.
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$(cd "$BUILD" && pwd)/wine}"
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
WINE=$(command -v wine || command -v wine64 || true)
if [ -z "$WINE" ]; then
  echo "windows: no wine here (apt-get install --no-install-recommends wine)" >&2
  exit 1
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$WINE" wineboot --init </dev/null >/dev/null 2>&1 || true
  "$WINE"server -w 2>/dev/null || wineserver -w 2>/dev/null || true
fi
