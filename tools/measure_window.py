#!/usr/bin/env python3
"""What the window costs the machine: CPU of one core (utime + stime from
/proc), resident memory and threads of each program, run one at a time and
alternately under one Xvfb, with the Xvfb's own CPU beside and voq's pacing
report. For side-by-side figures on a shared, noisy machine; not a test.

Each program gets a warm-up, then a measured span, then SIGTERM (voq prints
its VOQ_PACING_REPORT line as it ends). Every run has its own temporary HOME
and XDG folders, and voq a ranking file written first by a headless run.

Usage:
  tools/measure_window.py [--screen 1280x1024] [--runs 3] [--warm-up 10] [--span 60] \\
      LABEL=COMMAND ... [LABEL=COMMAND ...]
  e.g. tools/measure_window.py "new=build/release/voq --autoplay --scale 2 --seed 1" \\
      "peer=/usr/games/penguin-command"
A COMMAND naming voq gets --ranking FILE added. Prints one JSON line a run.
"""

import argparse
import json
import os
import shlex
import signal
import subprocess
import sys
import tempfile
import time

TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def proc_status(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return fields


def start_xvfb(screen):
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{screen}x24",
                             "-nolisten", "tcp"], pass_fds=(write_fd,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    if not number:
        sys.exit("Xvfb did not start")
    return xvfb, f":{number}"


def private_env(home, display):
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), DISPLAY=display,
               SDL_AUDIODRIVER="dummy", VOQ_PACING_REPORT="1")
    env.pop("WAYLAND_DISPLAY", None)
    return env


def measure(args, xvfb, env, home, label, command):
    proc = subprocess.Popen(command, env=env, cwd=home, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    time.sleep(args.warm_up)
    if proc.poll() is not None:
        _, err = proc.communicate()
        return dict(label=label, exited=proc.returncode, stderr=err[-400:])
    start = (cpu_ticks(proc.pid), cpu_ticks(xvfb.pid), time.monotonic())
    time.sleep(args.span)
    end = (cpu_ticks(proc.pid), cpu_ticks(xvfb.pid), time.monotonic())
    status = proc_status(proc.pid)
    proc.send_signal(signal.SIGTERM)
    try:
        _, err = proc.communicate(timeout=15)
    except subprocess.TimeoutExpired:
        proc.kill()
        _, err = proc.communicate()
    wall = end[2] - start[2]
    return dict(label=label,
                cpu_percent=round(100.0 * (end[0] - start[0]) / TICKS_PER_SECOND / wall, 2),
                xvfb_cpu_percent=round(100.0 * (end[1] - start[1]) / TICKS_PER_SECOND / wall, 2),
                rss=status.get("VmRSS"), threads=status.get("Threads"),
                pacing=[line for line in err.splitlines() if "pacing" in line])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--screen", default="1280x1024")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--warm-up", type=float, default=10)
    parser.add_argument("--span", type=float, default=60)
    parser.add_argument("programs", nargs="+", metavar="LABEL=COMMAND")
    args = parser.parse_args()
    programs = [(p.split("=", 1)[0], shlex.split(p.split("=", 1)[1])) for p in args.programs]
    for _, command in programs:
        if "/" in command[0]:
            command[0] = os.path.abspath(command[0])  # the programs run in the private home
    with tempfile.TemporaryDirectory(prefix="voq-measure-") as home:
        ranking = os.path.join(home, "voqropsc.dat")
        for _, command in programs:
            if os.path.basename(command[0]).startswith("voq"):
                command += ["--ranking", ranking]
        xvfb, display = start_xvfb(args.screen)
        env = private_env(home, display)
        first_voq = next((c[0] for _, c in programs if "--ranking" in c), None)
        if first_voq:
            subprocess.run([first_voq, "--headless", "--frames", "1", "--mute", "--ranking", ranking],
                           env=env, capture_output=True)
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
        try:
            for run in range(args.runs):
                for label, command in programs:
                    result = measure(args, xvfb, env, home, f"{label} #{run + 1}", command)
                    print(json.dumps(result), flush=True)
        finally:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
