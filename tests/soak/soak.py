#!/usr/bin/env python3
"""A soak run: the built-in player plays game after game headless, and the run
must stay clean from the first frame to the last.

Runs `voq --headless --autoplay` for a number of frames with a state dump and
a ranking file of its own, and while it runs samples the process's resident
memory (VmRSS in /proc/PID/status) and watches the ranking file, which the
game rewrites after every finished game. Passes when:

- the game exits 0 with nothing on stderr (a sanitizer's report fails it),
- the dump covers every frame asked for and at least --min-games games ended,
- every version of the ranking file seen during the run is a whole file:
  48 lines of 32 digits, each ended by CR LF,
- a fresh start reads the final ranking file without the damaged-file message
  and shows the best score the run's reports put in,
- resident memory is flat: past the warm-up it never rises more than
  --rss-slack-kb above its level at the end of the warm-up.

Prints the figures: frames, games, wall time, frames per second, ranking
rewrites seen, start and end RSS.

Usage: soak.py --voq PATH --frames N [--seed S] [--min-games G] [--rss-slack-kb K]
               [--samples FILE]
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leave no cache beside the test scripts
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from voq_test_util import Failure, check  # noqa: E402

RANKING_LINES, RANKING_DIGITS = 48, 32
REPORT_SCENES = (5, 8)  # the game-over and all-clear reports
SAMPLE_SECONDS = 0.02  # a short soak now lasts about a second; keep enough samples
WARM_UP_SHARE = 0.1  # the first tenth of the samples may grow (tables, caches, the first game)
DUMP_EVERY = 50  # reports last 2000 frames, far longer than this


def has_content(path):
    try:
        return os.path.getsize(path) > 0
    except OSError:
        return False


def resident_kb(pid):
    """VmRSS of a live process in kB, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        return None
    return None


def file_version(path):
    """Tells versions of a file apart: the game replaces it by renaming a new one over it."""
    try:
        info = os.stat(path)
    except FileNotFoundError:
        return None
    return (info.st_ino, info.st_mtime_ns, info.st_size)


def check_ranking_shape(data, when):
    """A whole ranking file: 48 lines of 32 digits, each with CR LF."""
    check(data.endswith(b"\r\n"), f"{when}: the ranking file does not end with CR LF")
    lines = data[:-2].split(b"\r\n")
    check(len(lines) == RANKING_LINES, f"{when}: the ranking file has {len(lines)} lines")
    for number, line in enumerate(lines, 1):
        check(re.fullmatch(rb"[0-9]{%d}" % RANKING_DIGITS, line) is not None,
              f"{when}: ranking line {number} is {line!r}")


def read_ranking(path):
    with open(path, "rb") as f:
        return f.read()


class Soak:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.ranking = os.path.join(work, "voqropsc.dat")
        self.dump = os.path.join(work, "soak.jsonl")
        self.samples = []  # (seconds since start, VmRSS kB)
        self.rewrites = 0

    def voq(self, extra, **kwargs):
        return subprocess.run([self.args.voq, "--headless", "--mute", "--ranking", self.ranking]
                              + extra, cwd=self.work, capture_output=True, text=True, **kwargs)

    def start_with_a_valid_ranking(self):
        # The very first start has no file and says so; that message is not the soak's business.
        first = self.voq(["--frames", "1"], timeout=60)
        check(first.returncode == 0, f"the first start failed: {first.stderr.strip()}")
        check_ranking_shape(read_ranking(self.ranking), "after the first start")

    def play(self):
        command = [self.args.voq, "--headless", "--mute", "--autoplay", "--seed",
                   str(self.args.seed), "--frames", str(self.args.frames), "--ranking",
                   self.ranking, "--dump", self.dump, "--dump-every", str(DUMP_EVERY)]
        started = time.monotonic()
        with open(os.path.join(self.work, "stderr.txt"), "w+") as errors:
            proc = subprocess.Popen(command, cwd=self.work, stdout=subprocess.DEVNULL,
                                    stderr=errors)
            seen = file_version(self.ranking)
            while proc.poll() is None:
                rss = resident_kb(proc.pid)
                # Until the first state is dumped the child may still be the forked
                # interpreter or loading the game; its memory is not the game's yet.
                if rss is not None and has_content(self.dump):
                    self.samples.append((time.monotonic() - started, rss))
                seen = self.watch_ranking(seen)
                time.sleep(SAMPLE_SECONDS)
            self.wall = time.monotonic() - started
            self.watch_ranking(seen)
            errors.seek(0)
            stderr = errors.read()
        check(proc.returncode == 0, f"the soak run exited {proc.returncode}: {stderr.strip()}")
        check(stderr == "", f"the soak run wrote to stderr: {stderr.strip()}")

    def watch_ranking(self, seen):
        now = file_version(self.ranking)
        if now is not None and now != seen:
            self.rewrites += 1
            check_ranking_shape(read_ranking(self.ranking), f"rewrite {self.rewrites}")
        return now

    def check_dump(self):
        with open(self.dump) as f:
            states = [json.loads(line) for line in f]
        expected = self.args.frames // DUMP_EVERY
        check(len(states) == expected and states[-1]["frame"] == expected * DUMP_EVERY,
              f"the dump holds {len(states)} states up to frame {states[-1]['frame']}")
        self.games = 0
        self.best_reported = None
        in_report = False
        for state in states:
            now_in_report = not state["playing"] and state["scene"] in REPORT_SCENES
            if now_in_report and not in_report:
                self.games += 1
            if now_in_report:
                # The report has put the game's score into the ranking by now.
                self.best_reported = state["hi"]
            in_report = now_in_report
        self.best_score = max(state["score"] for state in states)
        check(self.games >= self.args.min_games,
              f"only {self.games} games ended in {self.args.frames} frames")

    def check_ranking_reads_back(self):
        check_ranking_shape(read_ranking(self.ranking), "at the end")
        again = self.voq(["--frames", "1", "--dump", os.path.join(self.work, "again.jsonl")],
                         timeout=60)
        check(again.returncode == 0 and again.stderr == "",
              f"a fresh start did not read the ranking cleanly: {again.stderr.strip()}")
        with open(os.path.join(self.work, "again.jsonl")) as f:
            hi = json.loads(f.readline())["hi"]
        check(hi == self.best_reported,
              f"a fresh start shows best score {hi}, the reports put in {self.best_reported}")

    def check_memory(self):
        check(len(self.samples) >= 10, f"only {len(self.samples)} memory samples")
        warm = max(1, int(len(self.samples) * WARM_UP_SHARE))
        self.rss_start = self.samples[warm - 1][1]
        self.rss_end = self.samples[-1][1]
        self.rss_peak = max(rss for _, rss in self.samples[warm:])
        growth = self.rss_peak - self.rss_start
        check(growth <= self.args.rss_slack_kb,
              f"resident memory grew by {growth} kB after the warm-up "
              f"({self.rss_start} kB at {self.samples[warm - 1][0]:.1f} s, "
              f"peak {self.rss_peak} kB)")

    def write_samples(self, path):
        with open(path, "w") as f:
            for seconds, rss in self.samples:
                f.write(f"{seconds:.2f} {rss}\n")

    def report(self):
        first = self.samples[0][1]
        print(f"soak: {self.args.frames} frames, {self.games} games ended, "
              f"{self.wall:.1f} s wall ({self.args.frames / self.wall:.0f} frames/s), "
              f"{self.rewrites} ranking rewrites seen, best score {self.best_score}0")
        print(f"soak: VmRSS {first} kB at the first sample, {self.rss_start} kB after the warm-up, "
              f"{self.rss_end} kB at the end, peak {self.rss_peak} kB "
              f"({len(self.samples)} samples)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--voq", required=True, help="the game executable")
    parser.add_argument("--frames", type=int, required=True)
    parser.add_argument("--seed", type=int, default=20240)
    parser.add_argument("--min-games", type=int, default=1)
    parser.add_argument("--rss-slack-kb", type=int, default=1024,
                        help="how far resident memory may rise after the warm-up")
    parser.add_argument("--samples", help="write the memory samples here: seconds, kB a line")
    args = parser.parse_args()
    args.voq = os.path.abspath(args.voq)
    with tempfile.TemporaryDirectory(prefix="voq-soak-") as work:
        soak = Soak(args, work)
        try:
            soak.start_with_a_valid_ranking()
            soak.play()
            if args.samples:
                soak.write_samples(args.samples)
            soak.check_dump()
            soak.check_ranking_reads_back()
            soak.check_memory()
        except Failure as failure:
            print(f"soak FAILED: {failure}")
            return 1
        soak.report()
    print("soak passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
