#!/usr/bin/env python3
"""The installed game, staged below a temporary DESTDIR as a packager would.

Installs the build, then checks what a desktop and a distribution expect:
exactly the files the game should bring, a desktop entry and an AppStream
metainfo file that their validators accept and that agree with each other and
with the program, the icon in every theme size, a manual page that formats
without warnings and documents every option, and an installed program that
runs from anywhere, with nothing in it that would make two builds of one
commit differ. Finally the uninstall removes every file again.

The staged install writes its own manifest (install_manifest_Unspecified.txt),
so the build's install_manifest.txt from a real `make install` is left alone.

Usage: install_test.py --build DIR --source DIR
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

sys.dont_write_bytecode = True  # leave no cache beside the test scripts
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from voq_test_util import Failure, check  # noqa: E402

PREFIX = "/usr"
APP_ID = "io.github.voq.Voq"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 96, 128, 256)
EXPECTED_FILES = {
    "bin/voq",
    "libexec/voq/voq-window.so",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    "share/man/man6/voq.6",
    "share/doc/voq/README.md",
    "share/licenses/voq/LICENSE",
} | {f"share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in ICON_SIZES}
# Every option the game takes; --help and the manual page must each describe all.
OPTIONS = ("--scale", "--fullscreen", "--mute", "--seed", "--ranking", "--start", "--preset",
           "--autoplay", "--replay", "--record", "--headless", "--frames", "--dump",
           "--dump-every", "--shot", "--help", "--version")
MAN_SECTIONS = ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "CONTROLS", "FILES", "ENVIRONMENT",
                "EXIT STATUS")


def run(args, env=None, cwd=None):
    done = subprocess.run(args, capture_output=True, text=True, env=env, cwd=cwd, timeout=120)
    return done.returncode, done.stdout, done.stderr


def files_below(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def read_png_header(path):
    """Width, height, bit depth and colour type, with every chunk's CRC checked."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG file")
    pos, header, idat = 8, None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        check(zlib.crc32(kind + body) == crc, f"{path}: bad CRC in {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    return width, height, depth, colour, zlib.decompress(idat)


def rgba_alpha(raw, width, x, y):
    """Alpha of one pixel of unfiltered 8-bit RGBA rows (the generator writes filter 0)."""
    stride = 1 + width * 4
    check(raw[y * stride] == 0, "icon rows are expected unfiltered")
    return raw[y * stride + 1 + x * 4 + 3]


class InstallTest:
    def __init__(self, build, source, stage):
        self.build = build
        self.source = source
        self.stage = stage
        self.root = os.path.join(stage, PREFIX.lstrip("/"))
        self.env = dict(os.environ, DESTDIR=stage)
        self.manifest = os.path.join(build, "install_manifest_Unspecified.txt")

    def path(self, relative):
        return os.path.join(self.root, relative)

    def install(self):
        status, out, err = run(["cmake", "--install", self.build, "--prefix", PREFIX,
                                "--component", "Unspecified"], env=self.env)
        check(status == 0, f"the install failed: {err.strip() or out.strip()}")
        found = files_below(self.stage)
        expected = {os.path.join(PREFIX.lstrip("/"), f) for f in EXPECTED_FILES}
        check(found == expected, f"installed files differ: missing {sorted(expected - found)}, "
                                 f"unexpected {sorted(found - expected)}")
        print(f"  installed {len(found)} files below DESTDIR{PREFIX}")

    def check_program(self):
        voq = self.path("bin/voq")
        check(os.access(voq, os.X_OK), "bin/voq is not executable")
        with tempfile.TemporaryDirectory() as elsewhere:
            status, out, _ = run([voq, "--version"], cwd=elsewhere)
            check(status == 0 and re.fullmatch(r"voq \d+\.\d+\.\d+\n", out),
                  f"installed voq --version: {out!r}")
            self.version = out.split()[1]
            status, self.help_text, _ = run([voq, "--help"], cwd=elsewhere)
            check(status == 0, "installed voq --help failed")
            # Nothing beside it: the art and sound are inside the program.
            status, _, err = run([voq, "--headless", "--frames", "60", "--ranking", "r.dat"],
                                 cwd=elsewhere)
            check(status == 0, f"the installed game did not run headless: {err.strip()}")
        for option in OPTIONS:
            described = re.search(rf"^\s+{re.escape(option)}(?![\w-])[^\n]*\S\s+\S", self.help_text,
                                  re.MULTILINE)
            check(described is not None, f"--help does not describe {option}")
        print(f"  voq {self.version} runs from anywhere; --help describes all "
              f"{len(OPTIONS)} options")

    def check_window_module(self):
        """The window, its sound and its pads come from their module: the
        program itself needs no SDL library, the module does, and the
        installed program finds it and plays a few frames in a window."""
        def needed(path):
            _, out, _ = run(["readelf", "-d", path])
            return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)
        program = needed(self.path("bin/voq"))
        module = needed(self.path("libexec/voq/voq-window.so"))
        check(program and not any("SDL" in name for name in program),
              f"bin/voq needs an SDL library: {program}")
        check(any(name.startswith("libSDL2-2.0") for name in module) and
              any(name.startswith("libSDL2_mixer") for name in module),
              f"the window module does not need SDL2 and SDL2_mixer: {module}")
        with tempfile.TemporaryDirectory() as elsewhere:
            env = dict(os.environ, HOME=elsewhere, XDG_DATA_HOME=os.path.join(elsewhere, "data"),
                       XDG_CONFIG_HOME=os.path.join(elsewhere, "config"),
                       SDL_VIDEODRIVER="offscreen")
            env.pop("DISPLAY", None)
            env.pop("WAYLAND_DISPLAY", None)
            ranking = os.path.join(elsewhere, "r.dat")
            run([self.path("bin/voq"), "--headless", "--frames", "1", "--ranking", ranking],
                env=env, cwd=elsewhere)
            status, _, err = run([self.path("bin/voq"), "--autoplay", "--mute", "--frames", "3",
                                  "--ranking", ranking], env=env, cwd=elsewhere)
            check(status == 0, f"the installed game did not open its window: {err.strip()}")
        print(f"  the window is a module: bin/voq needs {len(program)} libraries, "
              f"the module {len(module)}")

    def check_desktop_entry(self):
        entry = self.path(f"share/applications/{APP_ID}.desktop")
        status, out, err = run(["desktop-file-validate", entry])
        check(status == 0 and not (out + err).strip(),
              f"desktop-file-validate: {(out + err).strip()}")
        with open(entry) as f:
            keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        check(keys.get("Icon") == APP_ID, f"desktop entry Icon={keys.get('Icon')}")
        check(keys.get("Exec", "").split()[0] == "voq", f"desktop entry Exec={keys.get('Exec')}")
        check("Game" in keys.get("Categories", "").split(";"), "the entry is not in Game")
        # Docks match a window to its entry by the window's class (X11) or app id (Wayland).
        check(keys.get("StartupWMClass") == APP_ID,
              f"desktop entry StartupWMClass={keys.get('StartupWMClass')}")
        print("  desktop-file-validate: no complaints")

    def check_metainfo(self):
        metainfo = self.path(f"share/metainfo/{APP_ID}.metainfo.xml")
        status, out, err = run(["appstreamcli", "validate", "--no-net", "--no-color", metainfo])
        complaints = [line for line in (out + err).splitlines() if re.match(r"[EWI]: ", line)]
        check(status == 0 and not complaints, f"appstreamcli validate: {(out + err).strip()}")
        component = ElementTree.parse(metainfo).getroot()
        check(component.findtext("id") == APP_ID, f"metainfo id {component.findtext('id')}")
        check(component.findtext("launchable") == f"{APP_ID}.desktop",
              "the metainfo does not launch the desktop entry")
        check(component.findtext("provides/binary") == "voq", "the metainfo provides no binary")
        check(component.findtext("project_license") == "MIT",
              f"the metainfo's licence is {component.findtext('project_license')}")
        with open(self.path("share/licenses/voq/LICENSE")) as f:
            licence = f.read()
        check(licence.startswith("MIT License") and "the VOQ developers" in licence,
              "the installed licence is not the MIT licence of the VOQ developers")
        release = component.find("releases/release")
        check(release is not None and release.get("version") == self.version,
              f"the metainfo's release is not {self.version}")
        print(f"  appstreamcli validate: {(out + err).strip().splitlines()[-1].strip()}")

    def check_manual(self):
        page = self.path("share/man/man6/voq.6")
        status, out, err = run(["groff", "-t", "-man", "-Tutf8", "-ww", "-z", page])
        check(status == 0 and not err.strip(), f"the manual page has warnings: {err.strip()}")
        with open(page) as f:
            source = f.read()
        check(re.search(rf'^\.TH VOQ 6 "[0-9-]+" "voq {re.escape(self.version)}"', source,
                        re.MULTILINE), "the manual page's title line lacks the version")
        status, text, _ = run(["groff", "-t", "-man", "-Tutf8", "-P", "-cbou", page])
        for section in MAN_SECTIONS:
            check(re.search(rf"^{section}$", text, re.MULTILINE), f"no {section} section")
        for option in OPTIONS:
            check(re.search(rf"^\s+{re.escape(option)}(?![\w-])", text, re.MULTILINE),
                  f"the manual page does not describe {option}")
        print(f"  the manual page formats without warnings and describes all {len(OPTIONS)} "
              "options")

    def check_icons(self):
        for size in ICON_SIZES:
            icon = self.path(f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png")
            width, height, depth, colour, raw = read_png_header(icon)
            check((width, height, depth, colour) == (size, size, 8, 6),
                  f"{size}x{size} icon is {width}x{height}, depth {depth}, colour type {colour}")
            # A round badge: clear corners, a solid middle.
            corner = rgba_alpha(raw, width, 0, 0)
            middle = rgba_alpha(raw, width, size // 2, size // 2)
            check(corner == 0 and middle == 255,
                  f"{size}x{size} icon: corner alpha {corner}, middle alpha {middle}")
        print(f"  icons at {', '.join(map(str, ICON_SIZES))}: RGBA, round, clear corners")

    def check_reproducible(self):
        """Two builds of one commit must be byte-identical: the program holds
        nothing of the build's time or place, and the asset generator makes
        the same bytes on every run."""
        with open(self.path("bin/voq"), "rb") as f:
            program = f.read()
        for place in {self.build, self.source}:
            check(place.encode() not in program, f"the program holds the path {place}")
        build_date = re.search(rb"(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123]\d "
                               rb"20\d\d", program)
        check(build_date is None, f"the program holds a build date: {build_date}")
        build_time = re.search(rb"[0-2]\d:[0-5]\d:[0-5]\d", program)
        check(build_time is None, f"the program holds a build time: {build_time}")
        generator = os.path.join(self.build, "voq_assetgen")
        with tempfile.TemporaryDirectory() as work:
            made = []
            for name in ("a.cpp", "b.cpp"):
                status, _, err = run([generator, "--embed", os.path.join(work, name)])
                check(status == 0, f"the asset generator failed: {err.strip()}")
                with open(os.path.join(work, name), "rb") as f:
                    made.append(f.read())
            # The files for review go into a folder it makes when missing.
            folder = os.path.join(work, "new", "assets")
            status, _, err = run([generator, "--write-dir", folder])
            check(status == 0, f"voq_assetgen --write-dir into a new folder failed: {err.strip()}")
            written = sorted(os.listdir(folder))
            check(len(written) == 15 and "sprites.bmp" in written,
                  f"voq_assetgen --write-dir wrote {written}")
        with open(os.path.join(self.build, "generated", "assets_data.cpp"), "rb") as f:
            built = f.read()
        check(made[0] == made[1] == built, "the asset generator's output differs from run to run")
        print("  no build time or path in the program; the generated assets are the same "
              "on every run")

    def uninstall(self):
        command = ["cmake", f"-DVOQ_MANIFEST={self.manifest}", "-DVOQ_OWN_FOLDERS=share/doc/voq;share/licenses/voq",
                   "-P", os.path.join(self.source, "cmake", "uninstall.cmake")]
        status, out, err = run(command, env=self.env)
        check(status == 0, f"the uninstall failed: {err.strip()}")
        left = files_below(self.stage)
        check(not left, f"the uninstall left {sorted(left)}")
        for own in ("share/doc/voq", "share/licenses/voq"):
            check(not os.path.exists(self.path(own)), f"the uninstall left {own}")
        # A second uninstall finds nothing to do and says so, without failing.
        status, out, err = run(command, env=self.env)
        check(status == 0 and "Already gone" in out + err, "a second uninstall failed")
        print("  the uninstall removed every installed file")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the configured and built build folder")
    parser.add_argument("--source", required=True, help="the source tree")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="voq-install-") as stage:
        test = InstallTest(os.path.abspath(args.build), os.path.abspath(args.source), stage)
        try:
            test.install()
            test.check_program()
            test.check_window_module()
            test.check_desktop_entry()
            test.check_metainfo()
            test.check_manual()
            test.check_icons()
            test.check_reproducible()
            test.uninstall()
        except Failure as failure:
            print(f"install test FAILED: {failure}")
            return 1
        finally:
            if os.path.exists(test.manifest):
                os.remove(test.manifest)
    print("install test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
