// How the open table looks: its frame, the cells' boxes, borders, fills, patterns and text styles,
// gap rows, and the styled dividers (plain styles as borders, waves as the painter draws them).
import { computed } from 'vue'
import type { CellSpan } from '../../../table'
import { cellEdgeWidths, cellJustify, cellTextCss } from './cellStyle'
import { dividerSegments } from './dividerSegments'
import { cellPatternShapes, dividerShapes, type SvgShape } from './paintedShapes'
import { cellShrinkFactor } from './tableViewLayout'
import type { TableViewModel } from './tableViewModel'

export interface CellView {
  key: string
  span: CellSpan
  box: Record<string, string>
  text: Record<string, string>
  justify: string
  editable: boolean
  shade: boolean
  /** The cell's background pattern, drawn as the page painter draws it; null without one. */
  pattern: { width: number; height: number; shapes: SvgShape[] } | null
}

export function useTableLook(model: TableViewModel) {
  const { props, k, px, view, layout, rows } = model
  const frameStyle = computed(() => {
    const o = layout.value.outer
    return {
      borderStyle: 'solid',
      borderColor: props.block.borderColor || '#333',
      borderWidth: `${o.t * k.value}px ${o.r * k.value}px ${o.b * k.value}px ${o.l * k.value}px`,
      borderRadius: px(Math.max(0, Number(props.block.borderRadius) || 0)),
    }
  })
  const gridStyle = computed(() => {
    const o = layout.value.outer
    return { left: px(o.l), top: px(o.t), right: px(o.r), bottom: px(o.b) }
  })

  const cells = computed<CellView[]>(() => {
    const t = view.value
    const L = layout.value
    const radius = Math.max(0, Number(t.borderRadius) || 0)
    const lastRow = rows.value.length - 1
    const lastCol = (rows.value[0]?.length ?? 1) - 1
    return model.spans.value.map((span) => {
      const r2 = span.r + span.rowSpan - 1
      const c2 = span.c + span.colSpan - 1
      const edges = cellEdgeWidths(t, span)
      const fill = t.cellFills?.[`${span.r}:${span.c}`]
      const patternKey = t.cellPatterns?.[`${span.r}:${span.c}`]
      const corner = (top: boolean, left: boolean) => {
        const atCorner = (top ? span.r === 0 : r2 === lastRow) && (left ? span.c === 0 : c2 === lastCol)
        return atCorner && radius > 0 ? px(Math.max(0, radius - Math.max(top ? L.outer.t : L.outer.b, left ? L.outer.l : L.outer.r))) : '0'
      }
      const box: Record<string, string> = {
        left: px(L.colX[span.c]),
        top: px(L.rowY[span.r]),
        width: px(L.colX[c2 + 1] - L.colX[span.c]),
        height: px(L.rowY[r2] + L.rowHeights[r2] - L.rowY[span.r]),
        borderStyle: 'solid',
        borderColor: t.borderColor || '#333',
        borderWidth: `${edges.t * k.value}px ${edges.r * k.value}px ${edges.b * k.value}px ${edges.l * k.value}px`,
        borderRadius: `${corner(true, true)} ${corner(true, false)} ${corner(false, false)} ${corner(false, true)}`,
        background: patternKey ? '#ffffff' : fill || 'transparent',
      }
      let pattern: CellView['pattern'] = null
      if (patternKey) {
        const width = (L.colX[c2 + 1] - L.colX[span.c] - edges.l - edges.r) * k.value
        const height = (L.rowY[r2] + L.rowHeights[r2] - L.rowY[span.r] - edges.t - edges.b) * k.value
        const round = [corner(true, true), corner(true, false), corner(false, false), corner(false, true)].map((v) => parseFloat(v) || 0)
        const shapes = cellPatternShapes(patternKey, fill, width, height, Math.max(...round), k.value)
        if (shapes.length > 0) pattern = { width, height, shapes }
      }
      const shrink = cellShrinkFactor(t, span, L, rows.value[span.r]?.[span.c] ?? '')
      const own = model.editable(span.r, span.c)
      return {
        key: `${span.r}:${span.c}`,
        span,
        box,
        text: cellTextCss(t, span.r, span.c, props.scale, shrink),
        justify: cellJustify(t),
        editable: own,
        shade: !props.template && !own,
        pattern,
      }
    })
  })
  const gaps = computed(() => {
    const L = layout.value
    return L.spacers
      .map((gap, r) => ({ r, gap }))
      .filter((g) => g.gap > 0)
      .map((g) => ({ key: `gap${g.r}`, style: { left: '0', right: '0', top: px(L.rowY[g.r] + L.rowHeights[g.r]), height: px(g.gap) } }))
  })
  const segments = computed(() => dividerSegments(view.value, layout.value))
  /** Styled dividers: CSS borders for the plain styles, the painter's own strokes for "wave". */
  const dividers = computed(() =>
    segments.value
      .filter((s) => s.style !== 'wave')
      .map((s, i) => {
        const thick = Math.max(1, s.width * k.value)
        const line = s.style === 'dashed' ? 'dashed' : s.style === 'dotted' ? 'dotted' : s.style === 'double' ? 'double' : 'solid'
        const style: Record<string, string> = s.orient === 'v'
          ? { left: `${s.at * k.value - thick / 2}px`, top: px(s.start), height: px(s.length), width: '0', borderLeft: `${thick}px ${line} ${s.color}` }
          : { top: `${s.at * k.value - thick / 2}px`, left: px(s.start), width: px(s.length), height: '0', borderTop: `${thick}px ${line} ${s.color}` }
        return { key: `d${i}`, style }
      }),
  )
  const waveShapes = computed<SvgShape[]>(() =>
    segments.value
      .filter((s) => s.style === 'wave')
      .flatMap((s) => {
        const kk = k.value
        const [x0, y0, x1, y1] = s.orient === 'v' ? [s.at, s.start, s.at, s.start + s.length] : [s.start, s.at, s.start + s.length, s.at]
        return dividerShapes(x0 * kk, y0 * kk, x1 * kk, y1 * kk, s.width * kk, s.color, 'wave')
      }),
  )

  return { frameStyle, gridStyle, cells, gaps, dividers, waveShapes }
}
