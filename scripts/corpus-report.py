#!/usr/bin/env python3
"""Corpus report: one Markdown table row per file of the real-art corpus.

For every file it works out where the picture ends (first 0x1A, else the
start of the SAUCE trailer, else the end of the file), what the file uses
(SAUCE, comments, iCE flag, width, NUL bytes, ANSI music, terminal strings,
extended and aixterm colours, blink), and whether tintrove, with its output
going into a pipe, stops writing exactly where the picture ends.

  scripts/corpus-report.py [--program PATH] [--features-only] [CORPUS_DIR]

CORPUS_DIR defaults to <repo>/../shared/corpus/real and PATH to
<repo>/build/tintrove. Python 3 standard library only; the corpus is only
read, never written.
"""
import argparse
import os
import pathlib
import re
import subprocess
import sys

REPO = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_CORPUS = REPO.parent / "shared" / "corpus" / "real"
DEFAULT_PROGRAM = REPO / "build" / "tintrove"

ESC = 0x1B
SUB = 0x1A
SAUCE_SIZE = 128
COMMENT_LINE = 64
TAIL_BYTES = 16          # how much of the picture's last text must match
RUN_TIMEOUT = 20         # seconds per file

# Bytes that opens a terminal string after ESC: OSC, DCS, SOS, PM, APC.
STRING_OPENERS = {ord("]"): "OSC", ord("P"): "DCS", ord("X"): "SOS",
                  ord("^"): "PM", ord("_"): "APC"}
# What may stand between ESC[M / ESC[N and the 0x0E that ends the tune.
MUSIC_CHARS = set(b"ABCDEFGabcdefgLlOoTtPpMmNnSsFfBb0123456789#+-.<> ,")
MUSIC_MAX = 4096

FEATURES = ["music", "termstr", "xcolour", "aixterm", "blink"]


# ---------------------------------------------------------------- trailer --

def read_trailer(data):
    """Returns a dict describing the SAUCE trailer, or None without one."""
    if len(data) < SAUCE_SIZE:
        return None
    rec = data[-SAUCE_SIZE:]
    if rec[:5] != b"SAUCE":
        return None
    start = len(data) - SAUCE_SIZE
    count = rec[104]
    found = 0
    if count:
        block = start - 5 - COMMENT_LINE * count
        if block >= 0 and data[block:block + 5] == b"COMNT":
            found = count
            start = block
    return {
        "start": start,
        "comments": found,
        "ice": bool(rec[105] & 0x01),
        "width": int.from_bytes(rec[96:98], "little"),
    }


def picture_end(data, trailer):
    """Offset where the picture stops, and why."""
    end, why = len(data), "eof"
    if trailer is not None and trailer["start"] < end:
        end, why = trailer["start"], "SAUCE"
    sub = data.find(bytes([SUB]))
    if sub != -1 and sub <= end:
        end, why = sub, "^Z"
    return end, why


# ---------------------------------------------------------- escape scanner --

def music_length(data, pos):
    """If an ESC [ M / ESC [ N tune starts at pos (the ESC), returns the
    length of the whole thing up to and including its 0x0E; else 0."""
    if data[pos + 1:pos + 2] != b"[" or data[pos + 2:pos + 3] not in (b"M", b"N"):
        return 0
    i = pos + 3
    limit = min(len(data), i + MUSIC_MAX)
    while i < limit and data[i] in MUSIC_CHARS:
        i += 1
    if i < limit and data[i] == 0x0E and i > pos + 3:
        return i + 1 - pos
    return 0


def scan(data):
    """Walks the picture bytes once. Returns (text, offsets, sgrs, counts):
    the text with every escape sequence removed, the file offset of every
    text byte, the parameter strings of all SGR sequences, and counts of
    music and terminal strings."""
    text = bytearray()
    offsets = []
    sgrs = []
    music = 0
    strings = {}
    i, n = 0, len(data)
    while i < n:
        b = data[i]
        if b != ESC:
            text.append(b)
            offsets.append(i)
            i += 1
            continue
        if i + 1 >= n:
            break                       # a lone ESC at the very end
        nxt = data[i + 1]
        tune = music_length(data, i)
        if tune:
            music += 1
            i += tune
            continue
        if nxt == ord("["):
            j = i + 2
            while j < n and 0x30 <= data[j] <= 0x3F:
                j += 1
            params_end = j
            while j < n and 0x20 <= data[j] <= 0x2F:
                j += 1
            if j < n and 0x40 <= data[j] <= 0x7E:
                if data[j] == ord("m") and params_end == j:
                    sgrs.append(data[i + 2:params_end])
                j += 1
            i = j
            continue
        if nxt in STRING_OPENERS:
            name = STRING_OPENERS[nxt]
            strings[name] = strings.get(name, 0) + 1
            j = i + 2
            while j < n:
                if data[j] == 0x07:
                    j += 1
                    break
                if data[j] == ESC and j + 1 < n and data[j + 1] == ord("\\"):
                    j += 2
                    break
                j += 1
            i = j
            continue
        j = i + 1
        while j < n and 0x20 <= data[j] <= 0x2F:
            j += 1
        if j < n and 0x30 <= data[j] <= 0x7E:
            j += 1
        i = j
    return bytes(text), offsets, sgrs, music, strings


def sgr_features(sgrs):
    """Looks through SGR parameter strings for extended colours, aixterm
    bright colours and blink."""
    ext, aix, blink = set(), 0, 0
    for raw in sgrs:
        if raw[:1] in (b"?", b">", b"<", b"="):
            continue                    # private forms are not colours
        if b":" in raw:
            ext.add("colon")
        fields = raw.replace(b":", b";").split(b";")
        values = []
        for f in fields:
            try:
                values.append(int(f) if f else 0)
            except ValueError:
                values.append(-1)
        k = 0
        while k < len(values):
            v = values[k]
            if v in (38, 48) and k + 1 < len(values) and values[k + 1] in (5, 2):
                ext.add("256" if values[k + 1] == 5 else "rgb")
                k += 3 if values[k + 1] == 5 else 5
                continue
            if 90 <= v <= 97 or 100 <= v <= 107:
                aix += 1
            elif v == 5:
                blink += 1
            k += 1
    return ext, aix, blink


# --------------------------------------------------------- run the program --

BLANK = set(range(0x00, 0x21)) | {0x7F, 0xFF}


def non_blank(data):
    return bytes(b for b in data if b not in BLANK)


def non_blank_with_offsets(text, offsets):
    keep = [(b, o) for b, o in zip(text, offsets) if b not in BLANK]
    return bytes(b for b, _ in keep), [o for _, o in keep]


def locate(needle, hay, hay_offsets, end):
    """Where in the file the bytes of needle were last found, preferring a
    place inside the picture; None if nowhere."""
    if not needle:
        return None
    places = [m.start() for m in re.finditer(re.escape(needle), hay)]
    if not places:
        return None
    after = [p for p in places if hay_offsets[p] >= end]
    before = [p for p in places if hay_offsets[p] < end]
    p = before[-1] if before else after[0]
    return hay_offsets[p + len(needle) - 1]


def judge(program, path, data, end, picture_text, trailer):
    """Runs the program on one file and says whether it ends right."""
    env = {k: v for k, v in os.environ.items() if k != "TERM"}
    try:
        res = subprocess.run([str(program), str(path), "/NP"],
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, timeout=RUN_TIMEOUT,
                             env=env, start_new_session=True)
    except subprocess.TimeoutExpired:
        return False, "timed out after %ds" % RUN_TIMEOUT
    except OSError as e:
        return False, "cannot run: %s" % (e.strerror or e)
    out = res.stdout
    if res.returncode != 0:
        msg = res.stderr.decode("utf-8", "replace").strip().splitlines()
        tail = (": " + msg[-1][:60]) if msg else ""
        return False, "exit %d%s" % (res.returncode, tail)

    picture = data[:end]
    problems = []
    if SUB in out:
        problems.append("0x1A written")
    if b"SAUCE00" in out and b"SAUCE00" not in picture:
        problems.append("trailer drawn")
    if b"COMNT" in out and b"COMNT" not in picture:
        problems.append("comments drawn")

    want = non_blank(picture_text)[-TAIL_BYTES:]
    got_all = non_blank(out)
    got = got_all[-len(want):] if want else got_all[-TAIL_BYTES:]
    if want != got:
        if not got_all:
            problems.append("no output")
        elif want and got_all.endswith(non_blank(
                picture_text.decode("cp437").encode("utf-8"))[-TAIL_BYTES:]):
            problems.append("text recoded to UTF-8")
        else:
            # Find where the output's last text sits in the whole file.
            whole, woff, _, _, _ = scan(data)
            hay, hay_off = non_blank_with_offsets(whole, woff)
            probe = got_all[-TAIL_BYTES:]
            at = locate(probe, hay, hay_off, end)
            if at is None:
                if not problems:
                    problems.append("last text not in file")
            elif at >= end:
                if not problems:
                    problems.append("draws past end (to byte %d)" % at)
            else:
                problems.append("stops early at byte %d" % at)
    if problems:
        return False, ", ".join(problems)
    return True, ""


# ------------------------------------------------------------------ report --

def cell(s):
    return str(s).replace("|", "\\|")


def main():
    ap = argparse.ArgumentParser(
        description="Markdown report of the real-art corpus: features per "
                    "file and whether tintrove ends each picture right.")
    ap.add_argument("corpus", nargs="?", default=str(DEFAULT_CORPUS),
                    metavar="CORPUS_DIR")
    ap.add_argument("--program", default=str(DEFAULT_PROGRAM), metavar="PATH")
    ap.add_argument("--features-only", action="store_true",
                    help="do not run the program")
    args = ap.parse_args()

    corpus = pathlib.Path(args.corpus)
    if not corpus.is_dir():
        sys.exit("corpus-report: no such directory: %s" % corpus)
    files = sorted(p for p in corpus.rglob("*") if p.is_file())
    program = pathlib.Path(args.program)
    run = not args.features_only
    missing = run and not (program.is_file() and os.access(program, os.X_OK))

    header = ["file", "bytes", "picture end", "SAUCE", "cmt", "iCE", "width",
              "NUL", "features"]
    if run:
        header.append("ends right")
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join(["---", "---:", "---:", "---", "---:", "---",
                          "---:", "---:", "---"] + (["---"] if run else [])) + "|")

    totals = {"SAUCE": 0, "comments": 0, "iCE": 0, "NUL": 0, "^Z": 0}
    totals.update({f: 0 for f in FEATURES})
    right = judged = 0
    for path in files:
        data = path.read_bytes()
        trailer = read_trailer(data)
        end, why = picture_end(data, trailer)
        picture = data[:end]
        text, _, sgrs, music, strings = scan(picture)
        ext, aix, blink = sgr_features(sgrs)
        nul = picture.count(0)

        tags = []
        if music:
            tags.append("music")
            totals["music"] += 1
        if strings:
            tags.append("termstr:" + "/".join(sorted(strings)))
            totals["termstr"] += 1
        if ext:
            tags.append("xcol:" + "/".join(sorted(ext)))
            totals["xcolour"] += 1
        if aix:
            tags.append("aix")
            totals["aixterm"] += 1
        if blink:
            tags.append("blink")
            totals["blink"] += 1
        if nul:
            totals["NUL"] += 1
        if SUB in data:
            totals["^Z"] += 1
        if trailer:
            totals["SAUCE"] += 1
            totals["comments"] += 1 if trailer["comments"] else 0
            totals["iCE"] += 1 if trailer["ice"] else 0

        row = [cell(path.relative_to(corpus).as_posix()), len(data),
               "%d %s" % (end, why),
               "yes" if trailer else "no",
               trailer["comments"] if trailer else "-",
               ("yes" if trailer["ice"] else "no") if trailer else "-",
               trailer["width"] if trailer else "-",
               nul, " ".join(tags) or "-"]
        if run:
            if missing:
                row.append("program missing")
            else:
                ok, reason = judge(program, path, data, end, text, trailer)
                judged += 1
                right += ok
                row.append("yes" if ok else cell("no: " + reason))
        print("| " + " | ".join(str(c) for c in row) + " |")

    print()
    feats = ", ".join("%s %d" % (k, v) for k, v in totals.items())
    if not run:
        ends = "program not run (--features-only)"
    elif missing:
        ends = "program not found at %s" % program
    else:
        ends = "%d of %d files end right" % (right, judged)
    print("Summary: %d files; %s; files with: %s" % (len(files), ends, feats))


if __name__ == "__main__":
    main()
