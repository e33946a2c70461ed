"""Compares the leaders and multileaders of a converted DXF file with a reference DXF, by handle.

Usage: check_leaders.py OURS REFERENCE. Prints one JSON object: the audit errors of OURS, the handles
of the model-space LEADER and MULTILEADER entities of each file, and "differences", one sentence per
leader or multileader of the reference whose dimension style, vertices, text content, arrowheads or
leader-line vertices differ in OURS. Coordinates compare within 1e-6. A file the reader refuses ends
with exit status 2 and the reason.
"""
import json
import math
import sys

import ezdxf

TOLERANCE = 1e-6


def close(a, b) -> bool:
    return len(a) == len(b) and all(
        all(math.isclose(x, y, abs_tol=TOLERANCE) for x, y in zip(p, q)) for p, q in zip(a, b)
    )


def leader_lines(multileader) -> list:
    """Per root, per line: its vertices, and the line's own arrowhead handle."""
    return [
        [([tuple(v) for v in line.vertices], getattr(line, "arrow_head_handle", None)) for line in root.lines]
        for root in multileader.context.leaders
    ]


def describe(entity) -> dict:
    if entity.dxftype() == "LEADER":
        return {
            "dimstyle": entity.dxf.get("dimstyle"),
            "vertices": [tuple(v) for v in entity.vertices],
            "has_arrowhead": entity.dxf.get("has_arrowhead"),
        }
    context = entity.context
    return {
        "text": context.mtext.default_content if context.mtext else None,
        "arrow_head_handle": entity.dxf.get("arrow_head_handle"),
        "arrow_head_size": entity.dxf.get("arrow_head_size"),
        "arrow_heads": [(a.handle, a.index) for a in getattr(entity, "arrow_heads", [])],
        "lines": leader_lines(entity),
        "scale": context.scale,
    }


def compare(handle, ours, reference) -> list:
    found = []
    for key, wanted in reference.items():
        got = ours.get(key)
        if key == "vertices":
            same = close(got, wanted)
        elif key == "lines":
            same = len(got) == len(wanted) and all(
                len(a) == len(b) and all(close(x[0], y[0]) and x[1] == y[1] for x, y in zip(a, b))
                for a, b in zip(got, wanted)
            )
        elif isinstance(wanted, float):
            same = got is not None and math.isclose(got, wanted, abs_tol=TOLERANCE)
        else:
            same = got == wanted
        if not same:
            found.append(f"{handle} {key}: {got!r} instead of {wanted!r}")
    return found


def leaders(doc) -> dict:
    return {e.dxf.handle: e for e in doc.modelspace() if e.dxftype() in ("LEADER", "MULTILEADER")}


def main() -> int:
    try:
        ours = ezdxf.readfile(sys.argv[1])
        reference = ezdxf.readfile(sys.argv[2])
    except Exception as error:
        print(json.dumps({"read_error": f"{type(error).__name__}: {error}"}))
        return 2
    auditor = ours.audit()
    mine, theirs = leaders(ours), leaders(reference)
    differences = []
    for handle, entity in theirs.items():
        if handle not in mine:
            differences.append(f"{handle} {entity.dxftype()} is missing")
            continue
        if mine[handle].dxftype() != entity.dxftype():
            differences.append(f"{handle} is a {mine[handle].dxftype()} instead of a {entity.dxftype()}")
            continue
        differences.extend(compare(handle, describe(mine[handle]), describe(entity)))
    print(json.dumps({
        "audit_errors": [str(error.message) for error in auditor.errors],
        "ours": sorted(mine),
        "reference": sorted(theirs),
        "differences": differences,
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main())
