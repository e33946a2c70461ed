# An independent reading of DXF files with ezdxf: per file, the model-space counts of the entity
# types given, and the box of LINE, ARC, CIRCLE and LWPOLYLINE entities, block references (and tables,
# dimension blocks) expanded up to 12 levels deep.
import json
import multiprocessing
import sys

import ezdxf
from ezdxf import bbox

BOX_TYPES = {'LINE', 'ARC', 'CIRCLE', 'LWPOLYLINE'}
LIMIT = 12


def walk(entities, depth, box):
    for entity in entities:
        kind = entity.dxftype()
        if kind in ('INSERT', 'DIMENSION', 'ARC_DIMENSION', 'ACAD_TABLE'):
            if depth > LIMIT:
                continue
            try:
                walk(list(entity.virtual_entities()), depth + 1, box)
            except Exception:
                pass
        elif kind in BOX_TYPES:
            extents = bbox.extents([entity])
            if extents.has_data:
                box.extend([extents.extmin, extents.extmax])


def read(job):
    path, types = job
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    counts = {}
    for entity in msp:
        kind = entity.dxftype()
        if kind in types:
            counts[kind] = counts.get(kind, 0) + 1
    box = bbox.BoundingBox()
    walk(list(msp), 0, box)
    extent = [box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y] if box.has_data else None
    return path, {'counts': counts, 'box': extent}


def main():
    plan = json.load(sys.stdin)
    jobs = [(path, plan['types']) for path in plan['files']]
    # A few workers: the machine is shared.
    with multiprocessing.Pool(min(4, max(1, len(jobs)))) as pool:
        out = dict(pool.map(read, jobs))
    json.dump(out, sys.stdout)


if __name__ == '__main__':
    main()
