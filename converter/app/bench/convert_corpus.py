#!/usr/bin/env python3
"""Converts every DWG of the drawing corpus with plintor and reports, per file, the wall time and
the peak memory (maximum resident set size) of the conversion.

Usage: convert_corpus.py PLINTOR [CORPUS]. CORPUS defaults to $TARNVALE_CORPUS, else ../shared/corpus.
Nothing is kept: each result goes to a temporary file that is removed. The exit status is 0 even when
conversions fail; the table shows their exit codes.
"""
import os
import secrets
import sys
import tempfile
import time
from pathlib import Path

from corpus_drawings import plintor_and_drawings


def convert(plintor: str, drawing: Path, output: Path, token: str):
    environment = dict(os.environ, TARNVALE_CONVERT_TOKEN=token)
    environment.pop("PLINTOR_DEBUG", None)
    started = time.perf_counter()
    with open(os.devnull, "wb") as null:
        pid = os.fork()
        if pid == 0:
            os.dup2(null.fileno(), 1)
            os.dup2(null.fileno(), 2)
            os.execve(plintor, [plintor, str(drawing), str(output), token], environment)
        _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - started
    code = os.waitstatus_to_exitcode(status)
    return code, elapsed, usage.ru_maxrss  # kibibytes on Linux


def main() -> int:
    found = plintor_and_drawings(__doc__)
    if found is None:
        return 2
    plintor, corpus, drawings = found
    token = secrets.token_hex(16)
    total = 0.0
    print(f"{'file':<48} {'bytes':>10} {'exit':>4} {'wall ms':>9} {'peak MiB':>9}")
    with tempfile.TemporaryDirectory(prefix="plintor-bench-") as folder:
        output = Path(folder) / "out.dxf"
        for drawing in drawings:
            code, elapsed, peak = convert(plintor, drawing, output, token)
            total += elapsed
            name = str(drawing.relative_to(corpus))
            print(f"{name:<48} {drawing.stat().st_size:>10} {code:>4} {elapsed * 1000:>9.1f} {peak / 1024:>9.1f}")
            output.unlink(missing_ok=True)
    print(f"{len(drawings)} drawings, {total:.2f} s in all")
    return 0


if __name__ == "__main__":
    sys.exit(main())
