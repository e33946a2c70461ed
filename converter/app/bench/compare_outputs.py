#!/usr/bin/env python3
"""Converts every DWG of the drawing corpus with two plintor builds and checks that they agree byte for byte:
the exit code, the standard-error text and the DXF that each wrote.

Usage: compare_outputs.py OLD_PLINTOR NEW_PLINTOR [CORPUS]. CORPUS defaults to $TARNVALE_CORPUS, else
../shared/corpus.

Only values that come from the clock are masked: the value lines of the header's creation and update dates
($TDCREATE, $TDUCREATE, $TDUPDATE, $TDUUPDATE), which a drawing without them takes from the time of the run.
Both builds run with TZ=UTC. The results go to a temporary folder that is removed. The exit status is 0 when
every drawing agrees and 1 otherwise; the first differing line of each disagreeing drawing is printed.
"""
import os
import secrets
import subprocess
import sys
import tempfile
from pathlib import Path

from corpus_drawings import corpus_drawings

CLOCK_VARIABLES = {b"$TDCREATE", b"$TDUCREATE", b"$TDUPDATE", b"$TDUUPDATE"}


def convert(plintor: str, drawing: Path, output: Path, token: str):
    environment = dict(os.environ, TARNVALE_CONVERT_TOKEN=token, TZ="UTC")
    environment.pop("PLINTOR_DEBUG", None)
    output.unlink(missing_ok=True)
    done = subprocess.run([plintor, str(drawing), str(output), token], env=environment,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    written = output.read_bytes() if output.exists() else None
    return done.returncode, done.stderr, written


def masked_lines(dxf: bytes) -> list:
    """The DXF's lines with the value line after each clock variable's group pair replaced."""
    lines = dxf.split(b"\n")
    index = 0
    while index + 3 < len(lines):
        if lines[index].strip() == b"9" and lines[index + 1].strip() in CLOCK_VARIABLES:
            lines[index + 3] = b"<clock>"
            index += 4
        else:
            index += 2
    return lines


def first_difference(old: bytes, new: bytes) -> str:
    old_lines, new_lines = masked_lines(old), masked_lines(new)
    for number, (left, right) in enumerate(zip(old_lines, new_lines), start=1):
        if left != right:
            return f"line {number}: {left[:60]!r} / {right[:60]!r}"
    if len(old_lines) != len(new_lines):
        return f"{len(old_lines)} / {len(new_lines)} lines"
    return ""


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    old_plintor, new_plintor = (os.path.abspath(p) for p in sys.argv[1:3])
    corpus, drawings = corpus_drawings(sys.argv[3] if len(sys.argv) > 3 else None)
    if drawings is None:
        return 2
    token = secrets.token_hex(16)
    differing = 0
    masked = 0
    with tempfile.TemporaryDirectory(prefix="plintor-compare-") as folder:
        old_output, new_output = Path(folder) / "old.dxf", Path(folder) / "new.dxf"
        for drawing in drawings:
            name = str(drawing.relative_to(corpus))
            old = convert(old_plintor, drawing, old_output, token)
            new = convert(new_plintor, drawing, new_output, token)
            problems = []
            if old[0] != new[0]:
                problems.append(f"exit {old[0]} / {new[0]}")
            if old[1] != new[1]:
                problems.append("standard error differs")
            if (old[2] is None) != (new[2] is None):
                problems.append("only one wrote a file")
            elif old[2] is not None and old[2] != new[2]:
                difference = first_difference(old[2], new[2])
                if difference:
                    problems.append(difference)
                else:
                    masked += 1
            if problems:
                differing += 1
                print(f"DIFFERS {name}: {'; '.join(problems)}")
    print(f"{len(drawings)} drawings, {len(drawings) - differing} identical"
          f" ({masked} of them after masking clock values), {differing} differing")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
