"""Lists the dynamic-block data of DXF files.

Usage: check_dynblocks.py FILE... Prints one JSON object with one member per file (in the order
given): "audit_errors", the number of errors ezdxf's audit finds; "graphs", for each
ACAD_EVALUATION_GRAPH object by handle, its number of nodes and edges and the handles its nodes
point to; and "objects", the number of objects of each dynamic-block kind (the graph and every
parameter, grip, action and grip location component). A file the reader refuses ends with exit
status 2 and the reason.
"""
import json
import sys

import ezdxf

FAMILY_PREFIXES = ("BLOCK",)
FAMILY_SUFFIXES = ("PARAMETER", "GRIP", "ACTION", "COMPONENT")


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
    return kind == "ACAD_EVALUATION_GRAPH" or (kind.startswith(FAMILY_PREFIXES) and kind.endswith(FAMILY_SUFFIXES))


def describe(path: str) -> dict:
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    graphs, objects = {}, {}
    for entity in doc.objects:
        kind = entity.dxftype()
        if not is_family(kind):
            continue
        objects[kind] = objects.get(kind, 0) + 1
        if kind == "ACAD_EVALUATION_GRAPH":
            graphs[entity.dxf.handle.upper()] = graph_counts(entity)
    return {"audit_errors": len(auditor.errors), "graphs": graphs, "objects": objects}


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
