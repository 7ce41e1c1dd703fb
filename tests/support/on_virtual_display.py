#!/usr/bin/env python3
"""Runs a command on a virtual X display of its own: Xvfb on a display number
it picks itself (-displayfd, so parallel runs never race for one) with
openbox managing the windows, as the window tests have it.

Usage: on_virtual_display.py COMMAND [ARG...]; exits with the command's status.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # leave no cache beside the test scripts
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
import window_test as wt  # noqa: E402


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    with wt.VirtualDisplay() as display:
        return subprocess.run(sys.argv[1:], env=display.env).returncode


if __name__ == "__main__":
    sys.exit(main())
