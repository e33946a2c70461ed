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


def draw_reference(job):
    path, out = job
    import matplotlib

    matplotlib.use('Agg')
    import matplotlib.pyplot as plt
    import ezdxf
    from ezdxf import bbox
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.config import Configuration
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    from ezdxf.addons.drawing.properties import LayoutProperties

    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # a file ezdxf cannot read has no reference
        return path, {'error': f'ezdxf cannot read it: {error}'}
    msp = doc.modelspace()
    extents = bbox.extents(msp)
    if not extents.has_data:
        return path, {'error': 'ezdxf finds nothing to draw'}
    box = [extents.extmin.x, extents.extmin.y, extents.extmax.x, extents.extmax.y]
    # A drawing of one straight line has no height: widen the thin side so the window is a box.
    for lo, hi in ((0, 2), (1, 3)):
        if box[hi] - box[lo] < 1e-9:
            pad = max(box[2] - box[0], box[3] - box[1], 1) * 0.01
            box[lo] -= pad
            box[hi] += pad
    width, height = picture_size(box)
    figure = plt.figure(figsize=(width / DPI, height / DPI), dpi=DPI)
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
    try:
        completed_frontend(Frontend)(context, backend, config=config).draw_layout(msp, finalize=True, layout_properties=properties)
    except Exception as error:
        plt.close(figure)
        return path, {'error': f'ezdxf cannot draw it: {error}'}
    axes.set_xlim(box[0], box[2])
    axes.set_ylim(box[1], box[3])
    axes.set_aspect('auto')
    figure.savefig(out, dpi=DPI, facecolor='#ffffff')
    plt.close(figure)
    return path, {'window': box, 'width': width, 'height': height, 'png': out}


def completed_frontend(Frontend):
    """ezdxf's frontend, also drawing two kinds its version leaves out, by ezdxf's own geometry:
    a HELIX (its spline) and an IMAGE (the frame of its clip boundary)."""
    from ezdxf.path import from_vertices

    class Completed(Frontend):
        def _build_dispatch_table(self):
            table = super()._build_dispatch_table()
            table.setdefault('HELIX', self.draw_curve_entity)
            table.setdefault('IMAGE', self.draw_image_frame)
            return table

        def draw_image_frame(self, entity, properties):
            self._designer.draw_path(from_vertices(entity.boundary_path_wcs(), close=True), properties)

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
