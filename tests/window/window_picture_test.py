#!/usr/bin/env python3
"""What the window shows, read back from the X server, equals the game's own
screenshot of the same frame scaled by the window's whole number, with black
bars in full screen: pixel for pixel, for each scale and for full screen.

The game runs in a real window under Xvfb with the built-in player; the steps
stop after the frame of the screenshot (VOQ_TEST_HOLD_AFTER) while the window
goes on presenting it, so the picture read back holds still.

Usage: window_picture_test.py --voq PATH --case NAME
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_test  # noqa: E402
from window_test import Game, VirtualDisplay, wait_for  # noqa: E402
from voq_test_util import Failure, read_png_rgb, run_case_from_command_line  # noqa: E402

CLIENT_W, CLIENT_H = window_test.CLIENT_W, window_test.CLIENT_H
HELD_FRAME = 120  # well into the game: enemies, shots and the HUD on screen
BLACK = bytes(3)


def expected_window(shot, width, height):
    """The screenshot scaled as the window scales it: the largest whole scale
    that fits, centred, every pixel a solid block, black around it."""
    scale = max(1, min(width // CLIENT_W, height // CLIENT_H))
    left = (width - CLIENT_W * scale) // 2
    top = (height - CLIENT_H * scale) // 2
    bar_row = BLACK * width
    side_left = BLACK * left
    side_right = BLACK * (width - left - CLIENT_W * scale)
    rows = [bar_row] * top
    for y in range(CLIENT_H):
        line = shot[y * CLIENT_W * 3:(y + 1) * CLIENT_W * 3]
        scaled = b"".join(line[i:i + 3] * scale for i in range(0, len(line), 3))
        rows += [side_left + scaled + side_right] * scale
    rows += [bar_row] * (height - top - CLIENT_H * scale)
    return b"".join(rows), scale


def grab_window(display, window):
    out = display.run(["xwininfo", "-id", window])
    fields = dict(line.strip().partition(":")[::2] for line in out.splitlines() if ":" in line)
    width, height = int(fields["Width"]), int(fields["Height"])
    done = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"],
                          env=display.env, capture_output=True, timeout=60)
    if done.returncode != 0 or len(done.stdout) != width * height * 3:
        raise Failure(f"import -window failed: {done.stderr.decode(errors='replace').strip()}")
    return done.stdout, width, height


def first_difference(shown, expected, width):
    for i in range(0, len(expected), 3):
        if shown[i:i + 3] != expected[i:i + 3]:
            p = i // 3
            return (f"pixel ({p % width}, {p // width}) shows {tuple(shown[i:i + 3])}, "
                    f"the screenshot scaled has {tuple(expected[i:i + 3])}")
    return None


def check_picture(voq, work, screen, args, expect_scale, env=None):
    window_test.SCREEN_W, window_test.SCREEN_H = screen
    with VirtualDisplay() as display:
        display.env["VOQ_TEST_HOLD_AFTER"] = str(HELD_FRAME)
        display.env.update(env or {})
        shot = os.path.join(work, "shot.png")
        game = Game(display, voq, work, ["--start", "game", "--autoplay", "--shot",
                                         f"{HELD_FRAME}:{shot}"] + args)
        try:
            def written():
                try:
                    return read_png_rgb(shot)
                except Exception:  # not there yet, or still being written
                    return None
            width, height, picture = wait_for(written, 30, "the screenshot")
            if (width, height) != (CLIENT_W, CLIENT_H):
                raise Failure(f"the screenshot is {width}x{height}")
            # A few periods more: the held frame is what every present shows now.
            time.sleep(0.2)
            shown, width, height = grab_window(display, game.window)
            expected, scale = expected_window(picture, width, height)
            if scale != expect_scale:
                raise Failure(f"the window is {width}x{height}, scale {scale}, not {expect_scale}")
            difference = first_difference(shown, expected, width)
            if difference:
                raise Failure(difference)
            print(f"  {width}x{height} window at scale {scale} equals the screenshot scaled")
            game.close()
        finally:
            game.kill()


CASES = {
    "scale1": lambda voq, work: check_picture(voq, work, (1600, 1400), ["--scale", "1"], 1),
    "scale2": lambda voq, work: check_picture(voq, work, (1600, 1400), ["--scale", "2"], 2),
    "scale3": lambda voq, work: check_picture(voq, work, (1600, 1400), ["--scale", "3"], 3),
    "gpu_scale2": lambda voq, work: check_picture(
        voq, work, (1600, 1400), ["--scale", "2", "--renderer", "gpu"], 2),
    "fullscreen": lambda voq, work: check_picture(voq, work, (1280, 1024), ["--fullscreen"], 2),
    "fullscreen_4k": lambda voq, work: check_picture(
        voq, work, (3840, 2160), ["--fullscreen"], 5),
}

if __name__ == "__main__":
    sys.exit(run_case_from_command_line(CASES, work_prefix="voq-picture-"))
