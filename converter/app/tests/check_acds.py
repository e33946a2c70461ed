"""Reads a DXF file with an independent reader and prints what the data-storage tests compare.

Usage: check_acds.py FILE. Prints one JSON object: the audit's error messages; whether the file has
an ACDSDATA section; per 3DSOLID, REGION and BODY entity (model space, paper space and blocks), by
handle: its type, the byte count of the modeler data the reader finds for it in that section and its
first 15 bytes as text (the bytes after them carry save dates, which differ between two saves). A file the reader refuses ends with exit status 2.
"""
import json
import sys

import ezdxf

MODELER_TYPES = ("3DSOLID", "REGION", "BODY")


def main() -> int:
    path = sys.argv[1]
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # the reason goes to the test's failure message
        print(json.dumps({"read_error": f"{type(error).__name__}: {error}"}))
        return 2
    auditor = doc.audit()
    solids = {}
    for layout in doc.layouts_and_blocks():
        for entity in layout:
            if entity.dxftype() not in MODELER_TYPES:
                continue
            data = bytes(entity.sab) if entity.has_binary_data else "\n".join(entity.sat).encode()
            solids[entity.dxf.handle] = {
                "type": entity.dxftype(),
                "bytes": len(data),
                "head": data[:15].decode("latin-1"),
            }
    print(json.dumps({
        "audit": [str(error.message) for error in auditor.errors],
        "has_acdsdata": doc.acdsdata.is_valid and doc.acdsdata.has_records,
        "solids": solids,
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main())
