// Records of a process-planning document (and equally of a template).
//
// Lengths are millimetres, font sizes points, angles degrees. Every record
// carries an index signature: keys this version does not know (written by the
// web system or by a newer editor) are kept as they are and saved again.

export type PaperKey = 'A4L' | 'A4P' | 'A3L' | 'A3P'

export type SectionRole = 'content' | 'cover' | 'change' | 'contents' | 'sign'

export type BlockKind = 'text' | 'table' | 'drawing' | 'image' | 'ref' | 'shape' | 'group'

export type BlockLayout = 'float' | 'flow'

export type HeaderFooterArea = 'header' | 'footer'

export type TextAlign = 'left' | 'center' | 'right'

export type VerticalAlign = 'top' | 'middle' | 'bottom'

export type FillType = 'rich' | 'text' | 'number' | 'date' | 'form'

export type AddPageMode = 'template' | 'blank' | 'both' | 'none'

export type DocumentScope = 'platform' | 'order'

/** Attribute types; "multioption" and "json" are older spellings still read. */
export type AttributeType = 'text' | 'number' | 'date' | 'bool' | 'option' | 'multiselect' | 'table'

/** One attribute value of a document, section, page or block. */
export interface AttributeValue {
  name: string
  /** "text" when empty; see `AttributeType` (other texts are carried unchanged). */
  type: string
  /** Table types hold JSON text. */
  value: string
  /** The data item this value follows; empty = typed by hand. */
  source: string
  /** Present only when non-empty. */
  options?: string[]
  /** Present only when true. */
  multiple?: true
}

/** The style keys a style sets when applied (see the text and typography block keys). */
export type StylePatch = Partial<TextStyleKeys> & { outlineLevel?: number; [key: string]: unknown }

export interface StyleRecord {
  id: string
  /** "样式" when empty. */
  name: string
  patch: StylePatch
}

export interface TitleBlock {
  drawingNo: string
  name: string
  material: string
  partCode: string
  author: string
  checker: string
  approver: string
  date: string
}

export interface ProcessEntry {
  id: string
  /** Process number as text. */
  no: string
  name: string
  [key: string]: unknown
}

export interface DocumentRecord {
  /** 32 hexadecimal digits, given at the first save. */
  id?: string
  title: string
  category: string
  description?: string
  /** Default paper of sections whose own paper is empty. */
  paper: PaperKey | string
  scope: DocumentScope | string
  orderId: number
  version: number
  updatedAt: string
  updatedBy?: string
  /** "全文" or empty: whole-document template; any other text: a one-section page template. */
  templateType?: string
  props: AttributeValue[]
  /** Own style list; null = the built-in list. */
  styles: StyleRecord[] | null
  titleBlock: TitleBlock
  processes?: ProcessEntry[] | null
  /** The sections, in document order. */
  pages: SectionRecord[]
  /** true when absent. */
  sectionAddable?: boolean
  /** false when absent. */
  dataAddable?: boolean
  [key: string]: unknown
}

export interface SectionRecord {
  id?: string
  /** 1-based position, rewritten on every normalisation and reordering. */
  no: number
  name: string
  role: SectionRole | string
  /** Own paper; empty = the document's paper. */
  paper: PaperKey | string
  margin?: number
  marginTop?: number
  marginRight?: number
  marginBottom?: number
  marginLeft?: number
  header: string
  footer: string
  headerHeight?: number
  footerHeight?: number
  firstPageDifferent?: boolean
  /** List order is the z order (later above earlier). */
  blocks: BlockRecord[]
  pageNames: string[]
  pageIds?: string[]
  pageProps: AttributeValue[][]
  /** Page id -> whether a document made from the template may add attribute values. */
  pageDataAddable?: Record<string, boolean>
  props: AttributeValue[]
  processId?: string
  templateType?: string
  /** Placeholder section that yields no page. */
  empty?: boolean
  addPageMode?: AddPageMode | string
  fillAdded?: boolean
  dataAddable?: boolean
  [key: string]: unknown
}

/** Text and typography keys: text blocks, and tables as defaults for their cells. */
export interface TextStyleKeys {
  /** Rich text (HTML fragment); kept only by text blocks. */
  text: string
  fontSize: number
  fontFamily: string
  bold: boolean
  italic: boolean
  underline: boolean
  strikethrough: boolean
  color: string
  letterSpacing: number
  lineHeight: number
  fontScaleX: number
  fontScaleY: number
  align: TextAlign
  valign: VerticalAlign
  indent: number
  spaceBefore: number
  spaceAfter: number
  padding: number
  paddingX: number
  paddingY: number
  autoFit: boolean
  autoWrap: boolean
  bullet: boolean
}

/** Frame keys (every kind but group). */
export interface FrameKeys {
  bgColor: string
  /** Background pattern key, empty = none. */
  bgPattern: string
  borderColor: string
  borderWidth: number
  borderRadius: number
}

export interface TableMerge {
  r: number
  c: number
  rowSpan: number
  colSpan: number
}

export interface DividerStyle {
  width?: number
  style?: string
  color?: string
}

export interface CellTextStyle {
  fontFamily?: string
  fontSize?: number
  bold?: true
  italic?: true
  underline?: true
  strikethrough?: true
  color?: string
  letterSpacing?: number
  lineHeight?: number
  fontScaleX?: number
  fontScaleY?: number
  align?: TextAlign
  autoFit?: true
  autoWrap?: false
}

export interface FillCellType {
  type?: FillType
  allowEmpty?: boolean
  allowPlace?: boolean
}

/** Table keys (kind "table"); cell maps are keyed "row:column", 0-based. */
export interface TableKeys {
  /** Rows of cell HTML texts; the column count is the length of the first row. */
  rows: string[][]
  colWidths: number[]
  rowHeights: number[] | null
  rowHeight: number
  rowSpacers: boolean[] | null
  merges: TableMerge[]
  cellAlign: TextAlign | ''
  cellVAlign: VerticalAlign
  cellFlow: Record<string, true> | null
  cellFills: Record<string, string> | null
  cellPatterns: Record<string, string> | null
  /** Keyed "row:column:side", side t, b, l or r. */
  cellBorders: Record<string, number> | null
  outerBorderWidth: number
  /** Keyed "v:index" or "h:index", optionally ":first-last". */
  dividerStyles: Record<string, DividerStyle> | null
  cellTextStyles: Record<string, CellTextStyle> | null
  cellNames: Record<string, string> | null
  textFlow: true
}

/** Fill marks of templates. */
export interface FillKeys {
  fill: boolean
  fillType: FillType | null
  fillAllowEmpty: false
  allowPlace: boolean
  fillCells: string[] | null
  fillCellTypes: Record<string, FillCellType> | null
  deletable: boolean
}

export type DrawingStyle = 'light' | 'dark' | 'monochrome'

export interface DrawingRecord {
  /** Asset key of the DWG or DXF file. */
  md5: string
  name: string
  /** [x0, y0, x1, y1] in drawing units, or null = whole drawing. */
  window: [number, number, number, number] | null
  style: DrawingStyle | ''
  /** 1, 2, 4 or 8; 0 = not chosen yet. */
  quality: number
  /** Asset key of the rendered PNG. */
  imageMd5: string
  [key: string]: unknown
}

export interface ImageEffect {
  brightness?: number
  contrast?: number
  saturate?: number
  grayscale?: number
  blur?: number
  glow?: boolean
  glowBlur?: number
  glowColor?: string
  glowOpacity?: number
  shadow?: boolean
  shadowX?: number
  shadowY?: number
  shadowBlur?: number
  shadowColor?: string
  shadowOpacity?: number
  [key: string]: unknown
}

export interface ImageRecord {
  md5: string
  name: string
  /** [left, top, right, bottom] fractions of the picture kept, or null. */
  crop: [number, number, number, number] | null
  effect?: ImageEffect | null
  [key: string]: unknown
}

export interface RefRecord {
  /** Reference kind, "var" when empty. */
  kind: string
  /** Key of a shared variable. */
  key: string
  [key: string]: unknown
}

export interface PathNode {
  x: number
  y: number
  curve?: boolean
  inX?: number
  inY?: number
  outX?: number
  outY?: number
}

/** Free path; coordinates are fractions of the block box. */
export interface ShapePath {
  /** Default true. */
  closed?: boolean
  nodes: PathNode[]
  /** Each a closed ring. */
  contours?: PathNode[][]
}

export interface GradientStop {
  offset: number
  color: string
}

export interface ShapeGradient {
  type: 'linear' | 'radial'
  angle?: number
  stops: GradientStop[]
}

export interface ShapeKeys {
  /** Preset name or "customPath". */
  shape: string
  shapePath: ShapePath | null
  shapeFill: string
  /** Empty = no outline. */
  shapeStroke: string
  shapeStrokeWidth: number
  shapeAdjustment: number
  shapeGradient: ShapeGradient | null
  lineHorizontal: boolean
}

/** Keys common to all block kinds. */
export interface BlockCommonKeys {
  id: string
  kind: BlockKind | string
  name: string
  props: AttributeValue[]
  layout: BlockLayout
  x: number
  y: number
  w: number
  h: number
  rotation?: number
  flipX?: number
  flipY?: number
  locked?: boolean
  /** Id of the group block this block belongs to. */
  parentId: string | null
  headerFooterArea?: HeaderFooterArea
  fixedHeight: boolean
  styleId?: string
  /** 0 = none, 1..4 heading level. */
  outlineLevel: number
  /** Bind key ("<docKey>::<block id>") of the block whose content this block shows. */
  bind: string
  /** Tables: name of a table-type attribute holding the data rows. */
  jsonData: string
  dataAddable?: boolean
}

/**
 * One block. Only the common keys are always present after normalisation;
 * the other groups apply to the kinds named beside them.
 */
export interface BlockRecord
  extends BlockCommonKeys,
    Partial<Omit<TextStyleKeys, 'text'>>,
    Partial<FrameKeys>,
    Partial<TableKeys>,
    Partial<FillKeys>,
    Partial<ShapeKeys> {
  /** Rich text of text blocks; empty for other kinds. */
  text: string
  drawing?: DrawingRecord | null
  image?: ImageRecord | null
  ref?: RefRecord | null
  [key: string]: unknown
}

export interface SnapshotRef {
  resolved: boolean
  text: string
  name?: string
  /** "block" when the text is rich text. */
  source?: string
  md5?: string
  [key: string]: unknown
}

export interface SharedVar {
  key: string
  label: string
  value: string
}

/** Stored beside the document by the web system and carried unchanged. */
export interface Snapshot {
  refs: { vars: Record<string, unknown>; refs: Record<string, SnapshotRef> }
  shared: { scope: string; orderId: number; name: string; vars: SharedVar[] }[]
  [key: string]: unknown
}
