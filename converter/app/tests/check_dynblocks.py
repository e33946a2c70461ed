"""Lists the dynamic-block data of DXF files.

Usage: check_dynblocks.py FILE... Prints one JSON object with one member per file (in the order
given): "audit_errors", the number of errors ezdxf's audit finds; "graphs", for each
ACAD_EVALUATION_GRAPH object by handle, its number of nodes and edges and the handles its nodes
point to; "objects", the number of objects of each dynamic-block kind (the graph, every
parameter, grip, action and grip location component, the block representation data and the purge
preventer); and "represented_blocks", for each block representation data by handle, the name of
the block record its group 340 points to (null when it points to none). A file the reader refuses
ends with exit status 2 and the reason.
"""
import json
import sys

import ezdxf

FAMILY_PREFIXES = ("BLOCK",)
FAMILY_SUFFIXES = ("PARAMETER", "GRIP", "ACTION", "COMPONENT")
BOOKKEEPING = ("ACDB_BLOCKREPRESENTATION_DATA", "ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION")


def graph_counts(entity) -> dict:
    """Nodes open with group 91 after the 96/97 pair (91, 93, 95, an optional 360, four 92); edges
    follow, each opening with group 92 (92, 93, 94, two 91, five 92)."""
    tags = [(tag.code, tag.value) for tag in entity.xtags.get_subclass("AcDbEvalGraph")]
    position = 0
    while position < len(tags) and tags[position][0] in (100, 96, 97):
        position += 1
    nodes, edges, expressions = 0, 0, []
    while position < len(tags) and tags[position][0] == 91:
        nodes += 1
        position += 3
        if position < len(tags) and tags[position][0] == 360:
            expressions.append(str(tags[position][1]).upper())
            position += 1
        position += 4
    while position < len(tags) and tags[position][0] == 92:
        edges += 1
        position += 10
    return {"nodes": nodes, "edges": edges, "expressions": expressions}


def is_family(kind: str) -> bool:
    return (kind == "ACAD_EVALUATION_GRAPH" or kind in BOOKKEEPING
            or (kind.startswith(FAMILY_PREFIXES) and kind.endswith(FAMILY_SUFFIXES)))


def represented_block(doc, entity):
    """The name of the block record that group 340 of a block representation data points to."""
    tags = entity.xtags.get_subclass("AcDbBlockRepresentationData")
    for code, value in ((tag.code, tag.value) for tag in tags):
        if code == 340:
            record = doc.entitydb.get(str(value).upper())
            return record.dxf.name if record is not None and record.dxftype() == "BLOCK_RECORD" else None
    return None


def describe(path: str) -> dict:
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    graphs, objects, represented = {}, {}, {}
    for entity in doc.objects:
        kind = entity.dxftype()
        if not is_family(kind):
            continue
        objects[kind] = objects.get(kind, 0) + 1
        if kind == "ACAD_EVALUATION_GRAPH":
            graphs[entity.dxf.handle.upper()] = graph_counts(entity)
        if kind == "ACDB_BLOCKREPRESENTATION_DATA":
            represented[entity.dxf.handle.upper()] = represented_block(doc, entity)
    return {"audit_errors": len(auditor.errors), "graphs": graphs, "objects": objects,
            "represented_blocks": represented}


def main() -> int:
    result = {}
    for path in sys.argv[1:]:
        try:
            result[path] = describe(path)
        except (IOError, ezdxf.DXFStructureError) as error:
            print(json.dumps({"read_error": f"{path}: {error}"}))
            return 2
    print(json.dumps(result))
    return 0


if __name__ == "__main__":
    sys.exit(main())
