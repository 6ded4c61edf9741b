#!/usr/bin/env python3
"""Checks the include graph of src/ against the layering of the pipeline,
and that the code map names every file of src/.

Data flows one way: bytes, scanner, commands, console operations, screen,
painter, terminal. Each folder may include only the folders listed for it
below (and the standard library); system headers of an operating system
may be included only under src/platform/<system>/. A file counts as named
by docs/CODE-MAP.md when its path, or its stem followed by `.*`, appears in
backticks in the table of its folder's section, given from that folder
(`posix/keys.*` in the section of `src/platform/` names
src/platform/posix/keys.cpp), or anywhere as a path from `src/`. Prints every breach and
exits 1 when there is one.

Usage: scripts/check-includes.py [SRC_DIR [CODE_MAP]]
"""
import pathlib
import re
import sys

# What each folder of src/ may include besides itself.
ALLOWED = {
    "text": set(),
    "bytes": {"text"},
    "screen": {"text"},
    "vt": {"screen", "text"},
    "export": {"screen", "bytes", "text"},
    "grid": {"screen", "bytes", "text"},
    "platform": {"text"},
    "config": {"text", "platform"},
    "console": {"text", "screen", "vt", "platform"},
    "render": {"text", "bytes", "config", "console", "screen", "platform"},
    "help": {"text", "console", "platform"},
    "app": {"text", "bytes", "config", "console", "render", "help", "platform", "screen",
            "export", "grid"},
}
# Folders whose headers only their own platform folder and the composition
# root may use: the renderer and the driver see the console only through its
# operations, never the painter or the system.
FORBIDDEN = {
    "render": {"vt"},
    "screen": {"console", "platform", "vt"},
    "export": {"console", "platform", "vt", "render"},
    "grid": {"console", "platform", "vt", "render", "export"},
}
# Headers of an operating system: allowed only in src/platform/<system>/.
SYSTEM_HEADERS = re.compile(
    r"^(unistd|fcntl|termios|signal|poll|dirent|spawn|pty|util|iconv|windows|io|conio)\.h$"
    r"|^sys/|^arpa/|^netinet/")
QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s+<([^>]+)>")


def folder_of(path: pathlib.Path, src: pathlib.Path) -> list:
    return list(path.relative_to(src).parts[:-1])


def check(src: pathlib.Path) -> list:
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        parts = folder_of(path, src)
        if not parts:
            continue
        layer = parts[0]
        in_system_folder = layer == "platform" and len(parts) > 1
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            where = f"{path.relative_to(src)}:{number}"
            quoted = QUOTED.match(line)
            if quoted:
                target = quoted.group(1).split("/")
                if len(target) < 2:
                    problems.append(f"{where}: include without its folder: {quoted.group(1)}")
                    continue
                other = target[0]
                if other == layer:
                    # platform/ itself may use its system folder's headers
                    # only from inside that folder.
                    if other == "platform" and len(target) > 2 and not in_system_folder:
                        problems.append(f"{where}: {quoted.group(1)} is system code")
                    continue
                if other in FORBIDDEN.get(layer, set()) or other not in ALLOWED.get(layer, set()):
                    problems.append(f"{where}: {layer}/ may not include {quoted.group(1)}")
                elif other == "platform" and len(target) > 2:
                    problems.append(
                        f"{where}: {quoted.group(1)} is system code; use the headers of platform/")
                continue
            angled = ANGLED.match(line)
            if angled and SYSTEM_HEADERS.search(angled.group(1)) and not in_system_folder:
                problems.append(f"{where}: system header <{angled.group(1)}> outside platform/<system>/")
    return problems


BACKTICKED = re.compile(r"`([^`\s]+)`")
SECTION = re.compile(r"^#+\s+`src/([^`]*?)/?`")


def named_paths(code_map: pathlib.Path) -> set:
    """The paths under src/ that the map names: a backticked name in a
    folder's section is taken in that folder (`posix/keys.*` under
    `src/platform/` is platform/posix/keys.*); a name that begins with src/
    stands for itself anywhere. A trailing `.*` stands for any extension."""
    names = set()
    folder = None
    for line in code_map.read_text(errors="replace").splitlines():
        section = SECTION.match(line)
        if section:
            folder = section.group(1)
            continue
        if line.startswith("#"):
            folder = None
        for token in BACKTICKED.findall(line):
            if token.startswith("src/"):
                names.add(token.removeprefix("src/"))
            elif folder is not None and line.lstrip().startswith("|"):
                names.add(f"{folder}/{token}")
    return names


def names_file(names: set, relative: str) -> bool:
    stem = relative.rsplit(".", 1)[0]
    return relative in names or f"{stem}.*" in names


def unnamed_files(src: pathlib.Path, code_map: pathlib.Path) -> list:
    if not code_map.is_file():
        return [f"no code map at {code_map}"]
    names = named_paths(code_map)
    problems = []
    for path in sorted(src.rglob("*")):
        if not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        if not names_file(names, relative):
            problems.append(f"{relative}: not named in {code_map.name}")
    return problems


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "src"
    code_map = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else src.parent / "docs" / "CODE-MAP.md"
    problems = check(src) + unnamed_files(src, code_map)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-includes: {len(problems)} problem(s): the layering or the code map",
              file=sys.stderr)
        return 1
    print("check-includes: the layering holds and the code map names every file")
    return 0


if __name__ == "__main__":
    sys.exit(main())
