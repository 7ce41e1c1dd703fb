"""Helpers shared by the test scripts that drive the built game: failures,
the frame hash the state dumps carry, the PNG reader for screenshots and the
command line that picks one case. Standard library only.

Importing it gives this process, and every game it starts, a private home:
HOME and the XDG folders point into a temporary folder removed at exit, so no
test reads or writes the real player's files.

A script in a folder beside this one imports it after
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
"""

import argparse
import atexit
import os
import shutil
import sys
import tempfile
import zlib


def _isolate_home():
    home = tempfile.mkdtemp(prefix="voq-home-")
    atexit.register(shutil.rmtree, home, ignore_errors=True)
    os.environ["HOME"] = home
    for variable, folder in (("XDG_DATA_HOME", ".local/share"), ("XDG_CONFIG_HOME", ".config"),
                             ("XDG_CACHE_HOME", ".cache"), ("XDG_STATE_HOME", ".local/state")):
        os.environ[variable] = os.path.join(home, folder)


_isolate_home()


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def fnv1a64(data):
    """The 64-bit FNV-1a hash, as the state dump prints it: 16 hex digits."""
    h = 0xCBF29CE484222325
    for b in data:
        h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return f"{h:016x}"


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def read_png_rgb(path):
    """Width, height and R, G, B bytes of an 8-bit RGB, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    check(header is not None, f"{path} has no header chunk")
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    check(header[8] == 8 and header[9] == 2 and header[12] == 0,
          f"{path}: expected 8-bit RGB without interlace")
    raw = zlib.decompress(idat)
    stride = width * 3
    out = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 0xFF
        out += line
        prev = line
    return width, height, bytes(out)


def run_case_from_command_line(cases, work_prefix=None):
    """Runs the case that --case names with the game that --voq names and
    returns the exit status. With a work_prefix the case also gets a fresh
    temporary folder, removed afterwards."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--voq", required=True)
    parser.add_argument("--case", required=True, choices=sorted(cases))
    args = parser.parse_args()
    voq = os.path.abspath(args.voq)
    try:
        if work_prefix is None:
            cases[args.case](voq)
        else:
            with tempfile.TemporaryDirectory(prefix=work_prefix) as work:
                cases[args.case](voq, work)
    except Failure as failure:
        print(f"FAIL {args.case}: {failure}", file=sys.stderr)
        return 1
    print(f"ok {args.case}")
    return 0
