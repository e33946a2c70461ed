"""Reads a DXF file with an independent reader and prints what the converter's tests compare.

Usage: check_dxf.py FILE. Prints one JSON object: the audit's error messages, the DXF version and
code page of the header, the model-space entity counts per type, the layer names and the texts of
TEXT and MTEXT entities and of the attributes of model-space inserts, by type. A file the reader refuses ends with exit status 2 and the reason.
"""
import json
import sys

import ezdxf


def main() -> int:
    path = sys.argv[1]
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # the reason goes to the test's failure message
        print(json.dumps({"read_error": f"{type(error).__name__}: {error}"}))
        return 2
    auditor = doc.audit()
    counts = {}
    texts = {"TEXT": [], "MTEXT": [], "ATTRIB": []}
    for entity in doc.modelspace():
        kind = entity.dxftype()
        counts[kind] = counts.get(kind, 0) + 1
        if kind == "TEXT":
            texts["TEXT"].append(entity.dxf.text)
        elif kind == "MTEXT":
            texts["MTEXT"].append(entity.text)
        elif kind == "INSERT":
            texts["ATTRIB"].extend(attribute.dxf.text for attribute in entity.attribs)
    print(json.dumps({
        "errors": [str(error.message) for error in auditor.errors],
        "version": doc.dxfversion,
        "codepage": doc.header.get("$DWGCODEPAGE", ""),
        "counts": counts,
        "layers": sorted(layer.dxf.name for layer in doc.layers),
        "blocks": sorted(block.name for block in doc.blocks),
        "texts": texts,
    }, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
