"""Compares the tables of a converted DXF file with a reference DXF, by handle.

Usage: check_tables.py OURS REFERENCE. The converter writes each table as an INSERT of the table's
anonymous block under the table's own handle (the same block record, by handle). Prints one JSON object: the audit errors of OURS; the
cell texts of each model-space ACAD_TABLE of REFERENCE ("cells": handle -> rows of texts, row by
row); the number of TABLESTYLE, FIELD and FIELDLIST objects of each file ("objects"); and
"differences", one sentence per table of the reference that OURS does not write as an insert of the
same block with the same kinds and numbers of entities, and per object kind of which OURS holds
fewer than the reference. A file the reader refuses ends with exit status 2 and the reason.
"""
import json
import sys

import ezdxf

OBJECT_KINDS = ("TABLESTYLE", "FIELD", "FIELDLIST")


def cell_texts(table) -> list:
    """The text of each cell, row by row: the first text (group 1, after its group 2/3 pieces) of
    each cell, which starts at group 171; "" for a cell without one."""
    tags = [(tag.code, tag.value) for tag in table.xtags.get_subclass("AcDbTable")]
    rows = columns = 0
    cells = []
    current = None
    pieces = []
    for code, value in tags:
        if code == 91 and not cells and current is None and rows == 0:
            rows = value
        elif code == 92 and not cells and current is None and columns == 0:
            columns = value
        elif code == 171:
            if current is not None:
                cells.append(current)
            current = ""
            pieces = []
        elif current == "" and code in (2, 3):
            pieces.append(value)
        elif current == "" and code == 1:
            # The cell's text is taken; further texts of the cell (its value's own) are not.
            cells.append("".join(pieces) + value)
            current = None
    if current is not None:
        cells.append(current)
    if columns <= 0:
        return [cells]
    return [cells[i:i + columns] for i in range(0, len(cells), columns)]


def block_contents(doc, name) -> dict:
    if name not in doc.blocks:
        return {}
    counts = {}
    for entity in doc.blocks[name]:
        counts[entity.dxftype()] = counts.get(entity.dxftype(), 0) + 1
    return counts


def object_counts(doc) -> dict:
    counts = {kind: 0 for kind in OBJECT_KINDS}
    for entity in doc.objects:
        if entity.dxftype() in counts:
            counts[entity.dxftype()] += 1
    return counts


def main() -> int:
    docs = []
    for path in sys.argv[1:3]:
        try:
            docs.append(ezdxf.readfile(path))
        except Exception as error:  # the reason goes to the test's failure message
            print(json.dumps({"read_error": f"{path}: {type(error).__name__}: {error}"}))
            return 2
    ours, reference = docs
    auditor = ours.audit()
    differences = []
    cells = {}
    for table in reference.modelspace().query("ACAD_TABLE"):
        handle = table.dxf.handle
        cells[handle] = cell_texts(table)
        block_handle = table.xtags.get_subclass("AcDbTable").get_first_value(343, None)
        record = reference.entitydb.get(block_handle) if block_handle else None
        block_name = record.dxf.name if record is not None else None
        insert = ours.entitydb.get(handle)
        if insert is None or insert.dxftype() != "INSERT":
            differences.append(f"{handle} table: not written as an INSERT")
            continue
        # Anonymous blocks may be numbered anew by either writer: the block record's handle decides.
        ours_block = ours.blocks.get(insert.dxf.name)
        ours_block_handle = ours_block.block_record.dxf.handle if ours_block is not None else None
        if ours_block_handle != block_handle:
            differences.append(f"{handle} block: {insert.dxf.name} ({ours_block_handle}) instead of "
                               f"{block_name} ({block_handle})")
            continue
        got, wanted = block_contents(ours, insert.dxf.name), block_contents(reference, block_name)
        if got != wanted:
            differences.append(f"{handle} block entities: {got} instead of {wanted}")
    objects = {"ours": object_counts(ours), "reference": object_counts(reference)}
    for kind in OBJECT_KINDS:
        if objects["ours"][kind] < objects["reference"][kind]:
            differences.append(f"{kind} objects: {objects['ours'][kind]} instead of {objects['reference'][kind]}")
    print(json.dumps({
        "audit_errors": [str(error.message) for error in auditor.errors],
        "cells": cells,
        "objects": objects,
        "differences": differences,
    }, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
