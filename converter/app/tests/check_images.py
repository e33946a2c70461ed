"""Reads a DXF file with an independent reader and prints what the image tests compare.

Usage: check_images.py FILE. Prints one JSON object: the audit's error messages; per IMAGE, WIPEOUT
and PDFUNDERLAY entity (model space, paper space and blocks), by handle: its type, its definition's
handle, its clip boundary and, for underlays, scale, rotation and normal; per IMAGEDEF and
PDFDEFINITION, by handle: file name and size or page; and the definition handles that entities name
but the file does not hold ("unwritten"). A file the reader refuses ends with exit status 2.
"""
import json
import sys

import ezdxf

IMAGE_TYPES = ("IMAGE", "WIPEOUT", "PDFUNDERLAY")


def rounded(values):
    return [round(float(v), 6) for v in values]


def main() -> int:
    path = sys.argv[1]
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # the reason goes to the test's failure message
        print(json.dumps({"read_error": f"{type(error).__name__}: {error}"}))
        return 2
    auditor = doc.audit()
    entities = {}
    named = set()
    for layout in doc.layouts_and_blocks():
        for entity in layout:
            kind = entity.dxftype()
            if kind not in IMAGE_TYPES:
                continue
            found = {"type": kind, "clip": [rounded(v) for v in entity.boundary_path]}
            if kind == "PDFUNDERLAY":
                definition = entity.dxf.get("underlay_def_handle")
                found["scale"] = rounded([entity.dxf.scale_x, entity.dxf.scale_y, entity.dxf.scale_z])
                found["rotation"] = round(float(entity.dxf.rotation), 6)
                found["normal"] = rounded(entity.dxf.extrusion)
            else:
                definition = entity.dxf.get("image_def_handle")
            found["definition"] = definition
            if definition and definition != "0":
                named.add(definition)
            entities[entity.dxf.handle] = found
    definitions = {}
    for obj in doc.objects:
        kind = obj.dxftype()
        if kind == "IMAGEDEF":
            definitions[obj.dxf.handle] = {"type": kind, "file": obj.dxf.filename,
                                           "size": rounded(obj.dxf.image_size)[:2]}
        elif kind == "PDFDEFINITION":
            definitions[obj.dxf.handle] = {"type": kind, "file": obj.dxf.filename, "page": obj.dxf.get("name", "")}
    print(json.dumps({
        "audit": [str(error.message) for error in auditor.errors],
        "entities": entities,
        "definitions": definitions,
        "unwritten": sorted(h for h in named if h not in definitions),
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main())
