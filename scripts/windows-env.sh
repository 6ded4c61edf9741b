# Sourced by the scripts/windows-*.sh: Wine run headless and quiet, with no
# offer to install Mono or Gecko, every run under a time limit, and each
# script's runs in a Wine prefix of their own. Expects BUILD to name the
# build folder.
#
# A prefix is one wineserver: every program started in it shares that
# server's console objects, its registry and its shutdown. Two scripts in
# one prefix (two checkouts' CI, a developer's run beside CI's) see each
# other's processes, and the first to finish ending its server (or the
# prefix being set up or updated meanwhile) breaks the other's runs. So
# the prefix made once in the build folder (BUILD/wine) is only a template:
# each script copies it into a fresh folder (hard links: the copy takes no
# room and a second), runs there, and ends that prefix's server and removes
# it on the way out. WINEPREFIX, when set, is used as it is instead.
# Sourced with no BUILD (a developer running one test by hand), the Windows
# build folder is meant: never the current folder, which would take the
# template prefix into the checkout.
BUILD=${BUILD:-build-windows}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
WINE=$(command -v wine || command -v wine64 || true)
if [ -z "$WINE" ]; then
  echo "windows: no wine here (apt-get install --no-install-recommends wine)" >&2
  exit 1
fi
WINESERVER=$(command -v wineserver || true)
[ -z "$WINESERVER" ] && [ -x /usr/lib/wine/wineserver ] && WINESERVER=/usr/lib/wine/wineserver
[ -z "$WINESERVER" ] && [ -x /usr/lib/wine/wineserver64 ] && WINESERVER=/usr/lib/wine/wineserver64

# How long one Wine run may take, in seconds, unless the caller says.
WINE_SECONDS=${WINE_SECONDS:-600}

# wine_limited SECONDS PROGRAM [ARGUMENT...]: one Wine run ended after
# SECONDS (exit code 124, as timeout(1) gives), and killed 10 s later if it
# ignores that.
wine_limited() {
  local seconds=$1
  shift
  timeout --kill-after=10 "$seconds" "$WINE" "$@"
}

# The template, made once under a lock so that two scripts starting at once
# never set it up together. wineboot and the wait for its server are timed
# too: a prefix that cannot be made in five minutes will not be.
windows_make_template() {
  local template=$1
  (
    flock 9
    if [ ! -f "$template/system.reg" ]; then
      rm -rf "$template"
      WINEPREFIX=$template timeout --kill-after=10 300 "$WINE" wineboot --init \
        </dev/null >/dev/null 2>&1
      [ -n "$WINESERVER" ] && WINEPREFIX=$template timeout --kill-after=10 120 "$WINESERVER" -w
    fi
  ) 9>"$template.lock"
  [ -f "$template/system.reg" ]
}

windows_end_prefix() {
  if [ -n "$WINESERVER" ]; then
    timeout --kill-after=5 30 "$WINESERVER" -k >/dev/null 2>&1
    timeout --kill-after=5 30 "$WINESERVER" -w >/dev/null 2>&1
  fi
  rm -rf "$windows_private_prefix"
}

if [ -n "${WINEPREFIX:-}" ]; then
  export WINEPREFIX
else
  windows_template="$(cd "$BUILD" && pwd)/wine"
  if ! windows_make_template "$windows_template"; then
    echo "windows: no Wine prefix could be made in $windows_template" >&2
    exit 1
  fi
  windows_private_prefix=$(mktemp -d "$(cd "$BUILD" && pwd)/wine-run.XXXXXX")
  # The registry files are copied (the server writes them back); the rest
  # is linked.
  cp -al "$windows_template/." "$windows_private_prefix/"
  for hive in system.reg user.reg userdef.reg; do
    [ -f "$windows_template/$hive" ] || continue
    rm -f "$windows_private_prefix/$hive"
    cp -p "$windows_template/$hive" "$windows_private_prefix/$hive"
  done
  export WINEPREFIX=$windows_private_prefix
  trap windows_end_prefix EXIT
fi
