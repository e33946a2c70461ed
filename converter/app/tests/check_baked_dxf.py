"""Reads a DXF written from a baked drawing with an independent reader and compares it.

Usage: check_baked_dxf.py DXF EXPECTED_JSON

EXPECTED_JSON maps a layer name to {"kinds": [DXF names in model-space order], "extents": [min x,
min y, max x, max y] of its entities other than texts, or null}. Prints what differs and exits 1 when
anything does, or when the audit reports errors.
"""

import json
import sys

import ezdxf
from ezdxf import bbox


def main() -> int:
    path, expected = sys.argv[1], json.loads(sys.argv[2])
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    problems = [f"audit error: {error.message}" for error in auditor.errors]

    by_layer = {}
    for entity in doc.modelspace():
        by_layer.setdefault(entity.dxf.layer, []).append(entity)

    for layer in sorted(set(by_layer) | set(expected)):
        entities = by_layer.get(layer, [])
        kinds = [entity.dxftype() for entity in entities]
        want = expected.get(layer)
        if want is None:
            problems.append(f"layer {layer}: unexpected entities {kinds}")
            continue
        if kinds != want["kinds"]:
            problems.append(f"layer {layer}: kinds {kinds}, expected {want['kinds']}")
        if want.get("extents") is not None:
            box = bbox.extents([e for e in entities if e.dxftype() != "TEXT"])
            actual = [box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y] if box.has_data else None
            if actual is None or any(abs(a - w) > 0.01 for a, w in zip(actual, want["extents"])):
                problems.append(f"layer {layer}: extents {actual}, expected {want['extents']}")

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
