"""Reads a DXF file with an independent reader and prints, by handle, what the spline and viewport
tests compare: the control points, knots and fit points of every SPLINE; the centre, width and height of
every paper-space VIEWPORT and whether it lies in the active paper space; the audit's error messages.

Usage: check_cvtypes.py FILE. Prints one JSON object; a file the reader refuses ends with exit status 2.
"""
import json
import sys

import ezdxf


def main() -> int:
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except Exception as error:  # the reason goes to the test's failure message
        print(json.dumps({"read_error": f"{type(error).__name__}: {error}"}))
        return 2
    auditor = doc.audit()
    splines = {}
    for entity in doc.entitydb.values():
        if entity.dxftype() != "SPLINE":
            continue
        splines[entity.dxf.handle.upper()] = {
            "control_points": [list(point) for point in entity.control_points],
            "knots": list(entity.knots),
            "fit_points": [list(point) for point in entity.fit_points],
        }
    viewports = {}
    active = doc.layouts.active_layout().layout_key
    for layout in doc.layouts:
        if layout.is_modelspace:
            continue
        for viewport in layout.query("VIEWPORT"):
            viewports[viewport.dxf.handle.upper()] = {
                "center": list(viewport.dxf.center),
                "width": viewport.dxf.width,
                "height": viewport.dxf.height,
                "active": layout.layout_key == active,
            }
    print(json.dumps({"errors": [str(error.message) for error in auditor.errors], "splines": splines,
                      "viewports": viewports}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
