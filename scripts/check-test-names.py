#!/usr/bin/env python3
"""Checks that every test CTest lists in a build folder has a name of at most
56 characters.

ctest pads the name column of its result lines to the longest name it runs,
so one long name widens every line; with names of 56 characters or fewer a
line ("  12/345 Test  #67: <name> ....   Passed   12.34 sec") fits in 100
columns. The names are read from `ctest -N`, as ctest shows them (a
parameterised test as Prefix/Suite.Test/Parameter). Prints every name that is
too long, with its length, and exits 1 when there is one.

Usage: scripts/check-test-names.py BUILD_DIR [CTEST]
  CTEST: the ctest program to ask (default: ctest on the PATH)
"""
import re
import subprocess
import sys

LIMIT = 56

# "  Test  #12: Suite.Name", as `ctest -N` lists each test.
LISTED = re.compile(r"^\s*Test\s+#\d+: (\S+)\s*$")


def listed_names(build_dir, ctest):
    listing = subprocess.run(
        [ctest, "-N"], cwd=build_dir, capture_output=True, text=True, check=False
    )
    if listing.returncode != 0:
        sys.exit(f"check-test-names: `ctest -N` failed in {build_dir}:\n{listing.stderr}")
    return [m.group(1) for m in map(LISTED.match, listing.stdout.splitlines()) if m]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build_dir = sys.argv[1]
    ctest = sys.argv[2] if len(sys.argv) == 3 else "ctest"
    names = listed_names(build_dir, ctest)
    if not names:
        sys.exit(f"check-test-names: `ctest -N` lists no tests in {build_dir}")
    too_long = [name for name in names if len(name) > LIMIT]
    for name in too_long:
        print(f"{len(name)} {name}")
    if too_long:
        print(f"check-test-names: the names above are longer than {LIMIT} characters")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
