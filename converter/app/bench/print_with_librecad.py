#!/usr/bin/python3
"""Prints every corpus drawing that has a reference DXF with LibreCAD's console export (Debian's
librecad, `librecad dxf2pdf`), once from plintor's DXF and once from the reference, and reports how
much of the reference's ink plintor's print lacks.

Usage: /usr/bin/python3 print_with_librecad.py PLINTOR [CORPUS]. CORPUS defaults to $TARNVALE_CORPUS,
else ../shared/corpus. Needs librecad, poppler-utils (pdftoppm, pdfinfo, pdftotext) and python3-ezdxf
with numpy. Not part of the test command. With PRINT_WITH_LIBRECAD_KEEP set to a folder, the two
prints of each drawing are kept there.

Both prints use the same page and the same extents: each file is copied with two points added at the
corners of the box that holds both drawings' model space (ezdxf's bounding box, with a margin of 5 %
of its larger side), and LibreCAD fits that to the page it takes from the file's header (its print
limits, in the drawing's units; without them a portrait A4 page). Where the two pages differ the
drawing is not compared, and the line says so. The pages are rasterised 1400
pixels wide (a page in metres would not fit in memory at a fixed resolution). LibreCAD still centres
each fit by its own measure of the drawing, so plintor's print is moved by the shift (at most 40 pixels
each way, shown) that lays the most of its ink on the reference's. "missing" is the share of the
reference's ink pixels with no ink of plintor's print within 2 pixels. The drawing with Chinese texts
has no reference DXF; the source DXF it was made from stands in for it.
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy

from corpus_drawings import convert, plintor_and_drawings

LIBRECAD_ENVIRONMENT = dict(os.environ, QT_QPA_PLATFORM="offscreen")
PIXELS = 1400  # the page's longer side
REACH = 2  # pixels


def reference_of(drawing: Path):
    for suffix in (".ref.dxf", ".src.dxf"):
        candidate = drawing.with_suffix(suffix)
        if candidate.exists():
            return candidate
    return None


def model_space_box(path: Path):
    """ezdxf's box of the model space; None when it is empty or ezdxf cannot measure it (then the
    other file's box alone places both prints)."""
    import ezdxf
    from ezdxf import bbox
    try:
        box = bbox.extents(ezdxf.readfile(str(path)).modelspace(), fast=True)
    except Exception as failure:  # the reader's own fault, e.g. a division by a zero thickness
        print(f"  ezdxf cannot measure {path.name}: {type(failure).__name__}: {failure}")
        return None
    return (box.extmin, box.extmax) if box.has_data else None


def with_corner_points(source: Path, target: Path, corners):
    """A copy of the DXF with a POINT at each corner as the last entities of its ENTITIES section."""
    data = source.read_bytes()
    newline = b"\r\n" if b"\r\n" in data[:200] else b"\n"
    lines = data.split(newline)
    inside = False
    for index in range(0, len(lines) - 1):
        value = lines[index].strip()
        if value == b"ENTITIES" and lines[index - 1].strip() == b"2":
            inside = True
        elif inside and value == b"ENDSEC" and lines[index - 1].strip() == b"0":
            points = []
            for x, y in corners:
                points += [b"  0", b"POINT", b"  8", b"0", b" 10", repr(x).encode(), b" 20", repr(y).encode(),
                           b" 30", b"0.0"]
            lines[index - 1:index - 1] = points
            break
    target.write_bytes(newline.join(lines))


def print_pdf(dxf: Path, folder: Path, fit: bool) -> Path:
    folder.mkdir(parents=True, exist_ok=True)
    arguments = ["librecad", "dxf2pdf", "-t", str(folder)]
    if fit:
        arguments.append("-a")
    subprocess.run(arguments + [str(dxf)], env=LIBRECAD_ENVIRONMENT, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=300)
    return folder / (dxf.stem + ".pdf")


def page_size(pdf: Path) -> str:
    result = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, text=True)
    for line in result.stdout.splitlines():
        if line.startswith("Page size:"):
            return line.split(":", 1)[1].strip()
    return "none"


def ink(pdf: Path) -> numpy.ndarray:
    """True where the first page, PIXELS wide, has ink."""
    result = subprocess.run(["pdftoppm", "-scale-to", str(PIXELS), "-gray", "-singlefile", str(pdf)],
                            capture_output=True)
    data = result.stdout
    # A binary PGM: "P5", width, height, maximum, one whitespace, then the pixels.
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    width, height = int(fields[1]), int(fields[2])
    pixels = numpy.frombuffer(data, dtype=numpy.uint8, count=width * height, offset=position + 1)
    return pixels.reshape(height, width) < 200


def grown(mask: numpy.ndarray, reach: int) -> numpy.ndarray:
    result = mask.copy()
    height, width = mask.shape
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            shifted = numpy.zeros_like(mask)
            shifted[max(dy, 0):height + min(dy, 0), max(dx, 0):width + min(dx, 0)] = \
                mask[max(-dy, 0):height + min(-dy, 0), max(-dx, 0):width + min(-dx, 0)]
            result |= shifted
    return result


def best_shift(reference: numpy.ndarray, ours: numpy.ndarray, reach: int = 40):
    """The (rows, columns) shift of our print, at most `reach` pixels each way, that lays the most of
    its ink on the reference's (LibreCAD centres each fit by its own measure of the drawing)."""
    spectrum = numpy.fft.rfft2(reference.astype(numpy.float32)) * numpy.conj(numpy.fft.rfft2(ours.astype(numpy.float32)))
    correlation = numpy.fft.irfft2(spectrum, s=reference.shape)
    best, where = -1.0, (0, 0)
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            value = correlation[dy % reference.shape[0], dx % reference.shape[1]]
            if value > best:
                best, where = value, (dy, dx)
    return where


def shifted(mask: numpy.ndarray, dy: int, dx: int) -> numpy.ndarray:
    result = numpy.zeros_like(mask)
    height, width = mask.shape
    result[max(dy, 0):height + min(dy, 0), max(dx, 0):width + min(dx, 0)] = \
        mask[max(-dy, 0):height + min(-dy, 0), max(-dx, 0):width + min(-dx, 0)]
    return result


def texts(pdf: Path) -> str:
    result = subprocess.run(["pdftotext", str(pdf), "-"], capture_output=True, text=True)
    return " ".join(result.stdout.split())


def main() -> int:
    found = plintor_and_drawings(__doc__)
    if found is None:
        return 2
    plintor, corpus, drawings = found
    print(f"{'file':<44} {'ref ink':>8} {'missing':>8} {'extra':>8} shift   own page (plintor | reference)")
    worst = 0.0
    uncompared = 0
    with tempfile.TemporaryDirectory(prefix="plintor-librecad-") as folder:
        work = Path(folder)
        for drawing in drawings:
            reference = reference_of(drawing)
            if reference is None:
                continue
            name = str(drawing.relative_to(corpus))
            ours = work / "plintor.dxf"
            code = convert(plintor, drawing, ours)
            if code != 0:
                print(f"{name:<44} not converted (exit {code})")
                continue
            boxes = [box for box in (model_space_box(ours), model_space_box(reference)) if box]
            if not boxes:
                print(f"{name:<44} nothing in model space")
                continue
            low = [min(b[0].x for b in boxes), min(b[0].y for b in boxes)]
            high = [max(b[1].x for b in boxes), max(b[1].y for b in boxes)]
            # A margin takes in what LibreCAD measures larger than ezdxf (texts), so that the points
            # alone decide the extents of both prints.
            margin = 0.05 * max(high[0] - low[0], high[1] - low[1], 1e-9)
            low = (low[0] - margin, low[1] - margin)
            high = (high[0] + margin, high[1] + margin)
            framed = {}
            for label, source in (("plintor", ours), ("reference", reference)):
                target = work / label / "framed.dxf"
                target.parent.mkdir(exist_ok=True)
                with_corner_points(source, target, [low, high])
                framed[label] = print_pdf(target, work / label / "fit", True)
            own = [page_size(print_pdf(source, work / label / "own", False))
                   for label, source in (("plintor", ours), ("reference", reference))]
            reference_ink = ink(framed["reference"])
            ours_ink = ink(framed["plintor"])
            same = "same" if own[0] == own[1] else "differs"
            if ours_ink.shape != reference_ink.shape:
                print(f"{name:<44} the pages differ: {page_size(framed['plintor'])} | {page_size(framed['reference'])}")
                uncompared += 1
                continue
            dy, dx = best_shift(reference_ink, ours_ink)
            ours_ink = shifted(ours_ink, dy, dx) if (dy, dx) != (0, 0) else ours_ink
            total = int(reference_ink.sum())
            missing = int((reference_ink & ~grown(ours_ink, REACH)).sum())
            extra = int((ours_ink & ~grown(reference_ink, REACH)).sum())
            share = missing / total if total else 0.0
            worst = max(worst, share)
            extra_share = extra / max(int(ours_ink.sum()), 1)
            print(f"{name:<44} {total:>8} {share * 100:>7.2f}% {extra_share * 100:>7.2f}% {dx:>3},{dy:<3} "
                  f"{same}: {own[0]} | {own[1]}")
            words = texts(framed["plintor"])
            if words:
                print(f"{'':<44} plintor's print reads: {words[:120]}")
            keep = os.environ.get("PRINT_WITH_LIBRECAD_KEEP")
            for path in work.rglob("*"):
                if path.is_file():
                    if keep and path.suffix == ".pdf" and "fit" in path.parts:
                        target = Path(keep) / name.replace("/", "_")
                        target.mkdir(parents=True, exist_ok=True)
                        path.replace(target / (path.parent.parent.name + ".pdf"))
                    else:
                        path.unlink()
    print(f"worst missing ink {worst * 100:.2f}%; {uncompared} drawings not compared (pages differ)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
