#!/usr/bin/env python3
"""What the window shows, read back from the X server, equals the game's own
screenshot of the same frame scaled as the window scales it (by a whole
number, or with fill as large as fits), with black bars around it: pixel for
pixel, for each scale, a resized window and full screen.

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


def expected_window(shot, width, height, fill=False):
    """The screenshot scaled as the window scales it: the largest whole scale
    that fits (or with fill as large as fits, its shape kept), centred, each
    window pixel the screenshot's pixel nearest to it, black around it."""
    scale = max(1, min(width // CLIENT_W, height // CLIENT_H))
    shown_w, shown_h = CLIENT_W * scale, CLIENT_H * scale
    if fill:
        if width * CLIENT_H <= height * CLIENT_W:
            shown_w, shown_h = width, width * CLIENT_H // CLIENT_W
        else:
            shown_w, shown_h = height * CLIENT_W // CLIENT_H, height
    left = (width - shown_w) // 2
    top = (height - shown_h) // 2
    bar_row = BLACK * width
    side_left = BLACK * left
    side_right = BLACK * (width - left - shown_w)
    # The screenshot's pixel under each window pixel's centre.
    columns = [(2 * x + 1) * CLIENT_W // (2 * shown_w) for x in range(shown_w)]
    rows = [bar_row] * top
    for y in range(shown_h):
        cy = (2 * y + 1) * CLIENT_H // (2 * shown_h)
        line = shot[cy * CLIENT_W * 3:(cy + 1) * CLIENT_W * 3]
        scaled = b"".join(line[c * 3:c * 3 + 3] for c in columns)
        rows.append(side_left + scaled + side_right)
    rows += [bar_row] * (height - top - shown_h)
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


def first_difference(shown, expected, width, edges_may_shift=False):
    """The first pixel that differs. A renderer drawing at a fill scale samples
    with its own rounding: with edges_may_shift a pixel may show what a
    neighbour should, as a block edge one pixel off would."""
    for i in range(0, len(expected), 3):
        if shown[i:i + 3] != expected[i:i + 3]:
            if edges_may_shift:
                near = [i + d for d in (-3, 3, -3 * width, 3 * width) if 0 <= i + d < len(expected)]
                if any(expected[j:j + 3] == shown[i:i + 3] for j in near):
                    continue
            p = i // 3
            return (f"pixel ({p % width}, {p // width}) shows {tuple(shown[i:i + 3])}, "
                    f"the screenshot scaled has {tuple(expected[i:i + 3])}")
    return None


def check_picture(voq, work, screen, args, expect_scale, env=None, resize=None, note=None):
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
            if resize:
                display.run(["xdotool", "windowsize", game.window, str(resize[0]),
                             str(resize[1])])
                wait_for(lambda: game.geometry()[2:] == resize, 10, f"the window at {resize}")
            # A few periods more: the held frame is what every present shows now.
            time.sleep(0.2)
            shown, width, height = grab_window(display, game.window)
            expected, scale = expected_window(picture, width, height, "fill" in args)
            if scale != expect_scale:
                raise Failure(f"the window is {width}x{height}, scale {scale}, not {expect_scale}")
            gpu_fill = "fill" in args and "gpu" in args
            difference = first_difference(shown, expected, width, edges_may_shift=gpu_fill)
            if difference:
                raise Failure(difference)
            print(f"  {width}x{height} window at scale {scale} equals the screenshot scaled")
            if note:
                if not any(note in line for line in game.stderr_lines):
                    raise Failure(f"no note '{note}' on stderr: {game.stderr_lines}")
                print(f"  noted: {note}")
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
    "scale_too_large": lambda voq, work: check_picture(
        voq, work, (1280, 1024), ["--scale", "5"], 2,
        note="a window at scale 5 does not fit the desktop; scale 2 does"),
    "resized": lambda voq, work: check_picture(
        voq, work, (1600, 1400), ["--scale", "1"], 2, resize=(1100, 1000)),
    "fill_resized": lambda voq, work: check_picture(
        voq, work, (1600, 1400), ["--scale", "1", "--scaling", "fill"], 2, resize=(1100, 1000)),
    "gpu_fill": lambda voq, work: check_picture(
        voq, work, (1600, 1400), ["--scale", "1", "--scaling", "fill", "--renderer", "gpu"], 2,
        resize=(1100, 1000)),
    "fill_fullscreen": lambda voq, work: check_picture(
        voq, work, (1920, 1080), ["--fullscreen", "--scaling", "fill"], 2),
    "fullscreen_4k": lambda voq, work: check_picture(
        voq, work, (3840, 2160), ["--fullscreen"], 5),
}

if __name__ == "__main__":
    sys.exit(run_case_from_command_line(CASES, work_prefix="voq-picture-"))
