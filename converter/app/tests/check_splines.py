"""Compares the fit-point splines of a converted DXF file with those of the drawing's reference DXF.

Usage: check_splines.py OUTPUT REFERENCE. For every SPLINE of the reference that has fit points, the
spline of the same handle in OUTPUT: its flags, fit tolerance, the largest difference of its knots
(relative to the largest reference knot) and of its control points (each relative to the reference
point's length) from the reference's, and the largest distance between the fit points and the output's
curve at its own parameters (the knots after the clamped start). Prints one JSON object
{"splines": [...]}; a reference without splines gives an empty list without being read in full.
"""
import json
import math
import sys

import ezdxf
from ezdxf.math import BSpline


def fit_point_splines(doc):
    for entity in doc.entitydb.values():
        if entity.dxftype() == "SPLINE" and len(entity.fit_points) > 0:
            yield entity


def largest_knot_difference(ours, theirs):
    if len(ours) != len(theirs):
        return None
    scale = max((abs(k) for k in theirs), default=1.0) or 1.0
    return max((abs(a - b) / scale for a, b in zip(ours, theirs)), default=0.0)


def largest_point_difference(ours, theirs):
    if len(ours) != len(theirs):
        return None
    largest = 0.0
    for a, b in zip(ours, theirs):
        length = math.dist(b, (0, 0, 0)) or 1.0
        largest = max(largest, math.dist(a, b) / length)
    return largest


def fit_distance(spline):
    """The largest distance from a fit point to the curve at the parameter of that point."""
    knots = list(spline.knots)
    points = [tuple(p) for p in spline.control_points]
    fits = [tuple(p) for p in spline.fit_points]
    degree = spline.dxf.degree
    if not points or len(knots) != len(points) + degree + 1 or len(fits) + degree - 1 != len(points):
        return None
    curve = BSpline(points, order=degree + 1, knots=knots)
    return max(math.dist(curve.point(knots[degree + i]), fit) for i, fit in enumerate(fits))


def main() -> int:
    output_path, reference_path = sys.argv[1], sys.argv[2]
    with open(reference_path, "rb") as raw:
        text = raw.read()
    if b"SPLINE\r\n" not in text and b"SPLINE\n" not in text:
        print(json.dumps({"splines": []}))
        return 0
    reference = ezdxf.readfile(reference_path)
    theirs = list(fit_point_splines(reference))
    if not theirs:
        print(json.dumps({"splines": []}))
        return 0
    output = ezdxf.readfile(output_path)
    found = []
    for spline in theirs:
        handle = spline.dxf.handle
        ours = output.entitydb.get(handle)
        row = {"handle": handle, "fit_tolerance": spline.dxf.get("fit_tolerance", 0.0)}
        if ours is None or ours.dxftype() != "SPLINE":
            row["missing"] = True
            found.append(row)
            continue
        row.update({
            "flags": ours.dxf.flags,
            "reference_flags": spline.dxf.flags,
            "knots": largest_knot_difference(list(ours.knots), list(spline.knots)),
            "control_points": largest_point_difference([tuple(p) for p in ours.control_points],
                                                       [tuple(p) for p in spline.control_points]),
            "fit_distance": fit_distance(ours),
        })
        found.append(row)
    print(json.dumps({"splines": found}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
