#!/usr/bin/env python3
"""The game in a real window on a virtual X display, driven like a player.

Starts Xvfb and a window manager, runs the game with a state dump, and checks
what a player would see and do: the window's size, the navy frame around the
playfield, the playfield showing exactly one of the game's frames in crisp
nearest-neighbour blocks, the pointer reaching the game's input (also while
dragging outside the window and inside full-screen letterbox bars), F11
switching full screen and back with the mapping intact, F12 saving the window
picture, and closing the window ending the game with status 0 in two seconds.

Never sleeps for a fixed time: every step polls for its effect.

Usage: window_test.py --voq PATH [--scale N | --expect-scale N] [--fullscreen] [--replayed]
       window_test.py --voq PATH --no-display
"""

import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from voq_test_util import Failure, fnv1a64, read_png_rgb  # noqa: E402

SCREEN_W, SCREEN_H = 1280, 1024
CLIENT_W, CLIENT_H = 480, 413
FIELD_X, FIELD_Y, FIELD_SIZE = 80, 40, 320
POINTER_OFFSET_X, POINTER_OFFSET_Y = 88, 48
APP_ID = "io.github.voq.Voq"  # the desktop entry's name
NAVY = bytes((0, 0, 128))
BLACK = bytes((0, 0, 0))
CLOSE_LIMIT_SECONDS = 2.0
# A first close that has not ended the run by then is taken as asking.
ASK_SECONDS = 2.5
POLL_SECONDS = 0.02
REPLAY_POINTER = (248, 208)  # client position the input log holds the pointer at
FRAMES_TO_SETTLE = 25  # a dump written in chunks shows this many frames well past an event


def wait_for(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(POLL_SECONDS)


def settled(check, timeout=10):
    """check() once the window has caught up: after a switch to or from full
    screen, a frame or two may still show the old layout."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return check()
        except Failure:
            if time.monotonic() > deadline:
                raise
        time.sleep(POLL_SECONDS)


class VirtualDisplay:
    """Xvfb on a free display number, with openbox managing the windows."""

    def __init__(self):
        self.procs = []
        self.env = dict(os.environ)

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(xvfb)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.env["DISPLAY"] = f":{number}"
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["SDL_VIDEODRIVER"] = "x11"
        self.env["SDL_AUDIODRIVER"] = "dummy"
        self.start_window_manager()
        return self

    def start_window_manager(self):
        """openbox, started again if it gives up: with many displays starting
        at once it may find a new display not yet taking connections and
        exit ("Failed to open the display"), where a second try gets in."""
        deadline = time.monotonic() + 20
        while True:
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.procs.append(wm)
            while wm.poll() is None:
                if self.window_manager_ready():
                    return
                if time.monotonic() > deadline:
                    raise Failure("timed out after 20 s waiting for the window manager")
                time.sleep(POLL_SECONDS)
            self.procs.remove(wm)
            if time.monotonic() > deadline:
                raise Failure(f"the window manager exited with status {wm.returncode}")
            time.sleep(POLL_SECONDS)

    def window_manager_ready(self):
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id" in out

    def run(self, args, check=True):
        done = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=30)
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: {done.stderr.strip()}")
        return done.stdout

    def grab(self, x, y, w, h):
        """The screen's pixels in a rectangle, as R, G, B bytes."""
        done = subprocess.run(
            ["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8", "rgb:-"],
            env=self.env, capture_output=True, timeout=30)
        if done.returncode != 0 or len(done.stdout) != w * h * 3:
            raise Failure(f"screen grab failed: {done.stderr.decode(errors='replace').strip()}")
        return done.stdout

    def __exit__(self, *exc):
        for proc in reversed(self.procs):
            proc.terminate()
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()


def write_ranking_file(voq, path, env):
    """A first start without a ranking file shows a message box; a quick
    headless run writes a valid file so the windowed run starts clean."""
    done = subprocess.run([voq, "--headless", "--frames", "1", "--mute", "--ranking", path],
                          env=env, capture_output=True, text=True, timeout=30)
    if done.returncode != 0 or not os.path.isfile(path):
        raise Failure(f"the headless run did not write {path}: {done.stderr.strip()}")


class Game:
    """One run of the game in the window, with its state dump and its messages."""

    def __init__(self, display, voq, workdir, extra_args):
        self.display = display
        self.dump_path = os.path.join(workdir, "dump.jsonl")
        self.ranking = os.path.join(workdir, "voqropsc.dat")
        self.workdir = workdir
        self.stderr_lines = []
        self.ready = threading.Event()
        write_ranking_file(voq, self.ranking, display.env)
        env = dict(display.env, VOQ_READY="1", VOQ_PACING_REPORT="1")
        self.proc = subprocess.Popen(
            [voq, "--mute", "--seed", "7", "--ranking", self.ranking, "--dump", self.dump_path]
            + extra_args, env=env, cwd=workdir, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, text=True)
        threading.Thread(target=self.read_stderr, daemon=True).start()
        wait_for(lambda: self.ready.is_set() or self.proc.poll() is not None, 30, "voq: ready")
        if not self.ready.is_set():
            raise Failure(f"the game ended before it was ready: {self.messages()}")
        self.window = self.find_window()

    def read_stderr(self):
        for line in self.proc.stderr:
            self.stderr_lines.append(line.rstrip("\n"))
            if line.strip() == "voq: ready":
                self.ready.set()

    def messages(self):
        return " | ".join(self.stderr_lines)

    def find_window(self):
        def search():
            out = self.display.run(["xdotool", "search", "--name", "^VOQ$"], check=False)
            ids = out.split()
            return ids[0] if ids else None
        return wait_for(search, 10, "a window titled VOQ")

    def geometry(self):
        out = self.display.run(["xwininfo", "-id", self.window])
        fields = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def dump_lines(self):
        """The complete lines written so far (the dump is buffered, so it arrives in chunks)."""
        try:
            with open(self.dump_path) as f:
                text = f.read()
        except FileNotFoundError:
            return []
        return [json.loads(line) for line in text.split("\n")[:-1] if line]

    def wait_for_input(self, mouse=None, buttons=None, what=""):
        seen = len(self.dump_lines())

        def arrived():
            for state in self.dump_lines()[seen:]:
                if (mouse is None or state["mouse"] == list(mouse)) and (
                        buttons is None or state["buttons"] == buttons):
                    return True
            return False
        wait_for(arrived, 10, f"the game to see {what} (mouse {mouse}, buttons {buttons}); "
                 f"last state: {self.last_input()}")

    def last_input(self):
        lines = self.dump_lines()
        return (lines[-1]["mouse"], lines[-1]["buttons"]) if lines else None

    def focus(self):
        self.display.run(["xdotool", "windowactivate", "--sync", self.window])

    def key(self, name):
        self.focus()
        self.display.run(["xdotool", "key", name])

    def close(self, asks=None):
        """Closes the window as its close button would (the window manager asks
        it to). During a game the game asks first and a second close quits:
        asks says whether it must ask (None: either). Returns the seconds the
        last request took to end the game."""
        started = time.monotonic()
        self.display.run(["wmctrl", "-i", "-c", self.window])
        asked = False
        try:
            status = self.proc.wait(timeout=ASK_SECONDS)
        except subprocess.TimeoutExpired:
            asked = True
            started = time.monotonic()
            self.display.run(["wmctrl", "-i", "-c", self.window], check=False)
            try:
                status = self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                raise Failure("closing the window did not end the game")
        took = time.monotonic() - started
        if asks is not None and asked != asks:
            raise Failure("closing the window " + ("quit without asking" if asks else
                                                   "asked first, outside a game"))
        if status != 0:
            raise Failure(f"closing the window ended the game with status {status}: "
                          f"{self.messages()}")
        if took > CLOSE_LIMIT_SECONDS:
            raise Failure(f"closing the window took {took:.2f} s to end the game")
        return took

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class WindowCases:
    """What the cases of a real-window test share: the program, a note line,
    and the game started in a window at scale 1."""

    def __init__(self, voq):
        self.voq = voq

    def note(self, text):
        print(f"  {text}", flush=True)

    def start(self, display, workdir, extra):
        return Game(display, self.voq, workdir, ["--scale", "1"] + extra)


class Layout:
    """Where the logical client area sits on the screen, in screen pixels."""

    def __init__(self, left, top, scale):
        self.left, self.top, self.scale = left, top, scale

    def point(self, x, y):
        """The screen pixel at the middle of logical client pixel (x, y)."""
        s = self.scale
        return self.left + x * s + s // 2, self.top + y * s + s // 2


def check_client_picture(rgb, width, layout, origin, replay_label=False):
    """Checks the client area in a grab and returns the hash of the playfield it shows.

    The frame around the playfield must be navy everywhere (but for the
    replay's label above the playfield, while a replay plays), and the
    playfield must be made of uniform scale x scale blocks; the blocks, read
    back as B, G, R bytes, are hashed like the game's own frame buffer.
    """
    s = layout.scale
    ox, oy = layout.left - origin[0], layout.top - origin[1]
    navy_row = NAVY * (CLIENT_W * s)
    side_left = NAVY * (FIELD_X * s)
    side_right = NAVY * ((CLIENT_W - FIELD_X - FIELD_SIZE) * s)
    field = bytearray()
    for y in range(CLIENT_H * s):
        start = ((oy + y) * width + ox) * 3
        row = rgb[start:start + CLIENT_W * s * 3]
        logical_y = y // s
        if not FIELD_Y <= logical_y < FIELD_Y + FIELD_SIZE:
            if replay_label and logical_y < FIELD_Y:
                continue
            if row != navy_row:
                raise Failure(f"client row {logical_y} is not all navy")
            continue
        if row[:len(side_left)] != side_left or row[-len(side_right):] != side_right:
            raise Failure(f"the navy frame beside client row {logical_y} is broken")
        inner = row[FIELD_X * s * 3:(FIELD_X + FIELD_SIZE) * s * 3]
        blocks = [inner[i * s * 3:i * s * 3 + 3] for i in range(FIELD_SIZE)]
        if b"".join(b * s for b in blocks) != inner:
            raise Failure(f"client row {logical_y}: playfield pixels are not {s}x{s} blocks")
        if y % s == 0:
            for b in blocks:
                field += bytes((b[2], b[1], b[0]))
        elif bytes(field[-FIELD_SIZE * 3:]) != b"".join(bytes((b[2], b[1], b[0])) for b in blocks):
            raise Failure(f"client row {logical_y}: playfield pixels are not {s}x{s} blocks")
    return fnv1a64(field)


def check_letterbox(rgb, layout):
    """Full screen: everything outside the client area is black."""
    s = layout.scale
    for y in range(SCREEN_H):
        row = rgb[y * SCREEN_W * 3:(y + 1) * SCREEN_W * 3]
        inside = layout.top <= y < layout.top + CLIENT_H * s
        if not inside:
            if row != BLACK * SCREEN_W:
                raise Failure(f"screen row {y} above or below the picture is not black")
            continue
        left = row[:layout.left * 3]
        right = row[(layout.left + CLIENT_W * s) * 3:]
        if left != BLACK * layout.left or right != BLACK * (len(right) // 3):
            raise Failure(f"the bars beside screen row {y} are not black")


class WindowTest:
    def __init__(self, args):
        self.args = args
        self.hashes_on_screen = []

    def note(self, text):
        print(f"  {text}", flush=True)

    def run(self):
        with VirtualDisplay() as display, tempfile.TemporaryDirectory() as workdir:
            extra = []
            if self.args.scale:
                extra += ["--scale", str(self.args.scale)]
            if self.args.fullscreen:
                extra += ["--fullscreen"]
            if self.args.replayed:
                log = os.path.join(workdir, "still.log")
                with open(log, "w") as f:
                    f.write("# frame x y buttons keys\n1 %d %d 0 0\n" % REPLAY_POINTER)
                extra += ["--replay", log]
            game = Game(display, os.path.abspath(self.args.voq), workdir, extra)
            try:
                self.exercise(display, game)
                took = game.close()
                self.note(f"closing the window ended the game (status 0) in {took:.2f} s")
            finally:
                game.kill()
            self.check_frames_shown(game)
            pacing = [l for l in game.stderr_lines if "pacing" in l.lower()]
            for line in pacing:
                self.note(line)

    def windowed_scale(self):
        return self.args.scale or self.args.expect_scale

    def exercise(self, display, game):
        scale = self.windowed_scale()
        if self.args.replayed:
            self.check_replay_keeps_input(display, game, scale)
            return
        if self.args.fullscreen:
            self.check_fullscreen(display, game)
            game.key("F11")
            self.wait_for_size(game, CLIENT_W * scale, CLIENT_H * scale, "the window again")
            self.check_windowed(display, game, scale)
            return
        self.check_windowed(display, game, scale)
        self.check_window_class(display, game)
        self.check_drag_outside(display, game)
        self.check_screenshot(display, game)
        game.key("F11")
        self.wait_for_size(game, SCREEN_W, SCREEN_H, "full screen")
        self.check_fullscreen(display, game)
        game.key("alt+Return")
        self.wait_for_size(game, CLIENT_W * scale, CLIENT_H * scale, "the window again")
        self.check_windowed(display, game, scale)

    def check_replay_keeps_input(self, display, game, scale):
        """An input log drives the game: the real pointer and buttons are not
        the game's, while the window's own keys still work."""
        replayed = (REPLAY_POINTER[0] - POINTER_OFFSET_X, REPLAY_POINTER[1] - POINTER_OFFSET_Y)
        x, y, _, _ = game.geometry()
        sx, sy = Layout(x, y, scale).point(100, 100)
        display.run(["xdotool", "mousemove", str(sx), str(sy), "mousedown", "3"])
        moved_at = len(game.dump_lines())
        wait_for(lambda: len(game.dump_lines()) > moved_at + FRAMES_TO_SETTLE, 10,
                 f"{FRAMES_TO_SETTLE} frames after the pointer moved")
        display.run(["xdotool", "mouseup", "3"])
        for state in game.dump_lines()[moved_at:]:
            if state["mouse"] != list(replayed) or state["buttons"] != 0:
                raise Failure(f"the real pointer reached a replayed game: {state['mouse']}, "
                              f"buttons {state['buttons']}")
        self.note("while replaying, the real pointer and buttons do not reach the game")
        game.key("F11")
        self.wait_for_size(game, SCREEN_W, SCREEN_H, "full screen")
        game.key("F11")
        self.wait_for_size(game, CLIENT_W * scale, CLIENT_H * scale, "the window again")
        self.note("while replaying, F11 still switches full screen and back")

    def wait_for_size(self, game, w, h, what):
        wait_for(lambda: game.geometry()[2:] == (w, h), 10, f"{what} ({w}x{h}); "
                 f"now {game.geometry()[2:]}")

    def check_windowed(self, display, game, scale):
        x, y, w, h = game.geometry()
        if (w, h) != (CLIENT_W * scale, CLIENT_H * scale):
            raise Failure(f"client area is {w}x{h}, expected {CLIENT_W * scale}x{CLIENT_H * scale}")
        self.note(f"client area {w}x{h} at scale {scale}")
        layout = Layout(x, y, scale)
        self.check_picture_at(display, layout, (x, y, w, h))
        self.check_pointer(display, game, layout, [(88, 48), (80, 40), (300, 200), (0, 0),
                                                   (479, 412), (250, 390)])

    def check_window_class(self, display, game):
        """Docks find the desktop entry, and with it the icon, by the window's class."""
        out = display.run(["xprop", "-id", game.window, "WM_CLASS"]).strip()
        expected = f'WM_CLASS(STRING) = "{APP_ID}", "{APP_ID}"'
        if out != expected:
            raise Failure(f"window class: {out!r}, expected {expected!r}")
        self.note(f"window class {APP_ID}, the desktop entry's name")

    def check_fullscreen(self, display, game):
        x, y, w, h = game.geometry()
        if (w, h) != (SCREEN_W, SCREEN_H):
            raise Failure(f"full screen window is {w}x{h}")
        scale = min(SCREEN_W // CLIENT_W, SCREEN_H // CLIENT_H)
        layout = Layout(x + (SCREEN_W - CLIENT_W * scale) // 2,
                        y + (SCREEN_H - CLIENT_H * scale) // 2, scale)
        def check_screen():
            rgb = display.grab(0, 0, SCREEN_W, SCREEN_H)
            check_letterbox(rgb, layout)
            return check_client_picture(rgb, SCREEN_W, layout, (0, 0))
        self.hashes_on_screen.append(settled(check_screen))
        self.note(f"full screen: picture at scale {scale}, black bars, navy frame")
        self.check_pointer(display, game, layout, [(88, 48), (300, 200), (479, 412)])
        # Pointer positions in the bars are held to the client area's edge.
        bar_y = layout.top + 200 * scale
        display.run(["xdotool", "mousemove", "2", str(bar_y)])
        game.wait_for_input(mouse=(0 - POINTER_OFFSET_X, 200 - POINTER_OFFSET_Y),
                            what="the pointer in the left bar")
        display.run(["xdotool", "mousemove", "300", str(SCREEN_H - 1)])
        game.wait_for_input(mouse=((300 - layout.left) // scale - POINTER_OFFSET_X,
                                   CLIENT_H - 1 - POINTER_OFFSET_Y),
                            what="the pointer in the bottom bar")
        self.note("full screen: pointer mapped, held to the client area in the bars")

    def check_picture_at(self, display, layout, rect):
        x, y, w, h = rect
        self.hashes_on_screen.append(
            settled(lambda: check_client_picture(display.grab(x, y, w, h), w, layout, (x, y))))
        self.note("navy frame intact, playfield in crisp blocks")

    def check_pointer(self, display, game, layout, points):
        for cx, cy in points:
            sx, sy = layout.point(cx, cy)
            display.run(["xdotool", "mousemove", str(sx), str(sy)])
            game.wait_for_input(mouse=(cx - POINTER_OFFSET_X, cy - POINTER_OFFSET_Y),
                                what=f"the pointer at client ({cx}, {cy})")
        self.note(f"pointer mapped at {len(points)} client positions")

    def check_drag_outside(self, display, game):
        """A held button captures the pointer: a drag past the edge keeps aiming.

        The right button: the intro skips ahead on it, the title menu ignores it.
        """
        x, y, _, _ = game.geometry()
        layout = Layout(x, y, self.windowed_scale())
        sx, sy = layout.point(200, 200)
        display.run(["xdotool", "mousemove", str(sx), str(sy)])
        game.wait_for_input(mouse=(200 - POINTER_OFFSET_X, 200 - POINTER_OFFSET_Y),
                            what="the pointer before the drag")
        display.run(["xdotool", "mousedown", "3"])
        game.wait_for_input(buttons=2, what="the right button held")
        display.run(["xdotool", "mousemove", str(max(0, x - 20)), str(max(0, y - 20))])
        game.wait_for_input(mouse=(-POINTER_OFFSET_X, -POINTER_OFFSET_Y), buttons=2,
                            what="the drag past the top-left corner")
        display.run(["xdotool", "mouseup", "3"])
        game.wait_for_input(buttons=0, what="the right button released")
        self.note("a drag outside the window keeps aiming; the release is seen")
        # A click without movement leaves the aim where it is. Client row 230
        # is between two title menu rows, where a left click chooses nothing.
        sx, sy = layout.point(200, 230)
        aim = (200 - POINTER_OFFSET_X, 230 - POINTER_OFFSET_Y)
        display.run(["xdotool", "mousemove", str(sx), str(sy)])
        game.wait_for_input(mouse=aim, what="the pointer before the click")
        display.run(["xdotool", "mousedown", "1"])
        game.wait_for_input(mouse=aim, buttons=1, what="the left button held")
        display.run(["xdotool", "mouseup", "1"])
        game.wait_for_input(mouse=aim, buttons=0, what="the left button released")
        self.note("a click without movement leaves the aim alone")

    def check_screenshot(self, display, game):
        game.key("F12")
        folder = os.path.join(os.environ["XDG_DATA_HOME"], "voq", "screenshots")
        shots = wait_for(lambda: glob.glob(os.path.join(folder, "voq-*.png")), 10,
                         "the F12 screenshot")
        wait_for(lambda: any("screenshot" in l for l in game.stderr_lines), 10,
                 "the screenshot message")
        width, height, rgb = read_png_rgb(shots[0])
        if (width, height) != (CLIENT_W, CLIENT_H):
            raise Failure(f"the screenshot is {width}x{height}")
        name = os.path.basename(shots[0])
        if len(name) != len("voq-YYYYMMDD-HHMMSS.png"):
            raise Failure(f"unexpected screenshot name {name}")
        self.hashes_on_screen.append(
            check_client_picture(rgb, CLIENT_W, Layout(0, 0, 1), (0, 0)))
        self.note(f"F12 saved {name}, 480x413, showing a frame of the game")

    def check_frames_shown(self, game):
        if not self.hashes_on_screen:
            return
        frames = {state["fb"] for state in game.dump_lines()}
        for i, h in enumerate(self.hashes_on_screen):
            if h not in frames:
                raise Failure(f"picture {i + 1} shows a playfield that is none of the game's "
                              f"{len(frames)} dumped frames")
        self.note(f"all {len(self.hashes_on_screen)} pictures show frames of the game exactly")


def check_no_display(voq):
    """Without any display the game says so, suggests --headless and exits 1
    instead of running a window nobody can see."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    with tempfile.TemporaryDirectory() as workdir:
        ranking = os.path.join(workdir, "voqropsc.dat")
        write_ranking_file(voq, ranking, env)
        try:
            done = subprocess.run([voq, "--mute", "--ranking", ranking], env=env,
                                  capture_output=True, text=True, timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("without a display the game kept running")
    lines = [l for l in done.stderr.splitlines() if l.startswith("voq: ")]
    if done.returncode != 1 or not lines or "--headless" not in lines[-1]:
        raise Failure(f"without a display: status {done.returncode}, stderr {done.stderr!r}")
    print(f"  without a display: status 1, '{lines[-1]}'")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--voq", required=True, help="the game executable")
    parser.add_argument("--scale", type=int, help="pass --scale N to the game")
    parser.add_argument("--expect-scale", type=int, default=2,
                        help="the default scale the game should choose on a 1280x1024 screen")
    parser.add_argument("--fullscreen", action="store_true", help="start full screen")
    parser.add_argument("--replayed", action="store_true",
                        help="drive the game from an input log instead of the pointer")
    parser.add_argument("--no-display", action="store_true",
                        help="run with no display at all and expect a clear refusal")
    args = parser.parse_args()
    if args.no_display:
        try:
            check_no_display(os.path.abspath(args.voq))
        except Failure as failure:
            print(f"window test FAILED: {failure}")
            return 1
        print("window test passed")
        return 0
    for tool in ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "wmctrl", "import"):
        if shutil.which(tool) is None:
            print(f"window test: {tool} is missing (tools/install-deps.sh installs it)")
            return 1
    try:
        WindowTest(args).run()
    except Failure as failure:
        print(f"window test FAILED: {failure}")
        return 1
    print("window test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
