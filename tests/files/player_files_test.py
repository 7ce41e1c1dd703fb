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


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    return run_case_from_command_line(CASES, work_prefix="voq-files-")


if __name__ == "__main__":
    sys.exit(main())
