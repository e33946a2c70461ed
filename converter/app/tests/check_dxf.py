"""Reads a DXF file with an independent reader and prints what the converter's tests compare.

Usage: check_dxf.py FILE. Prints one JSON object: the audit's error messages, the DXF version and
code page of the header, the model-space entity counts per type, the layer names and the texts of
TEXT and MTEXT entities and of the attributes of model-space inserts, by type; the names of the symbol
tables and the names that records use but TABLES does not hold ("dangling"). A file the reader refuses
ends with exit status 2 and the reason.
"""
import json
import sys

import ezdxf


def dangling_names(doc, tables) -> list:
    """Names that records use and TABLES lacks, as "TABLE:name" (table names compare ignoring case)."""
    known = {table: {name.lower() for name in names} for table, names in tables.items()}
    found = set()

    def check(table, name):
        if name and name.lower() not in known[table]:
            found.add(f"{table}:{name}")

    for entity in doc.entitydb.values():
        xdata = getattr(entity, "xdata", None)
        if xdata is not None:
            for app in xdata.data.keys():
                check("APPID", app)
        dxf = entity.dxf
        if entity.dxftype() in ("LAYER", "LTYPE", "STYLE", "DIMSTYLE", "APPID", "BLOCK_RECORD", "VPORT", "VIEW", "UCS"):
            continue
        if dxf.hasattr("layer"):
            check("LAYER", dxf.layer)
        if dxf.hasattr("linetype") and dxf.linetype.lower() not in ("bylayer", "byblock"):
            check("LTYPE", dxf.linetype)
        if entity.dxftype() == "INSERT":
            check("BLOCK_RECORD", dxf.name)
        if entity.dxftype() in ("TEXT", "MTEXT", "ATTRIB", "ATTDEF") and dxf.hasattr("style"):
            check("STYLE", dxf.style)
    return sorted(found)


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
    tables = {
        "APPID": sorted(entry.dxf.name for entry in doc.appids),
        "LTYPE": sorted(entry.dxf.name for entry in doc.linetypes),
        "LAYER": sorted(entry.dxf.name for entry in doc.layers),
        "STYLE": sorted(entry.dxf.name for entry in doc.styles),
        "DIMSTYLE": sorted(entry.dxf.name for entry in doc.dimstyles),
        "BLOCK_RECORD": sorted(record.dxf.name for record in doc.block_records),
    }
    print(json.dumps({
        "errors": [str(error.message) for error in auditor.errors],
        "version": doc.dxfversion,
        "codepage": doc.header.get("$DWGCODEPAGE", ""),
        "counts": counts,
        "layers": sorted(layer.dxf.name for layer in doc.layers),
        "blocks": sorted(block.name for block in doc.blocks),
        "texts": texts,
        "tables": tables,
        "dangling": dangling_names(doc, tables),
    }, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
