#!/usr/bin/env python3
"""Pause and the volume keys in a real window, on a virtual X display driven
through xdotool as window_test.py does.
  pause   in a game: P, Pause and a lost focus each stop the game with
          "paused" over the dimmed picture, the picture stands still, the
          focus coming back does not resume it, the key does; the run's frame
          limit is reached only after the time stood still, and the input log
          recorded across the pauses replays headless to the same state dumps
  driven  a run of the built-in player does not pause for a lost focus;
          P pauses and resumes it as any run
  volume  a settings file with a bad line and a bad value starts the game
          with one warning each; - = 9 0 M change the levels with a note that
          shows the level and goes after a second; the changes are written
          back to voq.ini, the command line's scale is not
  layout  on a German keyboard the key right of 0 and "+" change the effects
  click   a click quicker than a frame (xdotool click) picks a title menu row
  replay  a kept replay opens at its game; Right jumps, Home restarts, Tab
          held runs it fast, P pauses it
  replays_list  the menu's replays: one played while the live run stands
          still, then deleted after a yes; a file the game did not write stays
  kept_game  a boss fight lost in the window ranks and is kept; the kept
          replay, played headless, shows the game's first and last frames,
          its score and its place as the game did
Usage: pause_test.py --voq PATH --case NAME
"""

import functools
import json
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leave no cache beside the test scripts
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import window_test as wt  # noqa: E402
from release_window_test import OtherWindow  # noqa: E402
from voq_test_util import Failure, check, run_case_from_command_line  # noqa: E402

FRAMES = 500                 # the pause run's frame limit: ten seconds of play
STILL_SECONDS = 1.0          # how long a paused picture is watched for a change
NAVY = (0, 0, 128)
DIMMED_NAVY = (0, 0, 43)     # navy under the pause's dimming: a third of it
BORDER = (10, 10)            # a client pixel of the navy frame
TITLE_SCENE, TITLE_MENU_STEP, RANKING_SCENE = 3, 2, 4
RANKING_CAPTION = (372, 251)
REPLAY_FIRST, REPLAY_LAST = 1500, 4000  # a kept replay's game, in frames
GAME_OVER_SCENE, SKIP_HINT_TICK = 5, 406  # the game-over report skips from this tick on
KEPT_TITLE = "# voq input log: a ranked game, kept to watch again with voq --replay FILE\n"
KEPT_AIM = (328, 190)  # client pixel: the gun held above the middle of the field  # client pixel on the title's "ranking" caption
NOTE_BAR_Y = 86              # client row through the volume note's bar
NOTE_BAR_X0 = 190            # the bar's first step; steps are 10 pixels apart
BAR_ON, BAR_OFF = (255, 255, 255), (80, 80, 120)


class Screen:
    """Client pixels of the game's window (scale 1) as the screen shows them."""

    def __init__(self, display, game):
        self.display, self.game = display, game

    def pixel(self, cx, cy):
        x, y, _, _ = self.game.geometry()
        return tuple(self.display.grab(x + cx, y + cy, 1, 1))

    def field(self):
        x, y, _, _ = self.game.geometry()
        return self.display.grab(x + wt.FIELD_X, y + wt.FIELD_Y, wt.FIELD_SIZE, wt.FIELD_SIZE)

    def wait_pixel(self, cx, cy, colour, what, timeout=10):
        wt.wait_for(lambda: self.pixel(cx, cy) == colour, timeout,
                    f"{what}: client ({cx}, {cy}) to be {colour}, now {self.pixel(cx, cy)}")


def settings_path():
    return os.path.join(os.environ["XDG_CONFIG_HOME"], "voq", "voq.ini")


def read_settings():
    with open(settings_path()) as f:
        lines = [l.split("=", 1) for l in f if "=" in l and not l.startswith("#")]
    return {k.strip(): v.strip() for k, v in lines}


class PauseTest(wt.WindowCases):
    # --- pause ---------------------------------------------------------------

    def wait_running(self, screen):
        first = screen.field()
        wt.wait_for(lambda: screen.field() != first, 10, "the game's picture to move")

    def pause_with(self, screen, what, act):
        """Pauses by act(); returns the seconds the game stood still at least."""
        act()
        screen.wait_pixel(*BORDER, DIMMED_NAVY, f"{what} to pause")
        began = time.monotonic()
        still = screen.field()
        time.sleep(STILL_SECONDS)  # the picture must not change for a while
        check(screen.field() == still, f"the picture moved while paused by {what}")
        return began

    def resume_with(self, screen, game, key, began):
        game.key(key)
        stood = time.monotonic() - began
        screen.wait_pixel(*BORDER, NAVY, f"{key} to resume")
        self.wait_running(screen)
        return stood

    def case_pause(self, display, workdir):
        record = os.path.join(workdir, "paused.log")
        # The other window first: appearing later, it would take the focus
        # and pause the game before the test begins.
        other = OtherWindow(display)
        game = self.start(display, workdir, ["--start", "game", "--record", record,
                                             "--frames", str(FRAMES)])
        ready_at = time.monotonic()
        screen = Screen(display, game)
        stood = 0.0
        try:
            game.focus()
            self.wait_running(screen)
            began = self.pause_with(screen, "P", lambda: game.key("p"))
            stood += self.resume_with(screen, game, "p", began)
            self.note("P pauses with the picture dimmed and still; P resumes")
            began = self.pause_with(screen, "Pause", lambda: game.key("Pause"))
            stood += self.resume_with(screen, game, "Pause", began)
            self.note("Pause pauses and resumes")
            began = self.pause_with(screen, "a lost focus", other.focus)
            game.focus()
            time.sleep(STILL_SECONDS / 2)
            check(screen.pixel(*BORDER) == DIMMED_NAVY, "the focus coming back resumed the game")
            stood += self.resume_with(screen, game, "p", began)
            self.note("losing the focus pauses; only the key resumes")
            status = game.proc.wait(timeout=60)
        finally:
            game.kill()
            other.close()
        took = time.monotonic() - ready_at
        check(status == 0, f"the game ended with status {status}: {game.messages()}")
        live = game.dump_lines()
        check(len(live) == FRAMES, f"{len(live)} frames dumped, expected {FRAMES}")
        least = FRAMES * 0.020 + stood - 0.5
        check(took >= least, f"{FRAMES} frames and {stood:.1f} s paused ended after {took:.1f} s: "
              "frames ran while paused")
        self.note(f"{FRAMES} frames took {took:.1f} s with {stood:.1f} s paused: "
                  "no frame ran while paused")
        self.check_replay(workdir, game, record, live)

    def check_replay(self, workdir, game, record, live):
        dump = os.path.join(workdir, "replayed.jsonl")
        done = subprocess.run(
            [self.voq, "--headless", "--replay", record, "--seed", "7", "--start", "game",
             "--frames", str(FRAMES), "--ranking", game.ranking, "--dump", dump],
            capture_output=True, text=True, timeout=60)
        check(done.returncode == 0, f"the replay failed: {done.stderr.strip()}")
        with open(dump) as f:
            replayed = [wt.json.loads(line) for line in f if line.strip()]
        check(len(replayed) == len(live), f"the replay dumped {len(replayed)} frames")
        for a, b in zip(live, replayed):
            check(a == b, f"the replay differs at frame {a['frame']}: {a} != {b}")
        self.note(f"the recording made across the pauses replays to the same {len(live)} dumps")

    def case_driven(self, display, workdir):
        other = OtherWindow(display)
        game = self.start(display, workdir, ["--autoplay", "--start", "title"])
        screen = Screen(display, game)
        try:
            game.focus()
            self.wait_running(screen)
            other.focus()
            self.wait_running(screen)
            check(screen.pixel(*BORDER) == NAVY, "a lost focus paused the built-in player")
            self.note("the built-in player's run goes on through a lost focus")
            game.focus()
            began = self.pause_with(screen, "P", lambda: game.key("p"))
            self.resume_with(screen, game, "p", began)
            self.note("P pauses and resumes the built-in player's run")
            game.close()
        finally:
            game.kill()
            other.close()

    # --- volume --------------------------------------------------------------

    def bar_step(self, screen, step):
        return screen.pixel(NOTE_BAR_X0 + step * 10 + 3, NOTE_BAR_Y)

    def case_volume(self, display, workdir):
        path = settings_path()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("volume = 9\nthis is no setting\nmusic-volume = 42\n")
        game = self.start(display, workdir, ["--start", "title"])
        screen = Screen(display, game)
        try:
            messages = game.messages()
            check(f"voq: {path}:2: " in messages, f"no warning for the bad line: {messages}")
            check(f"voq: {path}:3: music-volume: expects an integer from 0 to 10, got '42'"
                  in messages, f"no warning for the bad value: {messages}")
            self.note("a settings file with a bad line and a bad value: one warning each, "
                      "the game starts")
            game.key("minus")
            game.key("minus")
            wt.wait_for(lambda: (self.bar_step(screen, 6), self.bar_step(screen, 7))
                        == (BAR_ON, BAR_OFF), 10, "the note to show effects at 7")
            shown = time.monotonic()
            game.key("0")
            wt.wait_for(lambda: (self.bar_step(screen, 8), self.bar_step(screen, 9))
                        == (BAR_ON, BAR_OFF), 10, "the note to show the music at 9")
            self.note("- lowers the effects from the file's 9 to 7, 0 raises the music to 9; "
                      "the note shows each level")
            game.key("m")
            wt.wait_for(lambda: self.bar_step(screen, 0) == BAR_OFF, 10, "the note to show mute")
            wt.wait_for(lambda: self.bar_step(screen, 0) not in (BAR_ON, BAR_OFF), 5,
                        "the note to go")
            check(time.monotonic() - shown >= 1.0, "the note went in less than a second")
            self.note("M mutes; the note goes after a second")
            game.close()
        finally:
            game.kill()
        kept = read_settings()
        expected = {"volume": "7", "music-volume": "9", "mute": "true", "scale": None}
        for key, value in expected.items():
            check(kept.get(key) == value, f"voq.ini keeps {key} = {kept.get(key)}, "
                  f"expected {value}")
        with open(path) as f:
            lines = f.read().splitlines()
        check(lines[1] == "this is no setting", f"the player's bad line is gone: {lines}")
        self.note("voq.ini keeps the new levels and mute, not the command line's scale, "
                  "and the line it could not read")

    def case_layout(self, display, workdir):
        # A German keyboard: the key right of 0 types "ß", "+" sits right of "ü".
        display.run(["setxkbmap", "de"])
        game = self.start(display, workdir, ["--start", "title"])
        screen = Screen(display, game)
        try:
            game.key("ssharp")
            wt.wait_for(lambda: (self.bar_step(screen, 8), self.bar_step(screen, 9))
                        == (BAR_ON, BAR_OFF), 10, "the key right of 0 to lower the effects to 9")
            game.key("plus")
            wt.wait_for(lambda: self.bar_step(screen, 9) == BAR_ON, 10,
                        "+ to raise the effects to 10")
            self.note("on a German layout the key right of 0 lowers the effects and + raises them")
            game.close()
        finally:
            game.kill()

    # --- a click quicker than a frame ------------------------------------------

    def case_click(self, display, workdir):
        game = self.start(display, workdir, ["--start", "title"])
        try:
            wt.wait_for(lambda: any(s["scene"] == TITLE_SCENE and s["step"] == TITLE_MENU_STEP
                                    for s in game.dump_lines()), 15, "the title menu")
            x, y, _, _ = game.geometry()
            sx, sy = wt.Layout(x, y, 1).point(*RANKING_CAPTION)
            game.focus()
            display.run(["xdotool", "mousemove", str(sx), str(sy)])
            game.wait_for_input(mouse=(RANKING_CAPTION[0] - wt.POINTER_OFFSET_X,
                                       RANKING_CAPTION[1] - wt.POINTER_OFFSET_Y),
                                what="the pointer on the ranking row")
            display.run(["xdotool", "click", "1"])  # press and release with no gap
            wt.wait_for(lambda: any(s["scene"] == RANKING_SCENE for s in game.dump_lines()), 10,
                        "a click with no time between press and release to open the ranking")
            self.note("a click with no gap between press and release picks the ranking row")
            game.close()
        finally:
            game.kill()

    # --- watching a kept replay ---------------------------------------------

    def frames_seen(self, game):
        return [s["frame"] for s in game.dump_lines()]

    def case_replay(self, display, workdir):
        # A game of the built-in player from the intro on, kept with its game's frames.
        recorded = os.path.join(workdir, "recorded.log")
        subprocess.run([self.voq, "--headless", "--mute", "--seed", "7", "--autoplay",
                        "--frames", str(REPLAY_LAST), "--record", recorded,
                        "--ranking", os.path.join(workdir, "own.dat")],
                       env=display.env, check=True, capture_output=True, timeout=60)
        with open(recorded) as f:
            log = f.read()
        at = log.index("# frame ")
        kept = os.path.join(workdir, "kept.log")
        with open(kept, "w") as f:
            f.write(log[:at] + f"# frames: {REPLAY_LAST}\n# game: {REPLAY_FIRST} {REPLAY_LAST}\n"
                    + log[at:])
        game = self.start(display, workdir, ["--replay", kept])
        try:
            wt.wait_for(lambda: max(self.frames_seen(game), default=0) > REPLAY_FIRST + 50, 15,
                        "the replay to play its game")
            frames = self.frames_seen(game)
            check(frames[:REPLAY_FIRST] == list(range(1, REPLAY_FIRST + 1)),
                  "the frames before the game did not all run")
            self.note(f"opens at its game: frames 1 to {REPLAY_FIRST - 1} ran unseen first")

            def jumped(act, what, test):
                before = len(game.dump_lines())
                act()
                wt.wait_for(lambda: any(test(a, b) for a, b in
                                        zip(self.frames_seen(game)[before - 1:],
                                            self.frames_seen(game)[before:])),
                            10, what)
            jumped(lambda: game.key("Right"), "Right to jump ten seconds on",
                   lambda a, b: b - a >= 400)
            jumped(lambda: game.key("Home"), "Home to start the game again",
                   lambda a, b: b == REPLAY_FIRST)
            self.note("Right jumps ten seconds on, Home goes back to the game's first frame")

            game.focus()
            start = self.frames_seen(game)[-1]
            display.run(["xdotool", "keydown", "Tab"])
            time.sleep(1.0)
            display.run(["xdotool", "keyup", "Tab"])
            # A second of play at eight times the pace is 400 frames; at the
            # plain pace they would take eight seconds.
            wt.wait_for(lambda: self.frames_seen(game)[-1] >= start + 300, 3,
                        f"held Tab to run the replay fast (from frame {start}, "
                        f"now {self.frames_seen(game)[-1]})")
            self.note("holding Tab runs it eight times as fast")

            game.key("p")
            time.sleep(0.5)
            still = len(game.dump_lines())
            time.sleep(1.0)
            check(len(game.dump_lines()) == still, "the replay went on while paused")
            game.key("p")
            wt.wait_for(lambda: len(game.dump_lines()) > still, 10, "P to resume the replay")
            self.note("P pauses the replay and resumes it")
            game.close()
        finally:
            game.kill()

    # --- a game played in the window, kept and replayed -------------------------

    def case_kept_game(self, display, workdir):
        # A boss fight lost with the gun held in the middle: its score takes
        # a place in the ranking, so the game is kept when its report ends.
        game = self.start(display, workdir, ["--start", "boss"])
        try:
            x, y, _, _ = game.geometry()
            sx, sy = wt.Layout(x, y, 1).point(*KEPT_AIM)
            game.focus()
            display.run(["xdotool", "mousemove", str(sx), str(sy), "mousedown", "1"])
            wt.wait_for(lambda: any(s["scene"] == GAME_OVER_SCENE and s["tick"] > SKIP_HINT_TICK
                                    for s in game.dump_lines()), 90, "the game to be lost")
            display.run(["xdotool", "mouseup", "1", "click", "3"])  # skip the report
            folder = os.path.join(os.environ["XDG_DATA_HOME"], "voq", "replays")
            kept = wt.wait_for(lambda: [f for f in os.listdir(folder) if f.endswith(".log")]
                               if os.path.isdir(folder) else None, 15, "the game to be kept")
            wt.wait_for(lambda: game.dump_lines()[-1]["scene"] == TITLE_SCENE, 10, "the title")
            game.close()
        finally:
            game.kill()
        live = {s["frame"]: s for s in game.dump_lines()}
        path = os.path.join(folder, kept[0])
        with open(path) as f:
            header = [l for l in f if l.startswith("# game: ")]
        check(len(header) == 1, f"the kept replay names no game: {path}")
        first, last = (int(n) for n in header[0].split()[2:4])
        replayed_dump = os.path.join(workdir, "replayed.jsonl")
        subprocess.run([self.voq, "--headless", "--mute", "--replay", path, "--dump",
                        replayed_dump], env=display.env, check=True, capture_output=True,
                       timeout=60)
        with open(replayed_dump) as f:
            replayed = {s["frame"]: s for s in map(json.loads, f)}
        for frame in (first, last):
            check(replayed[frame]["fb"] == live[frame]["fb"],
                  f"frame {frame}: the replay shows another picture than the game did")
        report = [s for s in live.values() if s["scene"] == GAME_OVER_SCENE]
        check(report and all(replayed[s["frame"]]["score"] == s["score"] and
                             replayed[s["frame"]]["rank"] == s["rank"] for s in report),
              "the replay's report shows another score or rank than the game's")
        check(report[-1]["rank"] >= 0, "the game took no place in the ranking")
        self.note(f"a game lost in the window (score {report[-1]['score']}, place "
                  f"{report[-1]['rank'] + 1}) is kept; its replay shows the same frames "
                  f"{first} and {last}, score and place")

    # --- the menu's list of kept replays ------------------------------------------

    def case_replays_list(self, display, workdir):
        # A kept replay of the built-in player's first 200 frames of a game.
        recorded = os.path.join(workdir, "recorded.log")
        subprocess.run([self.voq, "--headless", "--mute", "--seed", "3", "--autoplay", "--start",
                        "game", "--frames", "200", "--record", recorded,
                        "--ranking", os.path.join(workdir, "own.dat")],
                       env=display.env, check=True, capture_output=True, timeout=60)
        with open(recorded) as f:
            lines = f.read().splitlines(True)
        body = [l for l in lines[1:] if not l.startswith("# frame ")]
        at = next(i for i, l in enumerate(body) if not l.startswith("#"))
        folder = os.path.join(os.environ["XDG_DATA_HOME"], "voq", "replays")
        os.makedirs(folder, exist_ok=True)
        kept = os.path.join(folder, "20270104-210500-12340.log")
        with open(kept, "w") as f:
            f.write(KEPT_TITLE + "".join(body[:at]) + "# frames: 200\n# game: 1 200\n"
                    "# frame  x    y    buttons  keys\n" + "".join(body[at:]))
        stranger = os.path.join(folder, "20270104-210501-99999.log")
        with open(stranger, "w") as f:
            f.write("my own notes, named as the game names its replays\n")
        game = self.start(display, workdir, ["--start", "title"])
        try:
            def open_replays():
                game.key("Escape")
                for key in ("Down", "Down", "Down", "Return"):
                    game.key(key)
            wt.wait_for(lambda: len(game.dump_lines()) > 30, 10, "the title")
            open_replays()
            game.key("Return")  # the first replay: ours, the stranger is not listed
            time.sleep(0.5)
            still = game.dump_lines()[-1]["frame"]
            time.sleep(1.5)
            check(game.dump_lines()[-1]["frame"] <= still + 30,
                  "the live run went on while the replay played")
            wt.wait_for(lambda: game.dump_lines()[-1]["frame"] > still + 30, 15,
                        "the live run to go on once the replay ended")
            self.note("the menu's replays play one while the live run stands still; it goes on "
                      "after")
            open_replays()
            for key in ("Delete", "Up", "Return"):
                game.key(key)
            wt.wait_for(lambda: not os.path.exists(kept), 10, "yes to delete the replay")
            check(os.path.exists(stranger), "a file the game did not write was deleted")
            self.note("delete asks, and yes removes the game's replay and nothing else")
            game.close()
        finally:
            game.kill()

    def run(self, case, workdir):
        with wt.VirtualDisplay() as display:
            getattr(self, f"case_{case}")(display, workdir)


CASES = ("pause", "driven", "volume", "layout", "click", "replay", "kept_game",
         "replays_list")


def run_case(case, voq, workdir):
    PauseTest(voq).run(case, workdir)


def main():
    cases = {case: functools.partial(run_case, case) for case in CASES}
    return run_case_from_command_line(cases, work_prefix="voq-pause-")


if __name__ == "__main__":
    sys.exit(main())
