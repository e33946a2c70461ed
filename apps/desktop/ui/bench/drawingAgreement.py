# The independent half of the drawing agreement check (bench/drawingAgreement.mjs).
#
#   reference: draws each DXF with ezdxf's drawing add-on and matplotlib, black ink on white, over the
#              box of its model space and at the pixel size the editor's PNG renderer gives that box
#              at quality 1; prints the windows and sizes as JSON.
#   compare:   for pairs of pictures (the reference's and the editor's) prints the agreement of their
#              ink as JSON: intersection over union after a dilation, and the reference's ink missing
#              from the editor's picture (and the editor's ink the reference lacks).
#
# Input is JSON on stdin; only Debian's python3-ezdxf, python3-matplotlib and python3-pil are used.
import json
import math
import multiprocessing
import sys

REFERENCE_WIDTH = 1240
MIN_SIDE = 48
DPI = 100


def picture_size(box):
    """The editor's PNG size for a window at quality 1 (no margin)."""
    width = max(box[2] - box[0], 0.000001)
    height = max(box[3] - box[1], 0.000001)
    p = REFERENCE_WIDTH / max(width, height)
    return max(MIN_SIDE, math.ceil(width * p)), max(MIN_SIDE, math.ceil(height * p))


# Kinds the editor leaves out by design: drawing them takes a solid modeller (their isolines or
# proxy pictures are not read), or they are no drawing content.
LEFT_OUT = {
    '3DSOLID', 'REGION', 'BODY', 'SURFACE', 'EXTRUDEDSURFACE', 'LOFTEDSURFACE', 'REVOLVEDSURFACE',
    'SWEPTSURFACE', 'PLANESURFACE', 'NURBSURFACE', 'LIGHT', 'VIEWPORT',
}


def draw_reference(job):
    """Draws the DXF; where it holds kinds the editor leaves out or ezdxf cannot draw, also a copy
    without them (for both renderers), so that the rest can be compared on its own."""
    path, out = job
    import ezdxf

    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # a file ezdxf cannot read has no reference
        return path, {'error': f'ezdxf cannot read it: {error}'}
    result, skipped = draw_document(doc, out)
    if 'error' in result:
        return path, result
    aside = sorted(skipped | (kinds_in(doc) & LEFT_OUT))
    if aside:
        for layout in [*doc.layouts, *doc.blocks]:
            for entity in [e for e in layout if e.dxftype() in aside]:
                layout.delete_entity(entity)
        copy = out.replace('.reference.png', '.without.dxf')
        doc.saveas(copy)
        rest, _ = draw_document(ezdxf.readfile(copy), out.replace('.reference.png', '.reference-without.png'), result['window'])
        result['aside'] = {'kinds': aside, 'dxf': copy, **rest}
    return path, result


def kinds_in(doc):
    """The kinds in model space and in the blocks it references, however deep."""
    kinds = set()
    seen = set()
    pending = [doc.modelspace()]
    while pending:
        for entity in pending.pop():
            kinds.add(entity.dxftype())
            name = entity.dxf.get('name') if entity.dxftype() == 'INSERT' else entity.dxf.get('geometry') if entity.dxftype() in ('DIMENSION', 'ARC_DIMENSION') else None
            if name and name not in seen and name in doc.blocks:
                seen.add(name)
                pending.append(doc.blocks.get(name))
    return kinds


def draw_document(doc, out, window=None):
    """Draws the model space into `out` (over `window`, else its extents); the result and the kinds
    ezdxf skipped."""
    import matplotlib

    matplotlib.use('Agg')
    # matplotlib moves straight lines onto whole pixels; the editor's canvas does not, so either
    # would stand half a pixel from the other's lines wherever a line runs along an axis.
    matplotlib.rcParams['path.snap'] = False
    import matplotlib.pyplot as plt
    from ezdxf import bbox
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.config import Configuration
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    from ezdxf.addons.drawing.properties import LayoutProperties

    measure_fonts_as_drawn()
    msp = doc.modelspace()
    if window is None:
        extents = bbox.extents(msp)
        if not extents.has_data:
            return {'error': 'ezdxf finds nothing to draw'}, set()
        box = [extents.extmin.x, extents.extmin.y, extents.extmax.x, extents.extmax.y]
    else:
        box = list(window)
    # A drawing of one straight line has no height: widen the thin side so the window is a box.
    for lo, hi in ((0, 2), (1, 3)):
        if box[hi] - box[lo] < 1e-9:
            pad = max(box[2] - box[0], box[3] - box[1], 1) * 0.01
            box[lo] -= pad
            box[hi] += pad
    width, height = picture_size(box)
    # matplotlib truncates the inches times the resolution: a hair more keeps the whole pixel.
    figure = plt.figure(figsize=((width + 0.01) / DPI, (height + 0.01) / DPI), dpi=DPI)
    axes = figure.add_axes([0, 0, 1, 1])
    axes.set_axis_off()
    context = RenderContext(doc)
    # Drawing a layout sets its properties anew unless they are given: black ink on white.
    properties = LayoutProperties.from_layout(msp)
    properties.set_colors('#ffffff')
    context.set_current_layout(msp)
    context.current_layout_properties = properties
    # One pixel for every line, as the editor draws them (the matplotlib backend takes points).
    # Construction lines run far beyond any window, as they have no end.
    config = Configuration.defaults().with_changes(
        lineweight_scaling=0, min_lineweight=72 / DPI, infinite_line_length=1e7
    )
    backend = MatplotlibBackend(axes, adjust_figure=False)
    frontend = completed_frontend(Frontend)(context, backend, config=config)
    try:
        frontend.draw_layout(msp, finalize=True, layout_properties=properties)
    except Exception as error:
        plt.close(figure)
        return {'error': f'ezdxf cannot draw it: {error}'}, set()
    # The editor fits the window into the picture at one scale, centred; its size is rounded up to
    # whole pixels, so the picture shows a little more than the window on one side or both.
    scale = min(width / (box[2] - box[0]), height / (box[3] - box[1]))
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    axes.set_xlim(cx - width / 2 / scale, cx + width / 2 / scale)
    axes.set_ylim(cy - height / 2 / scale, cy + height / 2 / scale)
    axes.set_aspect('auto')
    figure.savefig(out, dpi=DPI, facecolor='#ffffff')
    plt.close(figure)
    from PIL import Image

    with Image.open(out) as saved:
        if saved.size != (width, height):
            return {'error': f'reference picture is {saved.size}, not {(width, height)}'}, set()
    return {'window': box, 'width': width, 'height': height, 'png': out}, frontend.skipped


_measured = False


def measure_fonts_as_drawn():
    """ezdxf lays out words of formatted multiline text by font measurements it keeps per font file
    name, taken on other machines (or none: a cap height of 1), while matplotlib draws the glyphs
    with whatever font it finds here. Measure every font by the font actually drawn, so that the
    words stand where that font puts them."""
    global _measured
    if _measured:
        return
    _measured = True
    from ezdxf.tools import fonts, _matplotlib_font_support as support

    known = {}

    def as_drawn(ttf_path, map_shx=True):
        face = fonts.get_font_face(ttf_path, map_shx)
        if face not in known:
            known[face] = support.get_font_measurements(face) or fonts.FontMeasurements(0, 1, 0.5, 0.25)
        return known[face]

    fonts.get_font_measurements = as_drawn


def completed_frontend(Frontend):
    """ezdxf's frontend, also drawing two kinds its version leaves out, by ezdxf's own geometry:
    a HELIX (its spline) and an IMAGE (the frame of its clip boundary); multiline text without inline
    formatting laid out a whole line at a time (ezdxf's word-by-word layout, chosen when column data
    is present, places words by their ink and not by their advance); and noting the kinds it skips."""
    from ezdxf.path import from_vertices
    from ezdxf.tools.text import has_inline_formatting_codes

    class Completed(Frontend):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, **kwargs)
            self.skipped = set()

        def _build_dispatch_table(self):
            table = super()._build_dispatch_table()
            table.setdefault('HELIX', self.draw_curve_entity)
            table.setdefault('IMAGE', self.draw_image_frame)
            return table

        def draw_image_frame(self, entity, properties):
            self._designer.draw_path(from_vertices(entity.boundary_path_wcs(), close=True), properties)

        def draw_mtext_entity(self, entity, properties):
            columns = getattr(entity, '_columns', None)
            single = columns is None or getattr(columns, 'count', 1) <= 1
            if single and not has_inline_formatting_codes(entity.text):
                self.draw_simple_mtext(entity, properties)
            else:
                super().draw_mtext_entity(entity, properties)

        def skip_entity(self, entity, msg):
            if msg == 'unsupported':
                self.skipped.add(entity.dxftype())
            super().skip_entity(entity, msg)

    return Completed


def ink(path, size):
    """Pixels that are not (nearly) the white background, as a 0/255 picture of the given size."""
    from PIL import Image

    if path is None:  # the editor drew nothing
        return Image.new('L', tuple(size), 0)
    image = Image.open(path).convert('RGB')
    if image.size != tuple(size):
        image = image.resize(tuple(size), Image.NEAREST)
    channels = image.split()
    # Darkest channel below 200: a black line, a coloured fill, an antialiased edge of either.
    darkest = channels[0]
    from PIL import ImageChops

    for channel in channels[1:]:
        darkest = ImageChops.darker(darkest, channel)
    return darkest.point(lambda v: 255 if v < 200 else 0)


def count(mask):
    return mask.histogram()[255]


def compare(job):
    from PIL import ImageChops, ImageFilter

    name, reference, ours, size, radius = job
    a = ink(reference, size)
    b = ink(ours, size)
    grow = ImageFilter.MaxFilter(2 * radius + 1)
    da = a.filter(grow)
    db = b.filter(grow)
    union = count(ImageChops.lighter(da, db))
    both = count(ImageChops.darker(da, db))
    ref_ink = count(a)
    our_ink = count(b)
    missing = count(ImageChops.subtract(a, db))
    extra = count(ImageChops.subtract(b, da))
    return {
        'name': name,
        # Neither picture has ink: nothing to compare.
        'iou': both / union if union else None,
        'missing': missing / ref_ink if ref_ink else 0.0,
        'extra': extra / our_ink if our_ink else 0.0,
        'referenceInk': ref_ink,
        'ourInk': our_ink,
    }


def main():
    mode = sys.argv[1]
    plan = json.load(sys.stdin)
    # A few workers: the machine is shared.
    with multiprocessing.Pool(min(4, max(1, len(plan['jobs'])))) as pool:
        if mode == 'reference':
            out = dict(pool.map(draw_reference, [tuple(j) for j in plan['jobs']]))
        elif mode == 'compare':
            out = pool.map(compare, [(j['name'], j['reference'], j['ours'], j['size'], plan['radius']) for j in plan['jobs']])
        else:
            raise SystemExit(f'unknown mode {mode}')
    json.dump(out, sys.stdout)


if __name__ == '__main__':
    main()
