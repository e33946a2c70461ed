// The canvas's own text layout for a text node, read without painting: rows and their baselines
// exactly as the page raster places them, for writers that draw text elsewhere (print).
import { Text } from 'leafer-ui'
import type { SceneText } from '../layout/scene'
import type { SvgTextLayout } from './svgPage'

export function leaferTextLayout(node: SceneText): SvgTextLayout {
  const { tag: _tag, x: _x, y: _y, ...data } = node
  const text = new Text(data)
  try {
    const drawn = text.textDrawData
    return {
      rows: drawn.rows.map((row) => ({
        x: row.x ?? 0,
        y: row.y ?? 0,
        width: row.width ?? 0,
        ...(row.text !== undefined ? { text: row.text } : {}),
        ...(row.data ? { chars: row.data.map((c) => ({ char: c.char ?? '', x: c.x ?? 0 })) } : {}),
      })),
      ...(drawn.decorationY ? { decorationY: drawn.decorationY, decorationHeight: drawn.decorationHeight } : {}),
    }
  } finally {
    text.destroy()
  }
}
