#!/usr/bin/env python3
"""The game window through what players do to windows, on a virtual X display.

Each case runs the game in a real window (Xvfb with openbox, driven through
xdotool as window_test.py does) and checks that nothing sticks and nothing
breaks:

  focus       in a game: an arrow key and a button held while the focus moves
              to another window are let go, the pointer capture is released
              for the other window to take, and input works again on return;
              a button held through a switch to full screen is let go
  minimise    on the title menu, windowed and full screen: minimising and
              restoring, and the focus moving away and back; the game runs on
              and shows its frames right after; closing while minimised
  front_scenes, ending_scenes, lost_game
              full screen and back in every scene, one switch a scene, on
              replayed runs: intro, title, ranking view, game; boss
              destruction, ending, all-clear report, title; boss phase,
              game-over report
  close       closing the window from every other scene ends the game with
              status 0 within two seconds (all at once, one window each; the
              game-over report is closed from at the end of lost_game): at
              once outside a game, after asking and a second close during one
              (the game, the boss, its destruction, the ending)

Never sleeps for a fixed time: every step polls for its effect.

Usage: release_window_test.py --voq PATH --case NAME
"""

import ctypes
import ctypes.util
import functools
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # leave no cache beside the test scripts
import window_test as wt  # noqa: E402
from voq_test_util import Failure, check, run_case_from_command_line  # noqa: E402

SCALE = 1  # the smallest window: quickest to grab and check
OFFSET_X, OFFSET_Y = wt.POINTER_OFFSET_X, wt.POINTER_OFFSET_Y
OTHER_WINDOW = (1000, 820, 200, 100)  # x, y, w, h: clear of the centred game window
FULL = (wt.SCREEN_W, wt.SCREEN_H)
WINDOWED = (wt.CLIENT_W * SCALE, wt.CLIENT_H * SCALE)

SCENE_INTRO, SCENE_TITLE, SCENE_RANKING = 1, 3, 4
SCENE_LOST_REPORT, SCENE_ENDING, SCENE_BOSS_DEATH, SCENE_CLEAR_REPORT = 5, 6, 7, 8

# A pointer held still on the playfield, nothing pressed: the lost game.
STILL_LOG = "1 248 208 0 0\n"
# From the intro: skip it, open the ranking view, come back, start a game.
# Title rows by client y: 148 score attack, 250 ranking; 340 is the ranking
# view's bottom row. Each scene is held for three seconds or more.
FRONT_LOG = """\
1    248 208 0 0
160  248 208 2 0
165  248 250 0 0
330  248 250 1 0
335  248 340 0 0
520  248 340 1 0
525  248 148 0 0
690  248 148 1 0
695  248 148 0 0
"""
# The same into the ranking view, where it stays: a window closed "in" that
# scene must not race its exit click on a busy machine.
RANKING_STAY_LOG = "".join(FRONT_LOG.splitlines(True)[:5])
# From the boss destruction: the ending, skipped, the all-clear report, left,
# and the title menu. The report ignores the right button for its first 50 frames.
ENDING_LOG = """\
1    248 208 0 0
520  248 208 2 0
525  248 208 0 0
700  248 208 2 0
705  248 208 0 0
"""


class Game(wt.Game):
    """One game window; with several on the display, its own is found by its process."""

    def find_window(self):
        def search():
            out = self.display.run(["xdotool", "search", "--all", "--pid", str(self.proc.pid),
                                    "--name", "^VOQ$"], check=False)
            ids = out.split()
            return ids[0] if ids else None
        return wt.wait_for(search, 10, f"the window of process {self.proc.pid}")

    def find_state(self, what, predicate, since=0, timeout=30):
        """The index and the first dumped state from index since on that
        satisfies predicate, once it has been dumped."""
        def found():
            for i, state in enumerate(self.dump_lines()[since:], since):
                if predicate(state):
                    return i, state
            return None
        try:
            return wt.wait_for(found, timeout, what)
        except Failure as failure:
            raise Failure(f"{failure}; the last state dumped: {self.last_state()}") from None

    def wait_for_state(self, what, predicate, since=0):
        return self.find_state(what, predicate, since)[1]

    def last_state(self):
        lines = self.dump_lines()
        if not lines:
            return None
        s = lines[-1]
        return {k: s[k] for k in ("frame", "scene", "playing", "mouse", "buttons")}

    def wait_for_scene(self, stop, since=0):
        """Index and state of the first dumped frame of a stop, given as
        (scene, playing, boss phase or None for either)."""
        return self.find_state(f"scene {stop} (scene, playing, boss)",
                               lambda state: in_stop(state, stop), since)

    def size(self):
        return tuple(self.geometry()[2:])

    def settled_geometry(self):
        """The geometry once two reads agree: a window being restored or
        switched slides into place."""
        last = [None]

        def steady():
            now = self.geometry()
            same, last[0] = now == last[0], now
            return now if same else None
        return wt.wait_for(steady, 10, "the window to settle")

    def wait_for_size(self, size, what):
        wt.wait_for(lambda: self.size() == size, 10, f"{what} {size}; now {self.size()}")

    def window_state(self):
        return self.display.run(["xprop", "-id", self.window, "WM_STATE", "_NET_WM_STATE"])


def in_stop(state, stop):
    scene, playing, boss = stop
    return (state["scene"] == scene and state["playing"] == playing
            and (boss is None or state["boss_phase"] == boss))


class PointerGrabProbe:
    """Another X client asking for the pointer: the server grants it only
    when no client holds a grab, so it tells whether the game still does."""

    GRAB_SUCCESS = 0
    GRAB_MODE_ASYNC = 1

    def __init__(self, display_name):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong,
                                     ctypes.c_ulong]
        x11.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.dpy = x11.XOpenDisplay(display_name.encode())
        check(self.dpy, f"cannot open display {display_name} for the grab probe")
        self.root = x11.XDefaultRootWindow(self.dpy)

    def pointer_is_free(self):
        status = self.x11.XGrabPointer(self.dpy, self.root, 0, 0, self.GRAB_MODE_ASYNC,
                                       self.GRAB_MODE_ASYNC, 0, 0, 0)
        if status == self.GRAB_SUCCESS:
            self.x11.XUngrabPointer(self.dpy, 0)
        self.x11.XSync(self.dpy, 0)
        return status == self.GRAB_SUCCESS

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


class OtherWindow:
    """A second application's window to give the focus to."""

    def __init__(self, display):
        x, y, w, h = OTHER_WINDOW
        self.display = display
        self.proc = subprocess.Popen(["xmessage", "-name", "voq-other", "-geometry",
                                      f"{w}x{h}+{x}+{y}", "another application"],
                                     env=display.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)

        def search():
            out = display.run(["xdotool", "search", "--classname", "^voq-other$"], check=False)
            ids = out.split()
            return ids[-1] if ids else None
        self.window = wt.wait_for(search, 10, "the other application's window")

    def focus(self):
        self.display.run(["xdotool", "windowactivate", "--sync", self.window])

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


class ReleaseWindowTest:
    def __init__(self, voq):
        self.voq = voq
        self.pictures = []  # (game, hash of the playfield seen on screen)

    def note(self, text):
        print(f"  {text}", flush=True)

    def start(self, display, workdir, name, extra, log=None):
        folder = os.path.join(workdir, name)
        os.mkdir(folder)
        args = ["--scale", str(SCALE)] + extra
        if log is not None:
            path = os.path.join(folder, "input.log")
            with open(path, "w") as f:
                f.write(log)
            args += ["--replay", path]
        game = Game(display, self.voq, folder, args)
        game.replaying = log is not None  # the window labels a replay over the navy
        return game

    # --- pictures -----------------------------------------------------------------

    def windowed_layout(self, game):
        x, y, _, _ = game.settled_geometry()
        return wt.Layout(x, y, SCALE)

    def full_layout(self):
        scale = min(wt.SCREEN_W // wt.CLIENT_W, wt.SCREEN_H // wt.CLIENT_H)
        return wt.Layout((wt.SCREEN_W - wt.CLIENT_W * scale) // 2,
                         (wt.SCREEN_H - wt.CLIENT_H * scale) // 2, scale)

    def check_picture(self, display, game, full):
        """The window shows the navy frame and one of the game's frames, in
        crisp blocks; full screen also has black bars around it."""
        if full:
            layout = self.full_layout()

            def check():
                rgb = display.grab(0, 0, wt.SCREEN_W, wt.SCREEN_H)
                wt.check_letterbox(rgb, layout)
                return wt.check_client_picture(rgb, wt.SCREEN_W, layout, (0, 0),
                                               replay_label=game.replaying)
        else:
            def check():
                # Read afresh on every try: a window being restored slides into place.
                x, y, w, h = game.geometry()
                layout = wt.Layout(x, y, SCALE)
                return wt.check_client_picture(display.grab(x, y, w, h), w, layout, (x, y),
                                               replay_label=game.replaying)
        self.pictures.append((game, wt.settled(check)))

    def check_pictures_were_frames(self):
        """Run after the games ended: every picture seen is a frame they dumped."""
        for i, (game, seen) in enumerate(self.pictures):
            check(seen in {state["fb"] for state in game.dump_lines()},
                  f"picture {i + 1} shows none of the game's frames")
        if self.pictures:
            self.note(f"all {len(self.pictures)} pictures show frames of the game exactly")

    def switch(self, display, game, key, full):
        game.key(key)
        game.wait_for_size(FULL if full else WINDOWED, "full screen" if full else "the window")
        self.check_picture(display, game, full)

    # --- input helpers ------------------------------------------------------------

    def move(self, display, game, client):
        sx, sy = self.windowed_layout(game).point(*client)
        display.run(["xdotool", "mousemove", str(sx), str(sy)])
        return game.wait_for_state(f"the pointer at client {client}", lambda s: s["mouse"] == [
            client[0] - OFFSET_X, client[1] - OFFSET_Y])

    def wait_buttons(self, game, buttons, what, since=None):
        start = len(game.dump_lines()) if since is None else since
        return game.wait_for_state(what, lambda s: s["buttons"] == buttons, since=start)

    def check_click_works(self, display, game, what):
        display.run(["xdotool", "mousedown", "1"])
        self.wait_buttons(game, 1, f"the press of a click {what}")
        display.run(["xdotool", "mouseup", "1"])
        self.wait_buttons(game, 0, f"the release of a click {what}")

    # --- cases --------------------------------------------------------------------

    # These two watch the input while the focus comes and goes, so the game
    # must go on running then: pause_test.py covers the pause a lost focus makes.
    def case_focus(self, display, workdir):
        game = self.start(display, workdir, "focus",
                          ["--start", "game", "--no-focus-pause",
                           "--record", os.path.join(workdir, "focus.log")])
        other = OtherWindow(display)
        probe = PointerGrabProbe(display.env["DISPLAY"])
        try:
            game.focus()
            self.check_keys_let_go(display, game, other)
            self.check_buttons_let_go(display, game, other, probe)
            self.check_button_through_full_screen(display, game)
            game.close()
        finally:
            game.kill()
            other.close()
            probe.close()
        self.check_key_record(os.path.join(workdir, "focus.log"))
        self.note("closing the window ended the game with status 0")

    def check_keys_let_go(self, display, game, other):
        """The pointer's position marks the moments in the recorded input."""
        self.move(display, game, (200, 200))
        display.run(["xdotool", "keydown", "Left"])
        self.move(display, game, (210, 200))  # the key is down by now
        other.focus()
        self.move(display, game, (220, 200))  # the focus loss is through by now
        display.run(["xdotool", "keyup", "Left"])
        game.focus()

    def check_key_record(self, path):
        held_at, after_at = None, None
        with open(path) as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                frame, x, y, _, keys = (int(v) for v in line.split())
                if (x, y) == (210, 200) and held_at is None:
                    held_at = keys
                if (x, y) == (220, 200) and after_at is None:
                    after_at = keys
        check(held_at == 1, f"the left arrow held in the game read as keys {held_at}")
        check(after_at == 0, f"the left arrow still read as held ({after_at}) after the focus "
                             "moved to another window")
        self.note("an arrow key held while the focus moves away is let go")

    def check_buttons_let_go(self, display, game, other, probe):
        self.move(display, game, (240, 200))
        display.run(["xdotool", "mousedown", "1"])
        self.wait_buttons(game, 1, "the left button held")
        x, y, w, h = game.settled_geometry()
        display.run(["xdotool", "mousemove", str(x + w + 40), str(y + 20)])
        game.wait_for_state("the drag past the right edge",
                            lambda s: s["mouse"] == [wt.CLIENT_W - 1 - OFFSET_X, 20 - OFFSET_Y])
        check(not probe.pointer_is_free(),
              "a drag with the button held did not capture the pointer")
        seen = len(game.dump_lines())
        other.focus()
        wt.wait_for(probe.pointer_is_free, 10,
                    "the game to release the pointer capture when the focus moved away")
        self.note("a drag captures the pointer; losing the focus releases it")
        self.wait_buttons(game, 0, "the held button to be let go when the focus moved away",
                          since=seen)
        display.run(["xdotool", "mouseup", "1"])  # over the desktop: the game does not see it
        game.focus()
        state = self.move(display, game, (250, 210))
        check(state["buttons"] == 0, f"back in the game the button reads {state['buttons']}")
        self.check_click_works(display, game, "back in the game")
        self.note("a button held while the focus moves away is let go; the next click counts")

    def check_button_through_full_screen(self, display, game):
        self.move(display, game, (240, 200))
        display.run(["xdotool", "mousedown", "1"])
        self.wait_buttons(game, 1, "the left button held before full screen")
        self.switch(display, game, "F11", True)
        display.run(["xdotool", "mouseup", "1"])
        self.wait_buttons(game, 0, "the release in full screen")
        self.switch(display, game, "F11", False)
        self.move(display, game, (260, 220))
        self.check_click_works(display, game, "after full screen and back")
        self.note("a button held through the switch to full screen is let go normally")

    def case_minimise(self, display, workdir):
        game = self.start(display, workdir, "minimise", ["--start", "title", "--no-focus-pause"])
        other = OtherWindow(display)
        try:
            for full in (False, True):
                if full:
                    self.switch(display, game, "F11", True)
                self.minimise_and_restore(display, game, full)
                other.focus()
                game.focus()
                game.wait_for_size(FULL if full else WINDOWED, "the same size after the focus")
                self.check_picture(display, game, full)
                self.note(f"{'full screen' if full else 'windowed'}: minimised and restored, "
                          "focus away and back, picture intact")
            self.switch(display, game, "alt+Return", False)
            self.move(display, game, (200, 230))
            self.check_click_works(display, game, "after all that")
            display.run(["xdotool", "windowminimize", "--sync", game.window])
            took = game.close()
            self.note(f"closing the minimised window ended the game (status 0) in {took:.2f} s")
        finally:
            game.kill()
            other.close()

    def minimise_and_restore(self, display, game, full):
        display.run(["xdotool", "windowminimize", "--sync", game.window])
        wt.wait_for(lambda: "Iconic" in game.window_state(), 10, "the window to be minimised")
        # The game runs on behind the icon: a second's frames and more.
        seen = game.wait_for_state("a frame dumped", lambda s: True, since=len(game.dump_lines()))
        game.wait_for_state("frames while minimised", lambda s: s["frame"] >= seen["frame"] + 50)
        game.focus()
        wt.wait_for(lambda: "Normal" in game.window_state(), 10, "the window to be restored")
        game.wait_for_size(FULL if full else WINDOWED, "the size it had before")
        self.check_picture(display, game, full)

    def tour(self, display, workdir, name, extra, log, stops):
        """Switches to full screen and back, one switch per stop, each once
        the game shows that stop's scene; ends by closing the window."""
        game = self.start(display, workdir, name, extra, log)
        try:
            full = False
            since = switched_at = 0
            for *stop, label in stops:
                # The dump trails the game, so a stop that begins before the
                # lines dumped when the last switch began came too late for it.
                entered, _ = game.wait_for_scene(tuple(stop), since)
                check(entered >= switched_at,
                      f"{label} began before the switch meant for the stop before")
                since = entered + 1
                switched_at = len(game.dump_lines())
                full = not full
                self.switch(display, game, "F11" if full else "alt+Return", full)
                self.note(f"{label}: {'full screen' if full else 'back to the window'}")
            took = game.close()
            self.note(f"closing the window {'in full screen ' if full else ''}ended the game "
                      f"(status 0) in {took:.2f} s")
        finally:
            game.kill()

    def case_front_scenes(self, display, workdir):
        self.tour(display, workdir, "front", ["--start", "intro"], FRONT_LOG, [
            (SCENE_INTRO, False, None, "intro"),
            (SCENE_TITLE, False, None, "title menu"),
            (SCENE_RANKING, False, None, "ranking view"),
            (SCENE_TITLE, False, None, "title menu again"),
            (SCENE_TITLE, True, None, "game"),
        ])

    def case_ending_scenes(self, display, workdir):
        self.tour(display, workdir, "ending", ["--start", "ending"], ENDING_LOG, [
            (SCENE_BOSS_DEATH, False, None, "boss destruction"),
            (SCENE_ENDING, False, None, "ending"),
            (SCENE_CLEAR_REPORT, False, None, "all-clear report"),
            (SCENE_TITLE, False, None, "title menu"),
        ])

    def case_lost_game(self, display, workdir):
        self.tour(display, workdir, "lost", ["--start", "boss"], STILL_LOG, [
            (SCENE_TITLE, True, True, "boss phase"),
            (SCENE_LOST_REPORT, False, None, "game-over report"),
        ])

    def case_close(self, display, workdir):
        """One window per scene, all at once; each closed once it shows its scene."""
        plans = [
            ("intro", ["--start", "intro"], STILL_LOG, (SCENE_INTRO, False, None), False),
            ("title", ["--start", "title"], STILL_LOG, (SCENE_TITLE, False, None), False),
            ("ranking", ["--start", "intro"], RANKING_STAY_LOG, (SCENE_RANKING, False, None),
             False),
            ("game", ["--start", "game"], STILL_LOG, (SCENE_TITLE, True, False), True),
            ("boss", ["--start", "boss"], STILL_LOG, (SCENE_TITLE, True, True), True),
            ("boss destruction", ["--start", "ending"], ENDING_LOG,
             (SCENE_BOSS_DEATH, False, None), True),
            ("ending", ["--start", "ending"], ENDING_LOG, (SCENE_ENDING, False, None), True),
            ("all-clear report", ["--start", "ending"], ENDING_LOG,
             (SCENE_CLEAR_REPORT, False, None), False),
        ]
        pending, started = [], []
        try:
            # Each window is closed as soon as its scene shows, while the
            # later ones are still starting.
            for i, (label, extra, log, stop, asks) in enumerate(plans):
                game = self.start(display, workdir, f"close{i}", extra, log)
                started.append(game)
                pending.append((label, stop, asks, game))
                self.close_those_in_their_scene(pending)
            wt.wait_for(lambda: not self.close_those_in_their_scene(pending), 60,
                        f"the scenes of {[label for label, _, _, _ in pending]}")
        finally:
            for game in started:
                game.kill()

    def close_those_in_their_scene(self, pending):
        """Closes every pending game that has reached its scene; returns how many remain."""
        for entry in list(pending):
            label, stop, asks, game = entry
            if not any(in_stop(state, stop) for state in game.dump_lines()):
                continue
            pending.remove(entry)
            took = game.close(asks)
            # Complete now the game has ended: its last frame was still in the scene.
            last = game.dump_lines()[-1]
            check(in_stop(last, stop), f"{label}: the window was closed only after frame "
                                       f"{last['frame']} in scene {last['scene']}")
            self.note(f"{label}: closing in frame {last['frame']} ended the game "
                      f"(status 0) in {took:.2f} s" + (", asked first" if asks else ""))
        return len(pending)

    def run(self, case, workdir):
        with wt.VirtualDisplay() as display:
            getattr(self, f"case_{case}")(display, workdir)
            self.check_pictures_were_frames()


CASES = ("focus", "minimise", "front_scenes", "ending_scenes", "lost_game", "close")
TOOLS = ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "wmctrl", "import", "xmessage")


def run_case(case, voq, workdir):
    for tool in TOOLS:
        check(shutil.which(tool) is not None,
              f"{tool} is missing (tools/install-deps.sh installs it)")
    ReleaseWindowTest(voq).run(case, workdir)


def main():
    cases = {case: functools.partial(run_case, case) for case in CASES}
    return run_case_from_command_line(cases, work_prefix="voq-release-window-")


if __name__ == "__main__":
    sys.exit(main())
