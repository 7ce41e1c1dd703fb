#!/usr/bin/env python3
"""The built game playing sound through SDL2_mixer on SDL's disk audio driver
(which writes the mix to a file) with a corrupt optional music file beside a
copy of the binary. The game must run to the end and still sound.

Cases:
  corrupt_first_stage_file  a corrupt "musivoq1.wav": the boss phase asks for
                            it, it stays silent, and the game plays on (the
                            shots of a held button still sound) and exits
                            normally
  corrupt_later_stage_file  a corrupt "musivoq2.wav": the boss phase starts
                            with the built-in boss track, as the rules say
  mute                      --mute opens no audio device at all

Usage: game_sound_test.py --voq PATH --case NAME
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from voq_test_util import check, run_case_from_command_line  # noqa: E402

FRAMES = 150  # three seconds at 50 frames a second
AUDIBLE = 2000  # of 32767; our 8-bit sources' dither stays far below


def output_peak(path):
    with open(path, "rb") as f:
        raw = f.read()
    count = len(raw) // 2
    if count == 0:
        return 0
    return max(abs(v) for v in struct.unpack(f"<{count}h", raw[: count * 2]))


def run_game(voq, corrupt_name, fire, mute=False):
    with tempfile.TemporaryDirectory(prefix="voq-game-sound-") as tmp:
        extra_args = []
        if fire:
            # The left button held from the first frame, the pointer up the middle.
            log = os.path.join(tmp, "fire.log")
            with open(log, "w") as f:
                f.write("# frame x y buttons keys\n1 248 100 1 0\n")
            extra_args = ["--replay", log]
        game = os.path.join(tmp, "voq")
        shutil.copy2(voq, game)
        # The window comes from the module beside the program.
        shutil.copy2(os.path.join(os.path.dirname(voq), "voq-window.so"), tmp)
        with open(os.path.join(tmp, corrupt_name), "wb") as f:
            f.write(b"RIFF\xff\xff\xff\xffWAVEfmt \xf0\xff\xff\xff" + bytes(range(256)) * 8)
        mix = os.path.join(tmp, "mix.raw")
        env = dict(os.environ)
        env.update({"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "disk",
                    "SDL_DISKAUDIOFILE": mix})
        args = [game, "--start", "boss", "--seed", "1", "--frames", str(FRAMES),
                "--ranking", os.path.join(tmp, "ranking.dat")] + extra_args
        if mute:
            args.append("--mute")
        result = subprocess.run(args, cwd=tmp, env=env, capture_output=True, text=True,
                                timeout=90)
        check(result.returncode == 0,
              f"voq exited {result.returncode}: {result.stderr.strip()}")
        if mute:
            check(not os.path.exists(mix), "--mute opened the audio device")
            return 0
        check(os.path.exists(mix), "no audio device was opened")
        return output_peak(mix)


def corrupt_first_stage_file(voq):
    # Left alone, nothing else sounds in these frames: the file is not played.
    peak = run_game(voq, "musivoq1.wav", fire=False)
    check(peak < AUDIBLE, f"something played the corrupt file (peak {peak})")
    peak = run_game(voq, "musivoq1.wav", fire=True)
    check(peak > AUDIBLE, f"the game made no sound (peak {peak})")


def corrupt_later_stage_file(voq):
    # Nobody shoots: what sounds is the music of the boss phase.
    peak = run_game(voq, "musivoq2.wav", fire=False)
    check(peak > AUDIBLE, f"the built-in boss track did not play (peak {peak})")


def mute(voq):
    run_game(voq, "musivoq2.wav", fire=True, mute=True)


CASES = {
    "corrupt_first_stage_file": corrupt_first_stage_file,
    "corrupt_later_stage_file": corrupt_later_stage_file,
    "mute": mute,
}


def main():
    return run_case_from_command_line(CASES)


if __name__ == "__main__":
    sys.exit(main())
