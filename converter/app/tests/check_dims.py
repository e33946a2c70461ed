"""Compares the dimensions of a converted DXF file with those of a reference DXF, by handle.

Usage: check_dims.py OURS REFERENCE. Prints one JSON object:
- "compared": how many reference dimensions were compared;
- "errors": what differs: a dimension missing or of another type, a definition point or the text
  position off by more than 1e-9 relative, a dimension block holding other entities by type, or
  differing counts of dimensions in model space and in blocks;
- "measurements": the reference's stored measurement (group 42) by handle, for the caller to compare
  with what the model computes;
- "texts": the dimensions whose text (group 1, absent taken as empty) differs from the reference's,
  by handle, as [ours, reference], for the caller to judge against what the drawings store.
Before AC1015 a DXF file has no arc-dimension record; there the reference's inserts of anonymous
blocks are compared with ours of the same handle by the entities their blocks hold.
"""
import collections
import json
import sys

import ezdxf

DIMENSION_TYPES = ("DIMENSION", "ARC_DIMENSION")
# Definition points by attribute; ARC_DIMENSION names 13 to 17 the same way.
POINTS = ("defpoint", "text_midpoint", "defpoint2", "defpoint3", "defpoint4", "defpoint5")
ARC_POINTS = ("defpoint", "text_midpoint", "defpoint2", "defpoint3", "defpoint4")
LEADER_POINTS = ("leader_point1", "leader_point2")


def close(a, b) -> bool:
    return all(abs(x - y) <= 1e-9 * max(1.0, abs(y)) for x, y in zip(a, b))


def containers(doc):
    """(is_model_space, entity) for every entity of every block, model space included."""
    for block in doc.blocks:
        is_model = block.name.lower() == "*model_space"
        for entity in block:
            yield is_model, entity


def dimensions_by_handle(doc):
    found = {}
    counts = collections.Counter()
    for is_model, entity in containers(doc):
        if entity.dxftype() in DIMENSION_TYPES:
            found[entity.dxf.handle] = entity
            counts[("model" if is_model else "blocks") + ":" + entity.dxftype()] += 1
    return found, counts


def block_types(doc, name):
    if not name or name not in doc.blocks:
        return None
    return dict(collections.Counter(e.dxftype() for e in doc.blocks[name]))


def written_version(path) -> str:
    """The $ACADVER of the file as written: the reader raises old files to AC1015 on loading."""
    with open(path, "rb") as file:
        lines = file.read(1 << 16).decode("latin-1").splitlines()
    for i, line in enumerate(lines):
        if line.strip() == "$ACADVER" and i + 2 < len(lines):
            return lines[i + 2].strip()
    return ""


def main() -> int:
    ours_doc = ezdxf.readfile(sys.argv[1])
    ref_doc = ezdxf.readfile(sys.argv[2])
    ours, ours_counts = dimensions_by_handle(ours_doc)
    ref, ref_counts = dimensions_by_handle(ref_doc)
    errors = []
    measurements = {}
    texts = {}
    if ours_counts != ref_counts:
        errors.append(f"counts {dict(ours_counts)} != reference {dict(ref_counts)}")

    for handle, expected in ref.items():
        if expected.dxf.hasattr("actual_measurement"):
            measurements[str(int(handle, 16))] = expected.dxf.actual_measurement
        actual = ours.get(handle)
        if actual is None or actual.dxftype() != expected.dxftype():
            errors.append(f"{handle}: {expected.dxftype()} missing or of another type")
            continue
        if actual.dxf.get("text", "") != expected.dxf.get("text", ""):
            texts[handle] = [actual.dxf.get("text", ""), expected.dxf.get("text", "")]
        names = ARC_POINTS if expected.dxftype() == "ARC_DIMENSION" else POINTS
        if expected.dxftype() == "ARC_DIMENSION" and expected.dxf.get("has_leader", 0):
            names = names + LEADER_POINTS
        for name in names:
            if not expected.dxf.hasattr(name):
                continue
            want = expected.dxf.get(name)
            got = actual.dxf.get(name)
            if got is None or not close(got, want):
                errors.append(f"{handle}: {name} {got} != {want}")
        want_types = block_types(ref_doc, expected.dxf.get("geometry"))
        got_types = block_types(ours_doc, actual.dxf.get("geometry"))
        if want_types != got_types:
            errors.append(f"{handle}: block {actual.dxf.get('geometry')} holds {got_types}, reference {want_types}")

    inserts_compared = 0
    if written_version(sys.argv[2]) < "AC1015":
        for _, expected in containers(ref_doc):
            if expected.dxftype() != "INSERT" or not expected.dxf.name.startswith("*"):
                continue
            actual = ours_doc.entitydb.get(expected.dxf.handle)
            if actual is None or actual.dxftype() != "INSERT":
                continue
            inserts_compared += 1
            want_types = block_types(ref_doc, expected.dxf.name)
            got_types = block_types(ours_doc, actual.dxf.name)
            if want_types != got_types:
                errors.append(f"{expected.dxf.handle}: insert of {actual.dxf.name} holds {got_types}, "
                              f"reference {want_types}")

    print(json.dumps({"compared": len(ref), "inserts_compared": inserts_compared, "errors": errors,
                      "measurements": measurements, "texts": texts}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
