"""Reads a DXF file with an independent reader and prints what the colour-book and geographic-data
tests compare.

Usage: check_colors_geodata.py FILE. Prints one JSON object: the audit's error messages; per GEODATA
object, by handle: its version, coordinate type, design and reference points, units and scales, up
and north directions, coordinate system definition, GeoRSS tag, mesh points and mesh faces; per
DBCOLOR object, by handle: its colour groups (62, 420, 430); per entity that names a book colour
(group 430), by handle: its 62, 420 and 430; and the handles of the ACDBPLACEHOLDER objects. A file
the reader refuses ends with exit status 2.
"""
import json
import sys

import ezdxf


def rounded(values):
    return [round(float(v), 6) for v in values]


def raw_records(path, names):
    """The group pairs of every record of the given types, read straight from the text."""
    with open(path, encoding="utf-8", errors="replace") as stream:
        lines = [line.rstrip("\r\n") for line in stream]
    records = {}
    i = 0
    while i + 1 < len(lines):
        if lines[i].strip() == "0" and lines[i + 1].strip() in names:
            kind = lines[i + 1].strip()
            groups = []
            j = i + 2
            while j + 1 < len(lines) and lines[j].strip() != "0":
                groups.append((int(lines[j]), lines[j + 1].strip()))
                j += 2
            handle = next((v for c, v in groups if c == 5), "")
            records[handle] = {"type": kind, "groups": groups}
            i = j
        else:
            i += 2
    return records


def geodata_of(obj):
    dxf = obj.dxf
    return {
        "version": dxf.get("version"),
        "coordinate_type": dxf.get("coordinate_type"),
        "design_point": rounded(dxf.get("design_point", (0, 0, 0))),
        "reference_point": rounded(dxf.get("reference_point", (0, 0, 0))),
        "horizontal_units": dxf.get("horizontal_units"),
        "horizontal_unit_scale": round(float(dxf.get("horizontal_unit_scale", 1)), 9),
        "vertical_units": dxf.get("vertical_units"),
        "vertical_unit_scale": round(float(dxf.get("vertical_unit_scale", 1)), 9),
        "up_direction": rounded(dxf.get("up_direction", (0, 0, 1))),
        "north_direction": rounded(dxf.get("north_direction", (0, 1)))[:2],
        "scale_estimation_method": dxf.get("scale_estimation_method"),
        "coordinate_system_definition": obj.coordinate_system_definition,
        "geo_rss_tag": dxf.get("geo_rss_tag", ""),
        "points": [rounded(s)[:2] + rounded(t)[:2] for s, t in zip(obj.source_vertices, obj.target_vertices)],
        "faces": [list(face) for face in obj.faces],
    }


def main() -> int:
    path = sys.argv[1]
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # the reason goes to the test's failure message
        print(json.dumps({"read_error": f"{type(error).__name__}: {error}"}))
        return 2
    auditor = doc.audit()
    geodata = {}
    placeholders = []
    for obj in doc.objects:
        kind = obj.dxftype()
        if kind == "GEODATA":
            geodata[obj.dxf.handle] = geodata_of(obj)
        elif kind == "ACDBPLACEHOLDER":
            placeholders.append(obj.dxf.handle)
    book_colors = {}
    for handle, record in raw_records(path, {"DBCOLOR"}).items():
        book_colors[handle] = {str(c): v for c, v in record["groups"] if c in (62, 420, 430)}
    entity_colors = {}
    for layout in doc.layouts_and_blocks():
        for entity in layout:
            if entity.dxf.hasattr("color_name"):
                entity_colors[entity.dxf.handle] = {
                    "62": entity.dxf.get("color"),
                    "420": entity.dxf.get("true_color"),
                    "430": entity.dxf.color_name,
                }
    print(json.dumps({
        "audit": [str(error.message) for error in auditor.errors],
        "geodata": geodata,
        "book_colors": book_colors,
        "entity_colors": entity_colors,
        "placeholders": sorted(placeholders),
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main())
