#!/usr/bin/python3
"""Converts every DWG of the drawing corpus with plintor and draws each result with Debian's
python3-ezdxf drawing add-on (matplotlib, off screen), as a user of that reader would open it.

Usage: /usr/bin/python3 draw_with_ezdxf.py PLINTOR [CORPUS]. CORPUS defaults to $TARNVALE_CORPUS, else
../shared/corpus. Prints one line per drawing (drawn, or the reader's failure) and the count of drawn
ones. Each drawing runs in its own process with a 300 s limit; nothing is kept. Not part of the test
command: matplotlib takes minutes over the corpus.
"""
import subprocess
import sys
import tempfile
from pathlib import Path

from corpus_drawings import convert, plintor_and_drawings

DRAW = r"""
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import ezdxf
from ezdxf.addons.drawing import Frontend, RenderContext
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend

document = ezdxf.readfile(sys.argv[1])
figure = plt.figure()
axes = figure.add_axes([0, 0, 1, 1])
Frontend(RenderContext(document), MatplotlibBackend(axes)).draw_layout(document.modelspace(), finalize=True)
figure.savefig(sys.argv[2], dpi=50)
"""


def draw(dxf: Path, png: Path) -> str:
    """"drawn", or the last line of the reader's failure."""
    try:
        result = subprocess.run(["/usr/bin/python3", "-c", DRAW, str(dxf), str(png)], capture_output=True,
                                text=True, timeout=300)
    except subprocess.TimeoutExpired:
        return "no result within 300 s"
    if result.returncode == 0:
        return "drawn"
    lines = [line for line in result.stderr.splitlines() if line.strip()]
    return lines[-1] if lines else f"exit {result.returncode}"


def main() -> int:
    found = plintor_and_drawings(__doc__)
    if found is None:
        return 2
    plintor, corpus, drawings = found
    drawn = 0
    converted = 0
    with tempfile.TemporaryDirectory(prefix="plintor-ezdxf-") as folder:
        output = Path(folder) / "out.dxf"
        picture = Path(folder) / "out.png"
        for drawing in drawings:
            name = str(drawing.relative_to(corpus))
            code = convert(plintor, drawing, output)
            if code != 0 or not output.exists() or output.stat().st_size == 0:
                print(f"{name:<48} not converted (exit {code})")
                continue
            converted += 1
            outcome = draw(output, picture)
            drawn += outcome == "drawn"
            print(f"{name:<48} {outcome}")
            output.unlink(missing_ok=True)
            picture.unlink(missing_ok=True)
    print(f"{drawn} of {converted} converted drawings drawn")
    return 0


if __name__ == "__main__":
    sys.exit(main())
