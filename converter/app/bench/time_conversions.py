#!/usr/bin/env python3
"""Times plintor on the performance drawings of the corpus and on its largest other drawings.

Usage: time_conversions.py PLINTOR [CORPUS] [--runs N] [--largest K]

Each drawing is converted N times (default 5) under /usr/bin/time -v; the table shows the median
wall time, the median CPU time (user + system), the median peak memory (maximum resident set size)
and the entities per CPU-second. The entities are the records of the ENTITIES section of the DXF
that plintor wrote (model and paper space, counted once from the last run). The drawings are the
rows of MANIFEST.tsv whose features start with "performance" and the K (default 4) largest other
DWG files. CORPUS defaults to $TARNVALE_CORPUS, else ../shared/corpus. Nothing is kept: the results
go to a temporary folder that is removed.
"""
import argparse
import csv
import os
import re
import secrets
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

TIME = "/usr/bin/time"


def parse_time_report(text: str) -> dict:
    def field(label: str) -> str:
        match = re.search(r"^\s*" + re.escape(label) + r":\s*(.+)$", text, re.MULTILINE)
        if not match:
            raise ValueError(f"/usr/bin/time -v printed no '{label}'")
        return match.group(1).strip()

    wall = 0.0
    for part in field("Elapsed (wall clock) time (h:mm:ss or m:ss)").split(":"):
        wall = wall * 60 + float(part)
    return {
        "wall": wall,
        "cpu": float(field("User time (seconds)")) + float(field("System time (seconds)")),
        "peak_kib": int(field("Maximum resident set size (kbytes)")),
        "exit": int(field("Exit status")),
    }


def count_entities(dxf: Path) -> int:
    """Records of the ENTITIES section: group code 0 lines inside it, ENDSEC excluded."""
    count = 0
    inside = False
    with open(dxf, "rb") as stream:
        lines = stream.read().split(b"\n")
    for index in range(0, len(lines) - 1, 2):
        code = lines[index].strip()
        value = lines[index + 1].strip()
        if code == b"2" and lines[index - 2].strip() == b"0" and lines[index - 1].strip() == b"SECTION":
            inside = value == b"ENTITIES"
        elif code == b"0" and inside:
            if value == b"ENDSEC":
                inside = False
            else:
                count += 1
    return count


def run_once(plintor: str, drawing: Path, output: Path, token: str, report: Path) -> dict:
    environment = dict(os.environ, TARNVALE_CONVERT_TOKEN=token)
    environment.pop("PLINTOR_DEBUG", None)
    subprocess.run([TIME, "-v", "-o", str(report), plintor, str(drawing), str(output), token],
                   env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return parse_time_report(report.read_text())


def chosen_drawings(corpus: Path, largest: int) -> list:
    performance = []
    manifest = corpus / "MANIFEST.tsv"
    if manifest.exists():
        with open(manifest, newline="", encoding="utf-8") as stream:
            for row in csv.DictReader(stream, delimiter="\t"):
                if row.get("features", "").startswith("performance"):
                    performance.append(corpus / row["file"])
    others = sorted((p for p in corpus.rglob("*.dwg") if p not in performance),
                    key=lambda p: p.stat().st_size, reverse=True)
    return performance + others[:largest]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("plintor")
    parser.add_argument("corpus", nargs="?", default=os.environ.get("TARNVALE_CORPUS", "../shared/corpus"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--largest", type=int, default=4)
    arguments = parser.parse_args()

    if not os.access(TIME, os.X_OK):
        print(f"{TIME} is missing", file=sys.stderr)
        return 2
    plintor = os.path.abspath(arguments.plintor)
    corpus = Path(arguments.corpus)
    drawings = [d for d in chosen_drawings(corpus, arguments.largest) if d.exists()]
    if not drawings:
        print(f"no DWG files under {corpus}", file=sys.stderr)
        return 2

    token = secrets.token_hex(16)
    print(f"median of {arguments.runs} runs")
    print(f"{'file':<44} {'exit':>4} {'entities':>9} {'wall s':>8} {'CPU s':>8} {'peak MiB':>9} {'ent/CPU-s':>10}")
    with tempfile.TemporaryDirectory(prefix="plintor-time-") as folder:
        output = Path(folder) / "out.dxf"
        report = Path(folder) / "time.txt"
        for drawing in drawings:
            runs = [run_once(plintor, drawing, output, token, report) for _ in range(arguments.runs)]
            entities = count_entities(output) if output.exists() else 0
            output.unlink(missing_ok=True)
            wall = statistics.median(r["wall"] for r in runs)
            cpu = statistics.median(r["cpu"] for r in runs)
            peak = statistics.median(r["peak_kib"] for r in runs) / 1024
            exits = {r["exit"] for r in runs}
            rate = f"{entities / cpu:>10.0f}" if cpu > 0 else f"{'-':>10}"
            name = str(drawing.relative_to(corpus))
            print(f"{name:<44} {','.join(map(str, sorted(exits))):>4} {entities:>9} {wall:>8.3f} {cpu:>8.3f} "
                  f"{peak:>9.1f} {rate}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
