// The ribbon's icon set: 1.2em vector icons named rovel-<name>, drawn in the current text colour
// except the few coloured ones at the end.
import { defineComponent, h, type Component } from 'vue'
import { icon } from '../shell/icons'

/** Stroke paths on a 24 x 24 grid. */
const LINE_ICONS: Record<string, string[]> = {
  plus: ['M12 5v14', 'M5 12h14'],
  'arrow-left': ['M19 12H5', 'M11 6l-6 6l6 6'],
  'arrow-left-bold': ['M20 12H6', 'M12 5l-7 7l7 7', 'M20 11v2'],
  'arrow-right-bold': ['M4 12h14', 'M12 5l7 7l-7 7', 'M4 11v2'],
  text: ['M5 5h14', 'M12 5v14', 'M9 19h6'],
  paste: ['M9 4h6v3H9z', 'M7 5H5v16h14V5h-2', 'M9 12h6', 'M9 16h4'],
  copy: ['M8 8h11v12H8z', 'M5 16V4h11'],
  cut: ['M7 17a3 3 0 1 0 0.01 0', 'M17 17a3 3 0 1 0 0.01 0', 'M9 15L18 4', 'M15 15L6 4'],
  edit: ['M4 20h4L19 9l-4-4L4 16z', 'M13 7l4 4'],
  delete: ['M4 7h16', 'M9 7V4h6v3', 'M6 7l1 13h10l1-13', 'M10 11v6', 'M14 11v6'],
  group: ['M3 3h4v4H3z', 'M17 3h4v4h-4z', 'M3 17h4v4H3z', 'M17 17h4v4h-4z', 'M7 5h10', 'M7 19h10', 'M5 7v10', 'M19 7v10'],
  ungroup: ['M3 3h8v8H3z', 'M13 13h8v8h-8z'],
  lock: ['M5 11h14v10H5z', 'M8 11V7a4 4 0 0 1 8 0v4'],
  unlock: ['M5 11h14v10H5z', 'M8 11V7a4 4 0 0 1 7.5-2'],
  'row-insert': ['M3 4h18v6H3z', 'M3 14h18', 'M12 14v7', 'M8.5 17.5h7'],
  'row-delete': ['M3 4h18v6H3z', 'M9 15l6 6', 'M15 15l-6 6'],
  'col-insert': ['M4 3h6v18H4z', 'M14 3v18', 'M17.5 8.5v7', 'M14 12h7'],
  'col-delete': ['M4 3h6v18H4z', 'M15 9l6 6', 'M21 9l-6 6'],
  'cell-merge': ['M3 5h18v14H3z', 'M7 12h10', 'M14 9l3 3l-3 3', 'M10 9l-3 3l3 3'],
  'cell-split': ['M3 5h18v14H3z', 'M12 5v14', 'M5 12h4', 'M15 12h4'],
  'path-nodes': ['M5 19C5 10 19 14 19 5', 'M3 17h4v4H3z', 'M17 3h4v4h-4z'],
  layers: ['M12 3l9 5l-9 5l-9-5z', 'M3 13l9 5l9-5'],
  'object-align-left': ['M4 3v18', 'M8 6h10v4H8z', 'M8 14h6v4H8z'],
  'object-align-center': ['M12 3v18', 'M6 6h12v4H6z', 'M8 14h8v4H8z'],
  'object-align-right': ['M20 3v18', 'M6 6h10v4H6z', 'M10 14h6v4h-6z'],
  'object-align-top': ['M3 4h18', 'M6 8h4v10H6z', 'M14 8h4v6h-4z'],
  'object-align-middle': ['M3 12h18', 'M6 6h4v12H6z', 'M14 8h4v8h-4z'],
  'object-align-bottom': ['M3 20h18', 'M6 6h4v10H6z', 'M14 10h4v6h-4z'],
  'layer-up': ['M4 14h12v6H4z', 'M8 4h12v6H8z', 'M12 14V10'],
  'layer-down': ['M8 4h12v6H8z', 'M4 14h12v6H4z', 'M12 10v4'],
  'layer-top': ['M5 9h14v12H5z', 'M12 3v10', 'M9 6l3-3l3 3'],
  'layer-bottom': ['M5 3h14v12H5z', 'M12 11v10', 'M9 18l3 3l3-3'],
  'rotate-0': ['M6 6h12v12H6z', 'M12 3v3'],
  'rotate-90': ['M6 6h12v12H6z', 'M18 12h3'],
  'rotate-180': ['M6 6h12v12H6z', 'M12 18v3'],
  'rotate-270': ['M6 6h12v12H6z', 'M3 12h3'],
  frame: ['M3 7h18', 'M3 17h18', 'M7 3v18', 'M17 3v18'],
  'file-cad': ['M6 3h8l4 4v14H6z', 'M14 3v4h4', 'M9 17l3-6l3 6z'],
  image: ['M3 5h18v14H3z', 'M3 16l5-5l4 4l3-3l6 6', 'M15 9h.01'],
  crop: ['M6 2v16h16', 'M2 6h16v16'],
  refresh: ['M20 12a8 8 0 1 1-3-6.2', 'M20 4v5h-5'],
  save: ['M5 3h11l3 3v15H5z', 'M8 3v5h8V3', 'M8 14h8v7H8z'],
  'refresh-left': ['M9 5L4 10l5 5', 'M4 10h10a6 6 0 0 1 0 12h-3'],
  'refresh-right': ['M15 5l5 5l-5 5', 'M20 10H10a6 6 0 0 0 0 12h3'],
  printer: ['M7 9V3h10v6', 'M5 9h14v8H5z', 'M7 14h10v7H7z'],
  download: ['M12 3v12', 'M7 10l5 5l5-5', 'M4 19h16'],
  'save-as': ['M5 3h11l3 3v6', 'M8 3v5h8V3', 'M5 3v18h7', 'M14 21l1-4l5-5l3 3l-5 5z'],
  brush: ['M14 4l6 6l-8 8l-6-6z', 'M6 12l-3 8l8-3'],
  document: ['M6 3h8l4 4v14H6z', 'M14 3v4h4', 'M9 12h6', 'M9 16h6'],
  'text-increase': ['M3 19l5-14l5 14', 'M5 14h6', 'M18 5v8', 'M14 9h8'],
  'text-decrease': ['M3 19l5-14l5 14', 'M5 14h6', 'M14 9h8'],
  'text-reset': ['M4 19l5-14l5 14', 'M6 14h6', 'M16 15l5 5', 'M21 15l-5 5'],
  'char-spacing': ['M7 15l3-9l3 9', 'M8 12h4', 'M3 19h18', 'M5 17l-2 2l2 2', 'M19 17l2 2l-2 2'],
  bold: ['M7 4h6a4 4 0 0 1 0 8H7z', 'M7 12h7a4 4 0 0 1 0 8H7z'],
  italic: ['M10 4h8', 'M6 20h8', 'M14 4l-4 16'],
  underline: ['M7 4v7a5 5 0 0 0 10 0V4', 'M5 21h14'],
  strikethrough: ['M4 12h16', 'M16 7a4 3 0 0 0-8 0c0 2 2 3 4 3', 'M8 17a4 3 0 0 0 8 0'],
  'font-color': ['M6 17l6-14l6 14', 'M8 12h8', 'M4 21h16'],
  highlighter: ['M9 15l-3 3v2h6l2-2', 'M9 15l8-10l4 4l-10 8z', 'M3 21h18'],
  checklist: ['M3 6l2 2l3-3', 'M3 13l2 2l3-3', 'M11 7h10', 'M11 14h10', 'M11 20h10'],
  'number-list': ['M4 4h1v5', 'M3 9h3', 'M3 14h3l-3 4h3', 'M9 6h12', 'M9 12h12', 'M9 18h12'],
  'indent-decrease': ['M3 5h18', 'M11 10h10', 'M11 14h10', 'M3 19h18', 'M7 9l-3 3l3 3'],
  'indent-increase': ['M3 5h18', 'M11 10h10', 'M11 14h10', 'M3 19h18', 'M4 9l3 3l-3 3'],
  'align-left': ['M3 5h18', 'M3 10h12', 'M3 15h18', 'M3 20h12'],
  'align-center': ['M3 5h18', 'M6 10h12', 'M3 15h18', 'M6 20h12'],
  'align-right': ['M3 5h18', 'M9 10h12', 'M3 15h18', 'M9 20h12'],
  'align-top': ['M4 3h16', 'M9 7h6v12H9z'],
  'align-middle': ['M4 12h16', 'M9 6h6v12H9z'],
  'align-bottom': ['M4 21h16', 'M9 5h6v12H9z'],
  'new-style': ['M4 4h10v16H4z', 'M7 8h4', 'M7 12h4', 'M18 8v8', 'M14 12h8'],
  'clear-style': ['M4 19l5-14l5 14', 'M6 14h6', 'M15 5l6 6', 'M21 5l-6 6'],
  'chevron-up': ['M6 15l6-6l6 6'],
  'chevron-down': ['M6 9l6 6l6-6'],
  'style-more': ['M4 6h16', 'M4 12h16', 'M8 18l4 3l4-3'],
  'exit-full-screen': ['M9 4v5H4', 'M15 4v5h5', 'M9 20v-5H4', 'M15 20v-5h5'],
  'full-screen': ['M4 9V4h5', 'M20 9V4h-5', 'M4 15v5h5', 'M20 15v5h-5'],
  share: ['M6 10a2.5 2.5 0 1 0 0.01 0', 'M18 4a2.5 2.5 0 1 0 0.01 0', 'M18 16a2.5 2.5 0 1 0 0.01 0', 'M8 11l8-5', 'M8 13l8 5'],
  'data-field': ['M4 7h16v10H4z', 'M8 10v4', 'M12 10v4', 'M16 10v4'],
  'form-text': ['M3 7h18v10H3z', 'M7 10v4'],
  'form-textarea': ['M3 4h18v16H3z', 'M7 8h10', 'M7 12h10', 'M7 16h6'],
  'circle-check': ['M12 3a9 9 0 1 0 0.01 0', 'M8 12l3 3l5-6'],
  'form-checkbox': ['M4 4h16v16H4z', 'M8 12l3 3l5-6'],
  'form-select': ['M3 7h18v10H3z', 'M14 11l2 2l2-2'],
  'form-date': ['M4 6h16v14H4z', 'M4 10h16', 'M8 3v5', 'M16 3v5'],
  'form-number': ['M9 4l-2 16', 'M17 4l-2 16', 'M4 9h16', 'M3 15h16'],
  width: ['M3 12h18', 'M7 8l-4 4l4 4', 'M17 8l4 4l-4 4'],
  height: ['M12 3v18', 'M8 7l4-4l4 4', 'M8 17l4 4l4-4'],
  remove: ['M5 12h14'],
  effects: ['M12 3l2 5l5 2l-5 2l-2 5l-2-5l-5-2l5-2z', 'M19 16l1 2l2 1l-2 1l-1 2l-1-2l-2-1l2-1z'],
  sunny: ['M12 8a4 4 0 1 0 0 8a4 4 0 1 0 0-8', 'M12 2v2', 'M12 20v2', 'M2 12h2', 'M20 12h2', 'M5 5l1.5 1.5', 'M17.5 17.5L19 19', 'M5 19l1.5-1.5', 'M17.5 6.5L19 5'],
  'scale-to-original': ['M3 3h18v18H3z', 'M8 9h1v6', 'M15 9h1v6', 'M12 10v.01', 'M12 14v.01'],
  'object-distribute-h': ['M3 3v18', 'M21 3v18', 'M9 7h6v10H9z'],
  'object-distribute-v': ['M3 3h18', 'M3 21h18', 'M7 9h10v6H7z'],
  'object-same-width': ['M4 5h16', 'M4 19h16', 'M6 9h12v6H6z'],
  'object-same-height': ['M5 4v16', 'M19 4v16', 'M9 6h6v12H9z'],
  ruler: ['M3 15L15 3l6 6L9 21z', 'M7 11l2 2', 'M10 8l2 2', 'M13 5l2 2'],
  outline: ['M4 5h16', 'M8 10h12', 'M8 15h12', 'M4 20h16'],
  thumbnail: ['M4 4h7v7H4z', 'M13 4h7v7h-7z', 'M4 13h7v7H4z', 'M13 13h7v7h-7z'],
}

/** Bars of the line-spacing icons: three bars whose gap grows with the factor. */
function spacingPaths(factor: number): string[] {
  const gap = 3 * factor
  const top = 12 - gap
  return [0, 1, 2].map((i) => `M9 ${top + i * gap}h12`).concat(['M4 6v12', 'M2 8l2-2l2 2', 'M2 16l2 2l2-2'])
}
const SPACING: Record<string, number> = { 'line-spacing': 1.5, 'line-spacing-1': 1, 'line-spacing-115': 1.15, 'line-spacing-15': 1.5, 'line-spacing-2': 2, 'line-spacing-25': 2.5 }

const svgAttrs = (name: string) => ({ class: ['rovel-icon', name], viewBox: '0 0 24 24', width: '1.2em', height: '1.2em', 'aria-hidden': 'true' })

let archiveSerial = 0

/** The zip archive: gradient ids get a suffix of their own in every copy, so copies on one page do not clash. */
const RovelFileArchive = defineComponent({
  name: 'rovel-file-archive',
  setup() {
    const suffix = `${Date.now().toString(36)}${(archiveSerial++).toString(36)}${Math.random().toString(36).slice(2, 6)}`
    const body = `rovel-archive-body-${suffix}`
    const band = `rovel-archive-band-${suffix}`
    return () =>
      h('svg', svgAttrs('rovel-file-archive'), [
        h('defs', [
          h('linearGradient', { id: body, x1: '0', y1: '0', x2: '0', y2: '1' }, [h('stop', { offset: '0', 'stop-color': '#ffd36b' }), h('stop', { offset: '1', 'stop-color': '#f5a623' })]),
          h('linearGradient', { id: band, x1: '0', y1: '0', x2: '1', y2: '0' }, [h('stop', { offset: '0', 'stop-color': '#6b7cff' }), h('stop', { offset: '1', 'stop-color': '#3a4bd8' })]),
        ]),
        h('path', { d: 'M5 3h10l4 4v14H5z', fill: `url(#${body})` }),
        h('path', { d: 'M15 3v4h4', fill: '#fff3d1' }),
        h('rect', { x: 10, y: 3, width: 3, height: 10, fill: `url(#${band})` }),
        h('rect', { x: 9.5, y: 12, width: 4, height: 4, rx: 1, fill: '#3a4bd8' }),
      ])
  },
})

function filled(name: string, colour: string, paths: string[]): Component {
  return defineComponent({
    name,
    setup: () => () =>
      h('svg', { ...svgAttrs(name), fill: 'none', stroke: colour, 'stroke-width': 1.8, 'stroke-linecap': 'round', 'stroke-linejoin': 'round' }, paths.map((d) => h('path', { d }))),
  })
}

export const RIBBON_ICONS: Record<string, Component> = {
  ...Object.fromEntries(Object.entries(LINE_ICONS).map(([n, p]) => [n, icon(`rovel-${n}`, p)])),
  ...Object.fromEntries(Object.entries(SPACING).map(([n, f]) => [n, icon(`rovel-${n}`, spacingPaths(f))])),
  'file-archive': RovelFileArchive,
  'apply-sign': filled('rovel-apply-sign', '#e8559a', ['M4 20h16', 'M6 16l9-9l3 3l-9 9H6z', 'M13 9l3 3']),
  'report-table': filled('rovel-report-table', '#2f6bff', ['M3 4h18v16H3z', 'M3 9h18', 'M3 14h18', 'M9 4v16']),
  'file-generic': filled('rovel-file-generic', '#909399', ['M6 3h8l4 4v14H6z', 'M14 3v4h4']),
}

/** The icon component of a ribbon icon name (without the "rovel-" prefix). */
export function ribbonIcon(name: string): Component {
  const found = RIBBON_ICONS[name]
  if (!found) throw new Error(`unknown ribbon icon ${name}`)
  return found
}
