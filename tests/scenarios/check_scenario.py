#!/usr/bin/env python3
"""Plays one recorded or built-in-player game headless and checks it against
its pinned expectations. Standard library only.

Each scenario is a JSON file beside this script:

  "about"        what the run shows, for the reader
  "args"         the game's options (--seed, --start, --frames, --autoplay ...)
  "replay"       an input log beside this script (plain or .gz), replayed with --replay
  "runs"         how many times to play it; every run must give the same dump
  "scenes"       the run's scenes in order, as names ("game" while a game is played)
  "checkpoints"  dump fields that must hold at given frames: {"frame": 500, "score": ...}
  "ranking_top"  the best score in the ranking file afterwards, as the title reads it back
                 (for a replay, which saves no ranking, the best its last frame shows)

Usage:
  check_scenario.py --voq PATH SCENARIO.json
  check_scenario.py --voq PATH SCENARIO.json --update
      rewrites the expectations from what the game does now; only after the run
      has been watched (--shot) and found right.
"""

import argparse
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = 280
SCENE_NAMES = {1: "intro", 3: "title", 4: "ranking view", 5: "game over report",
               6: "ending", 7: "boss destruction", 8: "all clear report"}


class Failure(Exception):
    pass


def run_voq(voq, args, cwd):
    result = subprocess.run([voq] + args, cwd=cwd, capture_output=True, text=True,
                            timeout=TIMEOUT)
    if result.returncode != 0:
        raise Failure(f"voq {' '.join(args)} exited {result.returncode}: {result.stderr.strip()}")


def read_dump(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f]


def scene_sequence(dump):
    names = []
    for frame in dump:
        name = "game" if frame["playing"] else SCENE_NAMES.get(frame["scene"], str(frame["scene"]))
        if not names or names[-1] != name:
            names.append(name)
    return names


def unpack_log(name, work):
    """The log as a plain file in the work folder; .gz logs are unpacked there."""
    source = os.path.join(HERE, name)
    if not name.endswith(".gz"):
        return source
    target = os.path.join(work, os.path.basename(name)[:-3])
    with gzip.open(source, "rb") as packed, open(target, "wb") as plain:
        shutil.copyfileobj(packed, plain)
    return target


def play(voq, scenario, work, tag):
    ranking = os.path.join(work, f"{tag}.dat")
    dump = os.path.join(work, f"{tag}.jsonl")
    args = ["--headless", "--ranking", ranking, "--dump", dump] + scenario["args"]
    if "replay" in scenario:
        args += ["--replay", unpack_log(scenario["replay"], work)]
    run_voq(voq, args, work)
    return read_dump(dump), ranking


def ranking_top(voq, ranking, work):
    """The title's best score on the first frame of a run that reads the file."""
    dump = os.path.join(work, "top.jsonl")
    run_voq(voq, ["--headless", "--start", "title", "--frames", "1", "--ranking", ranking,
                  "--dump", dump], work)
    return read_dump(dump)[0]["hi"]


def frame_of(dump, number):
    for frame in dump:
        if frame["frame"] == number:
            return frame
    raise Failure(f"the dump has no frame {number}")


def check(scenario, dump, top, name):
    problems = []
    if "scenes" in scenario and scene_sequence(dump) != scenario["scenes"]:
        problems.append(f"scenes {scene_sequence(dump)}, expected {scenario['scenes']}")
    for point in scenario.get("checkpoints", []):
        actual = frame_of(dump, point["frame"])
        for key, expected in point.items():
            if actual[key] != expected:
                problems.append(f"frame {point['frame']}: {key} is {actual[key]!r}, "
                                f"expected {expected!r}")
    if "ranking_top" in scenario and top != scenario["ranking_top"]:
        problems.append(f"the ranking's best score is {top}, expected {scenario['ranking_top']}")
    if problems:
        raise Failure(f"{name}:\n  " + "\n  ".join(problems))


def update(path, scenario, dump, top):
    if "scenes" in scenario:
        scenario["scenes"] = scene_sequence(dump)
    scenario["checkpoints"] = [{key: frame_of(dump, point["frame"])[key] for key in point}
                           for point in scenario.get("checkpoints", [])]
    if "ranking_top" in scenario:
        scenario["ranking_top"] = top
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scenario, f, indent=2)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--voq", required=True)
    parser.add_argument("scenario")
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()
    voq = os.path.abspath(args.voq)
    path = os.path.abspath(args.scenario)
    name = os.path.splitext(os.path.basename(path))[0]
    with open(path, encoding="utf-8") as f:
        scenario = json.load(f)
    with tempfile.TemporaryDirectory(prefix="voq-scenario-") as work:
        try:
            dump, ranking = play(voq, scenario, work, "run1")
            for run in range(2, scenario.get("runs", 1) + 1):
                again, _ = play(voq, scenario, work, f"run{run}")
                if again != dump:
                    differ = next(a["frame"] for a, b in zip(dump, again) if a != b)
                    raise Failure(f"{name}: run {run} differs from the first from frame {differ}")
            top = None
            if "replay" in scenario:
                # A replay never saves a ranking: its table is the one its
                # last frame shows, and the file stays as it was (missing).
                if os.path.exists(ranking):
                    raise Failure(f"{name}: the replay wrote the ranking file")
                if "ranking_top" in scenario:
                    top = dump[-1]["hi"]
            elif "ranking_top" in scenario:
                top = ranking_top(voq, ranking, work)
            if args.update:
                update(path, scenario, dump, top)
                print(f"updated {name}")
                return 0
            check(scenario, dump, top, name)
        except Failure as failure:
            print(f"FAIL {failure}", file=sys.stderr)
            return 1
    print(f"ok {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
