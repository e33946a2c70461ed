// The layer, line type and text style tables of a drawing.
import type { DxfEntity } from './dxfPairs'
import type { DrawingLayer, TextStyle } from './types'

const DEG = Math.PI / 180
const MAX_OBLIQUE = 80 * DEG

/** What leaders and tolerance frames take from a dimension style. */
export interface DimensionStyle {
  /** DIMASZ: arrowhead size. */
  arrowSize: number
  /** DIMSCALE: overall scale (0 counts as 1). */
  scale: number
  /** DIMTXT: text height. */
  textHeight: number
  /** DIMGAP: gap around texts. */
  gap: number
  /** DIMLDRBLK: the handle of the block record of the leaders' arrowhead (absent: a closed filled one). */
  leaderArrow?: string
}

export const DEFAULT_DIMENSION_STYLE: DimensionStyle = { arrowSize: 0.18, scale: 1, textHeight: 0.18, gap: 0.09 }

export interface DrawingTables {
  layers: DrawingLayer[]
  layerByName: Map<string, DrawingLayer>
  styles: TextStyle[]
  /** Keyed by upper-cased name. */
  styleByName: Map<string, TextStyle>
  /** Keyed by upper-cased name. */
  dimensionStyles: Map<string, DimensionStyle>
  /** Dash patterns of the line types (absent or undefined: solid), keyed by upper-cased name. */
  lineTypes: Map<string, number[] | undefined>
  /** Whether any line type is dashed: where none is, no entity's line type need be looked at. */
  anyDashed: boolean
  /** Each table layer's line type, upper-cased, by layer name. */
  layerLinetypes: Map<string, string>
}

/** A line type's dash pattern: absent (solid) unless it has two or more elements and a gap. */
export function dashPattern(elements: number[]): number[] | undefined {
  if (elements.length < 2 || !elements.some((e) => e < 0)) return undefined
  const lengths = elements.map(Math.abs)
  const total = lengths.reduce((sum, e) => sum + e, 0)
  const dot = Math.max(total * 0.01, 0.0001)
  return lengths.map((e) => (e === 0 ? dot : e))
}

export const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value))

/** Reads LTYPE, LAYER and STYLE records wherever they stand among the entities of TABLES. */
export function readTables(records: DxfEntity[]): DrawingTables {
  const dashes = new Map<string, number[] | undefined>()
  const layers: DrawingLayer[] = []
  const layerByName = new Map<string, DrawingLayer>()
  const styles: TextStyle[] = []
  const styleByName = new Map<string, TextStyle>()
  const dimensionStyles = new Map<string, DimensionStyle>()
  for (const record of records) {
    if (record.type === 'LTYPE') {
      dashes.set(record.text(2).toUpperCase(), dashPattern(record.all(49)))
    } else if (record.type === 'LAYER') {
      const name = record.text(2)
      const signed = Math.round(record.num(62, 7))
      const color = Math.abs(signed) || 7
      const layer: DrawingLayer = { name, color, linetype: record.text(6) || 'CONTINUOUS' }
      if ((Math.round(record.num(70, 0)) & 1) === 1) layer.hidden = 'frozen'
      else if (signed < 0) layer.hidden = 'off'
      if (!layerByName.has(name)) {
        layers.push(layer)
        layerByName.set(name, layer)
      }
    } else if (record.type === 'STYLE') {
      const width = record.num(41, 1)
      const style: TextStyle = {
        name: record.text(2),
        fontFile: record.text(3),
        bigFontFile: record.text(4),
        widthFactor: width > 0 ? Math.min(width, 20) : 1,
        obliqueAngle: clamp(record.num(50, 0) * DEG, -MAX_OBLIQUE, MAX_OBLIQUE),
      }
      const generation = Math.round(record.num(71, 0)) & 6
      if (generation) style.generation = generation
      const key = style.name.toUpperCase()
      if (!styleByName.has(key)) {
        styles.push(style)
        styleByName.set(key, style)
      }
    } else if (record.type === 'DIMSTYLE') {
      const key = record.text(2).toUpperCase()
      const d = DEFAULT_DIMENSION_STYLE
      if (!dimensionStyles.has(key)) {
        const style: DimensionStyle = {
          arrowSize: record.num(41, d.arrowSize),
          scale: record.num(40, d.scale),
          textHeight: record.num(140, d.textHeight),
          gap: record.num(147, d.gap),
        }
        const arrow = record.text(341)
        if (arrow) style.leaderArrow = arrow
        dimensionStyles.set(key, style)
      }
    }
  }
  const layerLinetypes = new Map<string, string>()
  for (const layer of layers) {
    const linetype = layer.linetype.toUpperCase()
    layerLinetypes.set(layer.name, linetype)
    const dash = dashes.get(linetype)
    if (dash) layer.dash = dash
  }
  const anyDashed = [...dashes.values()].some((d) => d !== undefined)
  return { layers, layerByName, styles, styleByName, dimensionStyles, lineTypes: dashes, anyDashed, layerLinetypes }
}
