#!/usr/bin/env python3
"""Scenario tests of the built game, run headless: the command line's errors,
replays and recordings, determinism of dumps and screenshots, and a run that
ends by itself. Standard library only.

Usage: scenario_test.py --voq PATH --case NAME
"""

import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from voq_test_util import (Failure, check, fnv1a64, read_png_rgb,  # noqa: E402
                           run_case_from_command_line)

NAVY = (0, 0, 128)
TIMEOUT = 240


def run_voq(voq, args, cwd, env=None, timeout=TIMEOUT):
    full_env = dict(os.environ)
    full_env.pop("VOQ_PACING_REPORT", None)
    full_env.update(env or {})
    return subprocess.run([voq] + args, cwd=cwd, env=full_env, capture_output=True, text=True,
                          timeout=timeout)


def run_ok(voq, args, cwd, env=None):
    result = run_voq(voq, args, cwd, env)
    check(result.returncode == 0,
          f"voq {' '.join(args)} exited {result.returncode}: {result.stderr.strip()}")
    return result


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def read_dump(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f]


def pixel(rgb, width, x, y):
    at = (y * width + x) * 3
    return tuple(rgb[at:at + 3])


def playfield_as_frame_buffer(rgb, width):
    """The 320x320 playfield of a window picture, back in the frame buffer's B, G, R order."""
    out = bytearray()
    for y in range(40, 360):
        for x in range(80, 400):
            r, g, b = pixel(rgb, width, x, y)
            out += bytes((b, g, r))
    return bytes(out)


def case_help_version(voq, work):
    help_run = run_ok(voq, ["--help"], work)
    check(help_run.stdout.startswith("Usage: voq [options]"), "help text does not start with usage")
    check("VOQ_PACING_REPORT=1" in help_run.stdout, "help text does not document the pacing report")
    version = run_ok(voq, ["--version"], work)
    check(re.fullmatch(r"voq \d+\.\d+\.\d+\n", version.stdout), f"version: {version.stdout!r}")
    check(os.listdir(work) == [], "help or version wrote a file")


def case_bad_options(voq, work):
    cases = [
        (["--scale", "x"], "voq: --scale expects an integer from 1 to 8, got 'x'"),
        (["--headless", "--seed", "-4"], "voq: --seed expects"),
        (["--headless", "--start", "menu"], "voq: --start expects"),
        (["--headless", "--preset", "sideways", "--start", "game"], "voq: --preset expects"),
        (["--headless", "--frames"], "voq: --frames expects a positive integer, got nothing"),
        (["--headless", "--shot", "x.png"], "voq: --shot expects"),
        (["--headless", "--bogus"], "voq: unknown option '--bogus'"),
        (["--headless", "--replay", "missing.log"], "voq: --replay: cannot read 'missing.log'"),
    ]
    for args, expected in cases:
        # Outputs asked for alongside the bad option must not appear either.
        outputs = ["--record", "rec.log", "--dump", "d.jsonl"]
        result = run_voq(voq, outputs + args, work, timeout=30)
        check(result.returncode == 2, f"{args}: exit {result.returncode}, expected 2")
        lines = result.stderr.splitlines()
        check(len(lines) == 1 and lines[0].startswith(expected),
              f"{args}: stderr {result.stderr!r}, expected a line starting {expected!r}")
        check(os.listdir(work) == [], f"{args}: wrote {os.listdir(work)}")


def case_malformed_log(voq, work):
    log = os.path.join(work, "bad.log")
    with open(log, "w") as f:
        f.write("# frame x y buttons keys\n1 248 208 0 0\n\n40 248 208 left 0\n")
    result = run_voq(voq, ["--headless", "--replay", log, "--dump", "d.jsonl"], work, timeout=30)
    check(result.returncode == 2, f"exit {result.returncode}, expected 2")
    check(result.stderr == f"voq: {log}:4: buttons 'left' is not an integer from 0 to 3\n",
          f"stderr {result.stderr!r}")
    check(sorted(os.listdir(work)) == ["bad.log"], f"wrote {os.listdir(work)} before frame 1")


def determinism_run(voq, work, tag, extra):
    dump = os.path.join(work, f"{tag}.jsonl")
    shot = os.path.join(work, f"{tag}.png")
    run_ok(voq, ["--headless", "--seed", "1234", "--ranking", os.path.join(work, f"{tag}.dat"),
                 "--frames", "900", "--dump", dump, "--shot", f"900:{shot}"] + extra, work)
    return read_bytes(dump), read_bytes(shot)


def case_determinism(voq, work):
    replay = ["--replay", os.path.join(HERE, "title_then_game.log")]
    first = determinism_run(voq, work, "a", replay)
    second = determinism_run(voq, work, "b", replay)
    check(first[0] == second[0], "same seed and log gave different dumps")
    check(first[1] == second[1], "same seed and log gave different screenshots")
    dump = [json.loads(line) for line in first[0].decode().splitlines()]
    check(any(d["playing"] for d in dump), "the log did not start a game")
    other = determinism_run(voq, work, "c", replay + ["--start", "intro"])
    check(other[0] == first[0], "--start intro is not the default start")
    autoplay = determinism_run(voq, work, "d", ["--autoplay", "--start", "game"])
    check(autoplay == determinism_run(voq, work, "e", ["--autoplay", "--start", "game"]),
          "the built-in player is not deterministic")


def ranked_ranking_file(voq, work, name):
    """A ranking file whose best score is not a default one: the built-in
    player's won game (seed 1) has entered it."""
    path = os.path.join(work, name)
    run_ok(voq, ["--headless", "--autoplay", "--seed", "1", "--frames", "14300", "--ranking", path],
           work)
    return path


def case_record_replay(voq, work):
    ranking = ranked_ranking_file(voq, work, "r.dat")
    before = read_bytes(ranking)
    shutil.copy(ranking, os.path.join(work, "copy.dat"))
    log = os.path.join(work, "play.log")
    run_ok(voq, ["--headless", "--seed", "99", "--start", "game", "--preset", "left",
                 "--frames", "3000", "--ranking", ranking, "--autoplay", "--record", log,
                 "--dump", "live.jsonl"], work)
    live = read_bytes(os.path.join(work, "live.jsonl"))
    check(b'"playing":true' in live, "the built-in player never started a game")
    first = json.loads(live.splitlines()[0])
    check(first["hi"] != 10000, f"the ranked file did not give the run its high score: {first}")
    with open(log) as f:
        text = f.read()
    head = text.splitlines()[:8]
    for key in ["# version: ", "# seed: 99", "# start: game", "# preset: left", "# ranking: "]:
        check(any(line.startswith(key) for line in head),
              f"the recording's header lacks {key!r}: {text[:300]!r}")

    # The log alone: its header gives the seed, the start, the preset and the
    # ranking, which is neither read nor written.
    os.remove(ranking)
    played = run_voq(voq, ["--headless", "--replay", log, "--frames", "3000",
                           "--dump", "replay.jsonl"], work)
    check(played.returncode == 0 and played.stderr == "",
          f"replay alone: exit {played.returncode}, stderr {played.stderr!r}")
    check(live == read_bytes(os.path.join(work, "replay.jsonl")),
          "replaying the recording alone did not reproduce the run")
    check(not os.path.exists(ranking), "a replay with a header wrote the ranking file")
    data = os.environ["XDG_DATA_HOME"]
    check(not os.path.exists(os.path.join(data, "voq", "voqropsc.dat")),
          "a replay with a header wrote the default ranking file")

    # The command line wins, with a note.
    other = run_voq(voq, ["--headless", "--replay", log, "--frames", "50", "--seed", "5",
                          "--dump", "other.jsonl"], work)
    check(other.returncode == 0 and other.stderr ==
          f"voq: {log}: recorded with --seed 99, played with --seed 5 as the command line says\n",
          f"overriding the seed: exit {other.returncode}, stderr {other.stderr!r}")

    # Without the header the log plays as it always did, with the options and
    # the ranking file given, which it reads and never saves.
    bare = os.path.join(work, "bare.log")
    with open(bare, "w") as f:
        f.write("".join(l for l in text.splitlines(True) if not l.startswith("#")))
    run_ok(voq, ["--headless", "--seed", "99", "--start", "game", "--preset", "left",
                 "--frames", "3000", "--ranking", os.path.join(work, "copy.dat"),
                 "--replay", bare, "--dump", "bare.jsonl"], work)
    check(live == read_bytes(os.path.join(work, "bare.jsonl")),
          "the log without its header did not replay with the options given")
    check(before == read_bytes(os.path.join(work, "copy.dat")),
          "a header-less replay saved its ranking file")


def case_quits_by_itself(voq, work):
    # Skips the intro, waits for the menu and clicks "exit game"; no --frames.
    result = run_voq(voq, ["--headless", "--seed", "5", "--replay",
                           os.path.join(HERE, "title_exit.log"), "--dump", "d.jsonl"], work,
                     timeout=60)
    check(result.returncode == 0, f"exit {result.returncode}: {result.stderr}")
    dump = read_dump(os.path.join(work, "d.jsonl"))
    check(dump[-1]["scene"] == 3 and len(dump) < 200,
          f"ended after {len(dump)} frames in scene {dump[-1]['scene']}")
    check(not os.path.exists(os.path.join(os.environ["XDG_DATA_HOME"], "voq", "voqropsc.dat")),
          "a replay saved the player's own ranking file")
    # A run of the player's own does write it there.
    run_ok(voq, ["--headless", "--frames", "1"], work)
    check(os.path.exists(os.path.join(os.environ["XDG_DATA_HOME"], "voq", "voqropsc.dat")),
          "the ranking file is not written in the data folder by default")


def case_ranking_messages(voq, work):
    """The ranking file's messages follow LC_ALL, LC_MESSAGES and LANG in that order."""
    english = ["voq: The score data file could not be read.",
               "voq: High scores and other data are reset."]
    japanese = ["voq: スコアデータファイル処理中にエラーが発生しました",
                "voq: ハイスコアデータ等は初期化されます"]
    cases = [
        ({}, english),
        ({"LANG": "ja_JP.UTF-8"}, japanese),
        ({"LANG": "ja_JP.UTF-8", "LC_ALL": "C"}, english),
        ({"LANG": "C", "LC_MESSAGES": "ja_JP.UTF-8"}, japanese),
        ({"LANG": "en_US.UTF-8", "LC_ALL": "", "LC_MESSAGES": "ja"}, japanese),
    ]
    for i, (variables, expected) in enumerate(cases):
        env = {k: v for k, v in os.environ.items() if k not in ("LANG", "LC_ALL", "LC_MESSAGES")}
        env.update(variables)
        env.pop("VOQ_PACING_REPORT", None)
        ranking = os.path.join(work, f"missing-{i}.dat")
        result = subprocess.run([voq, "--headless", "--frames", "2", "--ranking", ranking],
                                cwd=work, env=env, capture_output=True, timeout=60)
        check(result.returncode == 0, f"{variables}: exit {result.returncode}")
        lines = result.stderr.decode("utf-8").splitlines()
        check(lines == expected, f"{variables}: stderr {lines}, expected {expected}")


def case_screenshot(voq, work):
    shot = os.path.join(work, "t.png")
    run_ok(voq, ["--headless", "--seed", "3", "--start", "title", "--frames", "60", "--dump",
                 "d.jsonl", "--shot", f"60:{shot}", "--ranking", "r.dat"], work)
    width, height, rgb = read_png_rgb(shot)
    check((width, height) == (480, 413), f"screenshot is {width}x{height}")
    for x, y in [(0, 0), (79, 200), (400, 200), (240, 39), (240, 360), (479, 412)]:
        colour = pixel(rgb, width, x, y)
        check(colour == NAVY, f"border pixel ({x},{y}) is {colour}")
    last = read_dump(os.path.join(work, "d.jsonl"))[-1]
    check(last["frame"] == 60, "dump and run length disagree")
    check(fnv1a64(playfield_as_frame_buffer(rgb, width)) == last["fb"],
          "the screenshot's playfield is not the frame the dump hashed")


def case_pacing_report(voq, work):
    result = run_ok(voq, ["--headless", "--frames", "100", "--ranking", "r.dat"], work,
                    env={"VOQ_PACING_REPORT": "1"})
    check("voq: pacing over 98 frame periods: mean 20.000 ms, median 20.00 ms, p99 20.00 ms"
          in result.stderr, f"stderr {result.stderr!r}")


def case_long_autoplay(voq, work):
    dump = os.path.join(work, "d.jsonl")
    run_ok(voq, ["--headless", "--autoplay", "--seed", "2024", "--frames", "20000",
                 "--dump", dump, "--dump-every", "100", "--ranking", "r.dat"], work)
    frames = read_dump(dump)
    check(len(frames) == 200 and frames[-1]["frame"] == 20000, "dump-every 100 over 20000 frames")
    check(max(f["kills"] for f in frames) > 0, "the built-in player never destroyed an enemy")


def case_ranking_merge_replay(voq, work):
    # Two built-in players share one ranking file. The second, with the better
    # game that ends first, saves while the first still plays, so the first's
    # report merges that game in and shows rank 1 instead of 0. Its recording
    # notes the table at that frame, and replays to the same rank.
    ranking = os.path.join(work, "shared.dat")
    common = ["--headless", "--autoplay", "--start", "boss", "--frames", "9500",
              "--ranking", ranking]
    full_env = dict(os.environ)
    full_env.pop("VOQ_PACING_REPORT", None)
    other = subprocess.Popen([voq, "--seed", "9"] + common, cwd=work, env=full_env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run_ok(voq, ["--seed", "3", "--record", "live.log", "--dump", "live.jsonl"] + common, work)
    other.wait(timeout=TIMEOUT)
    live = read_dump(os.path.join(work, "live.jsonl"))
    with open(os.path.join(work, "live.log")) as f:
        notes = [l for l in f if l.startswith("# ranking at ")]
    check(len(notes) == 1 and notes[0].startswith("# ranking at 8455: 1172334 930912 "),
          f"the recording notes {notes}")
    report = live[8455 - 1]  # frame 8455, where the report ranks the game
    check(report["rank"] == 1, f"the live report shows rank {report['rank']}")
    run_ok(voq, ["--headless", "--frames", "9500", "--replay", "live.log", "--dump",
                 "again.jsonl"], work)
    again = read_dump(os.path.join(work, "again.jsonl"))
    check(again == live, "the replay of the recording differs from the live run")


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    return run_case_from_command_line(CASES, work_prefix="voq-scenario-")


if __name__ == "__main__":
    sys.exit(main())
