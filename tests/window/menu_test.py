#!/usr/bin/env python3
"""The window's menu in a real window, on a virtual X display driven through
xdotool as window_test.py does.
  menu     in a game: Esc opens the menu over the dimmed picture and the run
           holds (the state dump's frames stop); the pointer lights the row
           under it and the arrows move the light past the greyed replays
           row; a click on "resume" closes it and never reaches the game;
           Enter opens the options, Esc leads back out
  options  an option changed on the options screen (swapped buttons) is
           written to voq.ini and holds after a restart: the right button
           is then the game's left
  quit     Ctrl+Q during a game asks and holds the run, a second Ctrl+Q
           quits; on the title Ctrl+Q quits at once; SIGTERM during a game
           quits without asking, the input log closed and replayable
  driven   in a replay the menu opens and holds the run as in a player's,
           and a click on resume closes it; the replay goes on unchanged
  notes    a settings file's warning shows as a note below the playfield as
           the window opens, and an F12 screenshot's; each goes after about
           two seconds, and stderr keeps its lines
Usage: menu_test.py --voq PATH --case NAME
"""

import functools
import os
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leave no cache beside the test scripts
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import window_test as wt  # noqa: E402
from pause_test import Screen, read_settings  # noqa: E402
from voq_test_util import check, run_case_from_command_line  # noqa: E402

STILL_SECONDS = 1.0
LIT = (40, 72, 200)            # the selected row's band
DIMMED_NAVY = (0, 0, 43)       # the navy frame under the menu's dimming
BORDER = (10, 10)
# Client rows of the menu (session_menu.cpp's layout): the main menu's rows
# are 24 pixels apart from y 166, 240 wide from x 120; the options' from y
# 118, 416 wide from x 32.
MAIN_ROW_Y0, MAIN_X = 166, 120
OPTION_ROW_Y0, OPTION_X = 118, 32
ROW_PITCH = 24
RESUME, OPTIONS, CONTROLS, REPLAYS, QUIT = range(5)
SWAPPED_BUTTONS = 6
TITLE_SCENE, TITLE_MENU_STEP = 3, 2
# A client pixel inside the note's box below the playfield, left of any
# text a note has, and the box's blue over the navy (48 at 210 of 255).
NOTE_BOX = (240, 371)
NOTE_BLUE = (55, 70)


def main_row(row):
    """A client pixel on the main menu's row, left of its text: lit or not."""
    return MAIN_X + 4, MAIN_ROW_Y0 + row * ROW_PITCH + 10


def option_row(row):
    return OPTION_X + 2, OPTION_ROW_Y0 + row * ROW_PITCH + 1


class MenuTest(wt.WindowCases):
    def wait_running(self, game):
        seen = len(game.dump_lines())
        wt.wait_for(lambda: len(game.dump_lines()) > seen + 5, 10, "the game's frames to run")

    def check_held(self, game, what):
        held = len(game.dump_lines())  # no frame, no line: the buffered dump holds too
        time.sleep(STILL_SECONDS)
        check(len(game.dump_lines()) == held, f"frames ran while {what}")

    def point(self, display, game, cx, cy):
        x, y, _, _ = game.geometry()
        display.run(["xdotool", "mousemove", str(x + cx), str(y + cy)])

    def case_menu(self, display, workdir):
        game = self.start(display, workdir, ["--start", "game"])
        screen = Screen(display, game)
        try:
            game.focus()
            self.wait_running(game)
            game.key("Escape")
            screen.wait_pixel(*main_row(RESUME), LIT, "Esc to open the menu on resume")
            check(screen.pixel(*BORDER) == DIMMED_NAVY, "the picture under the menu is not dimmed")
            self.check_held(game, "the menu was open")
            self.note("Esc opens the menu on resume over the dimmed picture; no frame runs")
            game.key("Down")
            screen.wait_pixel(*main_row(OPTIONS), LIT, "Down to light options")
            game.key("Down")
            game.key("Down")
            screen.wait_pixel(*main_row(QUIT), LIT, "two Downs past the greyed replays to quit")
            self.point(display, game, 240, MAIN_ROW_Y0 + CONTROLS * ROW_PITCH + 10)
            screen.wait_pixel(*main_row(CONTROLS), LIT, "the pointer to light controls")
            self.note("the arrows step over the greyed replays row; the pointer lights a row")
            game.key("Up")
            game.key("Return")
            screen.wait_pixel(*option_row(0), LIT, "Enter on options to open them")
            game.key("Escape")
            screen.wait_pixel(*main_row(OPTIONS), LIT, "Esc back to the menu")
            self.note("Enter opens the options, Esc goes back to the menu")
            buttons_before = game.dump_lines()[-1]["buttons"]
            self.point(display, game, 240, MAIN_ROW_Y0 + RESUME * ROW_PITCH + 10)
            screen.wait_pixel(*main_row(RESUME), LIT, "the pointer to light resume")
            seen = len(game.dump_lines())
            display.run(["xdotool", "click", "1"])
            self.wait_running(game)
            fired = [s["frame"] for s in game.dump_lines()[seen:] if s["buttons"] & 1]
            check(buttons_before == 0 and not fired,
                  f"the click that closed the menu reached the game in frames {fired[:5]}")
            self.note("a click on resume closes the menu and never reaches the game")
            game.close(asks=True)
        finally:
            game.kill()

    def case_options(self, display, workdir):
        game = self.start(display, workdir, ["--start", "title"])
        screen = Screen(display, game)
        try:
            game.focus()
            game.key("Escape")
            screen.wait_pixel(*main_row(RESUME), LIT, "Esc to open the menu")
            game.key("Down")
            game.key("Return")
            screen.wait_pixel(*option_row(0), LIT, "the options to open")
            for _ in range(SWAPPED_BUTTONS):
                game.key("Down")
            screen.wait_pixel(*option_row(SWAPPED_BUTTONS), LIT, "swapped buttons to light")
            game.key("Right")
            wt.wait_for(lambda: os.path.exists(settings_file()) and
                        read_settings().get("swap-buttons") == "true", 10,
                        "voq.ini to keep the swapped buttons")
            self.note("swapped buttons on the options screen is written to voq.ini at once")
            game.close(asks=False)
        finally:
            game.kill()
        game = self.start(display, workdir, ["--start", "title"])
        try:
            wt.wait_for(lambda: any(s["scene"] == TITLE_SCENE and s["step"] == TITLE_MENU_STEP
                                    for s in game.dump_lines()), 15, "the title menu")
            game.focus()
            x, y, _, _ = game.geometry()
            display.run(["xdotool", "mousemove", str(x + 20), str(y + 20)])
            display.run(["xdotool", "mousedown", "3"])
            game.wait_for_input(buttons=1, what="the right button as the game's left")
            display.run(["xdotool", "mouseup", "3"])
            self.note("after a restart the right button is the game's left")
            game.close(asks=False)
        finally:
            game.kill()

    def case_quit(self, display, workdir):
        game = self.start(display, workdir, ["--start", "game"])
        screen = Screen(display, game)
        try:
            game.focus()
            self.wait_running(game)
            game.key("ctrl+q")
            screen.wait_pixel(*BORDER, DIMMED_NAVY, "Ctrl+Q in a game to ask")
            self.check_held(game, "the game asked")
            check(game.proc.poll() is None, "Ctrl+Q in a game quit without asking")
            game.key("ctrl+q")
            status = game.proc.wait(timeout=10)
            check(status == 0, f"the second Ctrl+Q ended the game with status {status}")
            self.note("Ctrl+Q in a game asks and holds the run; a second Ctrl+Q quits")
        finally:
            game.kill()
        game = self.start(display, workdir, ["--start", "title"])
        try:
            game.key("ctrl+q")
            status = game.proc.wait(timeout=10)
            check(status == 0, f"Ctrl+Q on the title ended the game with status {status}")
            self.note("Ctrl+Q on the title quits at once")
        finally:
            game.kill()
        record = os.path.join(workdir, "signalled.log")
        game = self.start(display, workdir, ["--start", "game", "--record", record])
        try:
            self.wait_running(game)
            game.proc.send_signal(signal.SIGTERM)
            status = game.proc.wait(timeout=10)
            check(status == 0, f"SIGTERM ended the game with status {status}: {game.messages()}")
        finally:
            game.kill()
        frames = len(game.dump_lines())
        dump = os.path.join(workdir, "replayed.jsonl")
        done = subprocess.run(
            [self.voq, "--headless", "--replay", record, "--frames", str(frames),
             "--ranking", game.ranking, "--dump", dump],
            capture_output=True, text=True, timeout=60)
        check(done.returncode == 0, f"the log SIGTERM closed does not replay: {done.stderr}")
        with open(dump) as f:
            replayed = [wt.json.loads(line) for line in f if line.strip()]
        check(replayed == game.dump_lines(), "the log SIGTERM closed replays to other states")
        self.note(f"SIGTERM in a game quits at once; its log replays the {frames} frames")

    def case_driven(self, display, workdir):
        record = os.path.join(workdir, "played.log")
        frames = 400  # eight seconds: time to open the menu before it ends
        done = subprocess.run(
            [self.voq, "--headless", "--autoplay", "--seed", "7", "--start", "game",
             "--frames", str(frames), "--record", record, "--dump",
             os.path.join(workdir, "headless.jsonl")],
            capture_output=True, text=True, timeout=60)
        check(done.returncode == 0, f"the recording failed: {done.stderr}")
        game = self.start(display, workdir, ["--replay", record, "--frames", str(frames)])
        screen = Screen(display, game)
        try:
            game.focus()
            game.key("Escape")
            screen.wait_pixel(*main_row(RESUME), LIT, "Esc to open the menu in a replay")
            self.check_held(game, "the replay's menu was open")
            self.point(display, game, 240, MAIN_ROW_Y0 + RESUME * ROW_PITCH + 10)
            display.run(["xdotool", "click", "1"])
            status = game.proc.wait(timeout=30)
            check(status == 0, f"the replay ended with status {status}")
        finally:
            game.kill()
        with open(os.path.join(workdir, "headless.jsonl")) as f:
            headless = [wt.json.loads(line) for line in f if line.strip()]
        check(game.dump_lines() == headless, "the replay held by its menu went differently")
        self.note(f"a replay's menu holds it; resumed, its {frames} frames are as recorded")

    def wait_note(self, screen, shown, what):
        def showing():
            r, g, b = screen.pixel(*NOTE_BOX)
            return r == 0 and g == 0 and NOTE_BLUE[0] <= b <= NOTE_BLUE[1]
        wt.wait_for(lambda: showing() == shown, 10,
                    f"the note {'to show' if shown else 'to go'} ({what}): "
                    f"{screen.pixel(*NOTE_BOX)}")
        return time.monotonic()

    def case_notes(self, display, workdir):
        path = settings_file()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("volume = loud\n")
        game = self.start(display, workdir, ["--start", "title"])
        screen = Screen(display, game)
        try:
            check("volume: expects" in game.messages(), f"no warning on stderr: {game.messages()}")
            self.wait_note(screen, True, "the settings warning")
            shown = time.monotonic()
            self.wait_note(screen, False, "the settings warning")
            took = time.monotonic() - shown
            check(1.0 <= took <= 4.0, f"the warning's note stayed {took:.1f} s")
            self.note(f"the settings file's warning shows as a note for {took:.1f} s")
            game.key("F12")
            self.wait_note(screen, True, "the screenshot")
            wt.wait_for(lambda: "screenshot saved as" in game.messages(), 10,
                        "the screenshot's line on stderr")
            self.wait_note(screen, False, "the screenshot")
            self.note("F12's screenshot shows as a note and keeps its line on stderr")
            game.close(asks=False)
        finally:
            game.kill()

    def run(self, case, workdir):
        with wt.VirtualDisplay() as display:
            getattr(self, f"case_{case}")(display, workdir)


def settings_file():
    return os.path.join(os.environ["XDG_CONFIG_HOME"], "voq", "voq.ini")


CASES = ("menu", "options", "quit", "driven", "notes")


def run_case(case, voq, workdir):
    MenuTest(voq).run(case, workdir)


def main():
    cases = {case: functools.partial(run_case, case) for case in CASES}
    return run_case_from_command_line(cases, work_prefix="voq-menu-")


if __name__ == "__main__":
    sys.exit(main())
