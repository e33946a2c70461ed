// The document canvas's inputs and the events it raises; its modules share these.
import type { PageRecord } from '../../layout/pagination/pageRecord'
import type { BlockRecord, DocumentRecord, HeaderFooterArea } from '../../model/types'
import type { DrawnShape } from '../../editor/blocks/creationGestures'
import type { PageView } from '../pageArrangement'
import type { PrintProvider } from '../printProvider'
import type { MarginSide } from '../rulerTicks'

export interface RefEntry {
  resolved?: boolean
  text?: string
  name?: string
  md5?: string
  source?: string
}

export interface DocCanvasProps {
  doc: DocumentRecord | null
  pages: PageRecord[]
  paintTick?: number
  scale: number
  showRuler?: boolean
  pageView?: PageView
  isTemplate?: boolean
  dataFields?: unknown
  selectedId?: string | null
  selectedIds?: string[]
  refs?: { refs?: Record<string, RefEntry> } | null
  zOrder?: Record<string, number> | null
  headerFooterEditing?: HeaderFooterArea | null
  headerFooterSection?: number | null
  activeGroupPath?: string[]
  readonly?: boolean
  placePoint?: { section: number; x: number; y: number } | null
  croppingId?: string | null
  pendingShape?: string | null
  printSvg?: PrintProvider
}

type Pick = { section: number; block: string }

export type DocCanvasEvents = {
  'update:scale': [value: number]
  'active-change': [pageNo: number, section: number]
  margin: [value: number, section: number, side: MarginSide]
  select: [section: number, block: BlockRecord]
  'toggle-select': [section: number, block: BlockRecord]
  'select-many': [list: Pick[]]
  'move-many': [moves: { section: number; block: string; x: number; y: number }[]]
  'move-section': [from: number, block: string, to: number, x: number, y: number]
  patch: [section: number, block: string, patch: Partial<BlockRecord>]
  'enter-group': [group: string, section: number, block: string]
  'exit-group': []
  'hover-change': [id: string | null]
  'header-footer-edit': [section: number, field: HeaderFooterArea]
  'header-footer-blank': [section: number, field: HeaderFooterArea, x: number, y: number]
  'body-edit': []
  blank: [section: number, y: number, x: number]
  'add-fill-block': [section: number, y: number, x: number]
  'place-point': [section: number, y: number, x: number, clientX: number, clientY: number]
  'press-point': [section: number, x: number, y: number]
  'paragraph-enter': [section: number, block: string, html: string]
  'edit-end': [section: number, block: string]
  'editing-change': [id: string | null]
  'cell-selection': [value: null]
  menu: [value: { x: number; y: number; section: number; blockId: string | null; blank?: { x: number; y: number } }]
  'patch-many': [patches: { block: string; patch: Partial<BlockRecord> }[]]
  'rotate-start': []
  rotate: [angle: number]
  'rotate-end': []
  'flip-start': []
  flip: [axis: 'x' | 'y', value: number]
  'crop-end': []
  'crop-delete': []
  'insert-shape': [shape: DrawnShape]
  'cancel-shape': []
  'toggle-option': [ref: string, option: string]
}

export type DocCanvasEmit = <K extends keyof DocCanvasEvents>(event: K, ...args: DocCanvasEvents[K]) => void

/** The props as the canvas's modules read them (defaults applied). */
export type CanvasProps = Readonly<DocCanvasProps>
