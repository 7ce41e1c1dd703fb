#!/usr/bin/env python3
"""The player's files as the built game keeps them, with real files in a
temporary folder: where they live, and that nothing which is not the game's
own is ever replaced or removed. Standard library only.

Usage: player_files_test.py --voq PATH --case NAME
"""

import os
import shutil
import stat
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from voq_test_util import Failure, check, run_case_from_command_line  # noqa: E402

LOAD_MESSAGE = ("voq: The score data file could not be read.\n"
                "voq: High scores and other data are reset.\n")
SAVE_MESSAGE = "voq: The score data could not be written.\n"


def run_voq(voq, args, cwd, env=None, timeout=60):
    full_env = dict(os.environ)
    full_env.pop("VOQ_PACING_REPORT", None)
    full_env["LC_ALL"] = "C"  # the messages in English
    full_env.update(env or {})
    return subprocess.run([voq] + args, cwd=cwd, env=full_env, capture_output=True,
                          timeout=timeout)


def stderr_of(result):
    return result.stderr.decode("utf-8", "replace")


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def write_valid_ranking(voq, path, work):
    result = run_voq(voq, ["--headless", "--frames", "1", "--ranking", path], work)
    check(result.returncode == 0 and os.path.isfile(path), f"no ranking at {path}")


def case_data_folder(voq, work):
    """The first start makes the data folder private and says once that there
    was no ranking; the next start reads the file quietly."""
    data = os.path.join(work, "data")
    env = {"XDG_DATA_HOME": data}
    first = run_voq(voq, ["--headless", "--frames", "1"], work, env)
    check(first.returncode == 0, f"exit {first.returncode}: {stderr_of(first)}")
    check(stderr_of(first) == LOAD_MESSAGE, f"first start said {stderr_of(first)!r}")
    folder = os.path.join(data, "voq")
    mode = stat.S_IMODE(os.stat(folder).st_mode)
    check(mode == 0o700, f"the data folder has mode {mode:o}")
    check(os.path.isfile(os.path.join(folder, "voqropsc.dat")), "no ranking in the data folder")
    check(os.listdir(work) == ["data"], f"the working directory holds {os.listdir(work)}")
    again = run_voq(voq, ["--headless", "--frames", "1"], work, env)
    check(stderr_of(again) == "", f"the second start said {stderr_of(again)!r}")
    relative = run_voq(voq, ["--headless", "--frames", "1"], work, {"XDG_DATA_HOME": "rel"})
    check(not os.path.exists(os.path.join(work, "rel")), "a relative XDG_DATA_HOME was used")
    check(os.path.isfile(os.path.join(os.environ["HOME"], ".local/share/voq/voqropsc.dat")),
          f"no ranking under HOME with a relative XDG_DATA_HOME: {stderr_of(relative)!r}")


def case_carry_over(voq, work):
    """An old ranking in the working directory is read once, in place of the
    missing new one, and left exactly as it was."""
    old = os.path.join(work, "voqropsc.dat")
    write_valid_ranking(voq, old, work)
    before = read_bytes(old)
    env = {"XDG_DATA_HOME": os.path.join(work, "data")}
    result = run_voq(voq, ["--headless", "--frames", "1"], work, env)
    check(result.returncode == 0 and stderr_of(result) == "",
          f"carrying the old ranking over said {stderr_of(result)!r}")
    new = os.path.join(work, "data", "voq", "voqropsc.dat")
    check(os.path.isfile(new), "the new ranking was not written")
    check(read_bytes(old) == before, "the old ranking file was changed")
    with open(old, "wb") as f:
        f.write(b"no longer read\r\n")
    later = run_voq(voq, ["--headless", "--frames", "1"], work, env)
    check(stderr_of(later) == "", f"the old file was read again: {stderr_of(later)!r}")


def make_device(path, minor):
    """A device node of the test's own (1, minor) where the test may make one."""
    try:
        os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, minor))
        return True
    except OSError as error:
        print(f"skipped: cannot make a device node here ({error.strerror})")
        return False


NULL_MINOR, FULL_MINOR = 3, 7


def is_char_device(path):
    return stat.S_ISCHR(os.lstat(path).st_mode)


def case_outputs_on_devices(voq, work):
    """A device that fails the write exits 1 naming it and is never removed;
    /dev/null takes every output."""
    full = os.path.join(work, "full")
    null = os.path.join(work, "null")
    if not (make_device(full, FULL_MINOR) and make_device(null, NULL_MINOR)):
        return
    for option in (["--shot", f"1:{full}"], ["--dump", full], ["--record", full]):
        result = run_voq(voq, ["--headless", "--frames", "5", "--ranking", "r.dat"] + option, work)
        check(result.returncode == 1, f"{option}: exit {result.returncode}")
        lines = stderr_of(result).splitlines()
        check(f"voq: {full}: No space left on device" in lines
              and all(line.startswith("voq: ") for line in lines),
              f"{option}: stderr {stderr_of(result)!r} (each line ours)")
        check(is_char_device(full), f"{option}: the device was removed")
    result = run_voq(voq, ["--headless", "--frames", "5", "--ranking", "r.dat", "--dump", null,
                           "--record", null, "--shot", f"2:{null}"], work)
    check(result.returncode == 0 and is_char_device(null),
          f"/dev/null as every output: exit {result.returncode}, {stderr_of(result)!r}")


def case_outputs_that_cannot_be_made(voq, work):
    """A path that cannot be made, or a FIFO nobody reads, exits 1 at once with
    the file and the reason, and leaves none of the run's other outputs."""
    fifo = os.path.join(work, "fifo")
    os.mkfifo(fifo)
    missing = os.path.join(work, "no", "such", "d.jsonl")
    cases = [
        (["--dump", missing], f"voq: {missing}: No such file or directory"),
        (["--record", fifo], f"voq: {fifo}: no process is reading it"),
        (["--dump", fifo], f"voq: {fifo}: no process is reading it"),
    ]
    for option, expected in cases:
        outputs = [] if "--record" in option else ["--record", "rec.log"]
        result = run_voq(voq, ["--headless", "--frames", "5", "--ranking", "r.dat"] + outputs
                         + option, work, timeout=20)
        check(result.returncode == 1, f"{option}: exit {result.returncode}")
        check(stderr_of(result) == expected + "\n", f"{option}: stderr {stderr_of(result)!r}")
        check(sorted(os.listdir(work)) == ["fifo"], f"{option}: left {os.listdir(work)}")
        check(stat.S_ISFIFO(os.lstat(fifo).st_mode), f"{option}: the FIFO was replaced")


def case_outputs_without_a_display(voq, work):
    """A run that cannot open its window removes the outputs it created and
    nothing else."""
    null = os.path.join(work, "null")
    have_device = make_device(null, NULL_MINOR)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env["LC_ALL"] = "C"
    args = [voq, "--mute", "--ranking", "r.dat", "--dump", "made.jsonl"]
    if have_device:
        args += ["--record", null]
    result = subprocess.run(args, cwd=work, env=env, capture_output=True, timeout=30)
    check(result.returncode == 1, f"exit {result.returncode}: {stderr_of(result)!r}")
    check(not os.path.exists(os.path.join(work, "made.jsonl")), "the dump it made is still there")
    check(not have_device or is_char_device(null), "the device it was given was removed")


def case_outputs_kept_until_frame_1(voq, work):
    """An output that is there stays exactly as it was when the run fails
    before frame 1 (another output that cannot be made, no display), whether
    it is a file or a link to one; a run that reaches frame 1 replaces it."""
    mine = os.path.join(work, "mine.log")
    target = os.path.join(work, "target.log")
    link = os.path.join(work, "link.log")
    old = b"# the player's own log, 38 bytes long\n"
    no_display = {k: v for k, v in os.environ.items()
                  if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    no_display["LC_ALL"] = "C"
    failing = [
        (["--headless", "--dump", os.path.join(work, "no", "x")], None),
        (["--mute"], no_display),
    ]
    for output in (mine, link):
        for option in ("--record", "--dump"):
            for args, env in failing:
                for path, data in ((mine, old), (target, old)):
                    with open(path, "wb") as f:
                        f.write(data)
                if not os.path.islink(link):
                    os.symlink("target.log", link)
                run = [voq, "--frames", "5", "--ranking", "r.dat", option, output] + args
                result = subprocess.run(run, cwd=work, env=env or dict(os.environ, LC_ALL="C"),
                                        capture_output=True, timeout=30)
                name = f"{option} {os.path.basename(output)} {args[0]}"
                check(result.returncode == 1, f"{name}: exit {result.returncode}")
                check(read_bytes(mine) == old and read_bytes(target) == old,
                      f"{name}: the output was changed before frame 1")
                check(os.path.islink(link), f"{name}: the link was replaced")
    result = run_voq(voq, ["--headless", "--frames", "5", "--ranking", "r.dat",
                           "--record", link], work)
    check(result.returncode == 0 and read_bytes(target).startswith(b"# voq "),
          f"a run that began did not replace the log: {stderr_of(result)!r}")
    check(os.path.islink(link), "the run replaced the link itself")


def case_replay_inputs(voq, work):
    """--replay never hangs on a FIFO nor grows without bound, and its error
    lines quote a short, escaped piece of the field."""
    fifo = os.path.join(work, "fifo")
    os.mkfifo(fifo)
    common = ["--headless", "--frames", "5", "--ranking", "r.dat", "--replay"]
    result = run_voq(voq, common + [fifo], work, timeout=20)
    check(result.returncode == 0, f"a FIFO without a writer: exit {result.returncode}, "
          f"{stderr_of(result)!r}")
    result = run_voq(voq, common + ["/dev/zero"], work, timeout=60)
    check(result.returncode == 2 and stderr_of(result) == "voq: /dev/zero: larger than 64 MiB\n",
          f"/dev/zero: exit {result.returncode}, {stderr_of(result)!r}")
    log = os.path.join(work, "hostile.log")
    with open(log, "wb") as f:
        f.write(b"1 248 208 0 0\n2 248 208 \x1b]0;owned\x07" + b"9" * 10_000_000 + b" 0\n")
    result = run_voq(voq, common + [log], work, timeout=60)
    expected = (f"voq: {log}:2: buttons '\\x1b]0;owned\\x07{'9' * 30}...' is not an integer "
                "from 0 to 3\n")
    check(result.returncode == 2 and stderr_of(result) == expected,
          f"a hostile field: exit {result.returncode}, {stderr_of(result)[:300]!r}")


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    return run_case_from_command_line(CASES, work_prefix="voq-files-")


if __name__ == "__main__":
    sys.exit(main())
