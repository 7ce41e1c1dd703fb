#!/usr/bin/env python3
"""Writes src/base/sine_table.cpp: the game's 4096-step sine table.

Entry i is the integer nearest to 65536 * sin(2 pi i / 4096). The table is
written out as literal data once and committed; the game never computes it.
Run from the repository root:  python3 tools/gen_sine_table.py
"""

import math
import pathlib

STEPS = 4096
SCALE = 65536
PER_LINE = 8


def nearest(i: int) -> int:
    value = SCALE * math.sin(2 * math.pi * i / STEPS)
    # No entry lies within 1e-6 of a half (the closest is 0.00055 away), so a
    # double's error of about 1e-11 cannot flip the rounding.
    assert abs(value - math.floor(value) - 0.5) > 1e-6
    return round(value)


def main() -> None:
    table = [nearest(i) for i in range(STEPS)]
    assert table[1024] == SCALE and table[3072] == -SCALE and table[0] == 0
    lines = [
        "// The game's sine table: entry i is the integer nearest to",
        "// 65536 * sin(2 pi i / 4096). Written by tools/gen_sine_table.py; do not edit.",
        '#include "base/angle.h"',
        "",
        "namespace voq::base {",
        "",
        "constexpr std::array<int32_t, kAngleSteps> SineTable = {{",
    ]
    for start in range(0, STEPS, PER_LINE):
        # Columns as clang-format aligns them, so the file stays formatted.
        row = "".join(f"{v},".ljust(8) for v in table[start : start + PER_LINE])
        lines.append(f"    {row} // {start}")
    lines += ["}};", "", "}  // namespace voq::base", ""]
    out = pathlib.Path(__file__).resolve().parent.parent / "src" / "base" / "sine_table.cpp"
    out.write_text("\n".join(lines))


if __name__ == "__main__":
    main()
