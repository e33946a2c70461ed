"""Reads a DXF file with an independent reader and prints its hatches for the converter's tests.

Usage: check_hatches.py FILE. Prints one JSON object: the audit's error messages ("errors") and, by
handle, every HATCH of every block and layout ("hatches"): the name of the block that holds it, its
pattern name and solid-fill flag, its boundary loops (flags and, for each, the polyline vertex count
or the kinds of its edges), its pattern lines rounded to 9 digits, its seed count and its gradient
(name, colours) when it has one. A file the reader refuses ends with exit status 2 and the reason.
"""
import json
import sys

import ezdxf


def rounded(value):
    return round(float(value), 9)


def loops_of(hatch):
    loops = []
    for path in hatch.paths:
        loop = {"flags": int(path.path_type_flags)}
        if path.type.name == "POLYLINE":
            loop["vertices"] = len(path.vertices)
            loop["closed"] = bool(path.is_closed)
        else:
            loop["edges"] = [edge.type.name for edge in path.edges]
        loop["sources"] = len(getattr(path, "source_boundary_objects", []))
        loops.append(loop)
    return loops


def pattern_lines_of(hatch):
    if hatch.pattern is None:
        return []
    return [
        [rounded(line.angle), rounded(line.base_point[0]), rounded(line.base_point[1]),
         rounded(line.offset[0]), rounded(line.offset[1]), [rounded(d) for d in line.dash_length_items]]
        for line in hatch.pattern.lines
    ]


def gradient_of(hatch):
    if not hatch.has_gradient_data:
        return None
    gradient = hatch.gradient
    return {"name": gradient.name, "color1": list(gradient.color1) if gradient.color1 else None,
            "color2": list(gradient.color2) if gradient.color2 else None, "one_color": int(gradient.one_color)}


def main() -> int:
    path = sys.argv[1]
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # the reason goes to the test's failure message
        print(json.dumps({"read_error": f"{type(error).__name__}: {error}"}))
        return 2
    auditor = doc.audit()
    hatches = {}
    for block in doc.blocks:
        for entity in block:
            if entity.dxftype() != "HATCH":
                continue
            hatches[entity.dxf.handle] = {
                "block": block.name,
                "pattern": entity.dxf.pattern_name,
                "solid": int(entity.dxf.solid_fill),
                "loops": loops_of(entity),
                "pattern_lines": pattern_lines_of(entity),
                "seeds": len(entity.seeds),
                "gradient": gradient_of(entity),
            }
    errors = [f"{entry.code}: {entry.message}" for entry in auditor.errors]
    print(json.dumps({"errors": errors, "hatches": hatches}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
