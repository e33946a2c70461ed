import { computed, ref, type ComputedRef } from 'vue'
import type { BlockRecord, DocumentRecord } from '../../model/types'
import { createBlock } from '../../model/createBlock'
import { clamp, roundTo } from '../../model/coerce'
import { cleanPastedHtml, richPlainText } from '../../richtext'
import { CELLS_CLIPBOARD_TYPE, copiedCells, hasCopiedCells, keepCells } from '../../table/cellClipboard'
import { deepCopy } from '../deepCopy'
import { notify } from '../notify'
import { change, selectedIdsOf, type EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { findBlock, isGroup, withMembers } from '../blocks/blockTree'
import { isProtected } from '../blocks/protection'
import { areaY, nextFreeY, round1, sectionFrame } from '../blocks/sectionGeometry'
import { paintFormat, takeFormat, type PainterRecord } from './formatPainter'
import { parsePastedBlocks, placePastedBlocks, readPastedBlocks } from './pastedBlocks'
import { parsePastedCells } from './pastedCells'
import { BLOCKS_TYPE, ClipboardRefusal, systemClipboard, type ClipItem } from './systemClipboard'

export const NO_IMAGE_PASTE = '图片粘贴失败'
export const NO_PASTE_TEXT = '剪贴板里没有可粘贴的文字。'

export interface ClipboardMembers {
  copyBlock(): Promise<void>
  cutBlock(): Promise<void>
  pasteBlock(): Promise<void>
  /** Takes the primary block's format; `sticky` keeps it armed after applying, until Esc. */
  copyFormat(options?: { sticky?: boolean }): void
  applyFormat(): void
  readonly hasFormatPainter: ComputedRef<boolean>
}

/** What the canvas context menu copies and pastes without going through the system clipboard. */
export interface ClipboardGestures {
  copyOne(section: number, id: string): void
  cutOne(section: number, id: string): void
  /** Disarms the painter (Esc, or the painter button pressed again). */
  cancelFormat(): void
  /** A new table made from the copied cells at a point of a section (the menu's "粘贴为新表格"). */
  pasteCellsAsTable(section: number, x: number, y: number): void
  readonly hasCopiedBlocks: ComputedRef<boolean>
  /** The canvas's picture of blocks (a PNG data URL), offered to other programs with a copy; null removes it. */
  setBlockPicture(render: ((ids: string[]) => Promise<string | null> | string | null) | null): void
}

/** The bytes of a PNG data URL, or null. */
function pngBytesOf(url: string | null): Uint8Array | null {
  const match = url ? /^data:image\/png;base64,(.+)$/.exec(url) : null
  if (!match) return null
  const binary = atob(match[1])
  const bytes = new Uint8Array(binary.length)
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i)
  return bytes.length > 0 ? bytes : null
}

function textOf(item: ClipItem, type: string): string {
  const value = item[type]
  return typeof value === 'string' ? value : ''
}

export function createClipboard(
  core: EditorCore,
  hooks: {
    removeSelected(): void
    removeBlockAt(section: number, id: string): void
    pasteImage?(blob: Blob): Promise<void>
    /** Where the last accepted press on the paper was, if anywhere (section strip coordinates). */
    placePoint?(): { section: number; x: number; y: number } | null
    clearPlacePoint?(): void
    /** Whether the primary block's table grid is being edited with a cell range. */
    cellRangeEditing?(): boolean
    /** Pastes the kept cells into that grid (the table action "paste"). */
    pasteCellsInGrid?(): void
  },
): { members: ClipboardMembers; gestures: ClipboardGestures } {
  let blockPicture: ((ids: string[]) => Promise<string | null> | string | null) | null = null
  /** The copied blocks as a PNG, or null when no picture can be made (a failure leaves it out). */
  const pictureOf = async (blocks: BlockRecord[]): Promise<Uint8Array | null> => {
    try {
      return pngBytesOf((await blockPicture?.(blocks.map((b) => b.id))) ?? null)
    } catch {
      return null
    }
  }
  /** The internal block clipboard: this editor's own copies, the fallback when the system clipboard cannot be read. */
  const internal = ref<BlockRecord[] | null>(null)
  const painter = ref<PainterRecord | null>(null)
  const sticky = ref(false)

  /** Copies of the blocks in the set, in document order. */
  function collect(doc: DocumentRecord, ids: Set<string>): BlockRecord[] {
    const out: BlockRecord[] = []
    for (const section of doc.pages) for (const b of section.blocks) if (ids.has(b.id)) out.push(deepCopy(b))
    return out
  }

  function keep(blocks: BlockRecord[]): void {
    internal.value = deepCopy(blocks)
  }

  /** Offers the copy to the system clipboard, with its picture for other programs. */
  async function publish(blocks: BlockRecord[]): Promise<void> {
    const clipboard = systemClipboard()
    if (!clipboard) return
    try {
      const item: ClipItem = { [BLOCKS_TYPE]: JSON.stringify(blocks) }
      const png = await pictureOf(blocks)
      if (png) item['image/png'] = png
      await clipboard.write(item)
    } catch {
      // Refused: the internal clipboard still holds the copy.
    }
  }

  async function copySelection(): Promise<number> {
    const doc = core.doc.value
    if (!doc) return 0
    const ids = new Set<string>()
    for (const id of selectedIdsOf(core)) if (findBlock(doc, id)) for (const m of withMembers(doc, id)) ids.add(m)
    if (ids.size === 0) return 0
    const blocks = collect(doc, ids)
    keep(blocks)
    await publish(blocks)
    return blocks.length
  }

  function targetSection(doc: DocumentRecord): { section: number; page: { seq: number; h: number } | null } {
    const editing = core.areaEditing.value
    const last = doc.pages.length - 1
    if (editing) return { section: clamp(editing.section ?? core.activeSection.value, 0, last), page: null }
    const pages = core.pages.value
    const cur = core.currentPage.value
    const page = (cur && pages.find((p) => p.section === cur.section && p.seq === cur.seq)) || pages[0] || null
    const section = page ? page.section : core.activeSection.value
    return { section: clamp(section, 0, last), page: page ? { seq: page.seq, h: page.h } : null }
  }

  function insertBlocks(list: BlockRecord[]): void {
    const doc = core.doc.value
    if (!doc || list.length === 0) return
    const editing = core.areaEditing.value
    // The place point counts only outside header and footer editing.
    const place = editing ? null : hooks.placePoint?.() ?? null
    const target = targetSection(doc)
    const index = place && doc.pages[place.section] ? place.section : target.section
    const page = target.page
    const section = doc.pages[index]
    const frame = sectionFrame(doc, section)
    const selected = selectedIdsOf(core)
      .map((id) => findBlock(doc, id))
      .filter((f) => f !== null && f.section === index && !isGroup(f.block))
      .map((f) => f!.block)
    const pageH = page?.h || frame.paperH || 297
    const origin = place
      ? { x: place.x, y: place.y }
      : selected.length
      ? { x: Math.min(...selected.map((b) => b.x)) + 5, y: Math.min(...selected.map((b) => b.y)) + 5 }
      : { x: frame.margins.left + 5, y: (page?.seq ?? 0) * pageH + frame.margins.top + 5 }
    const placed = placePastedBlocks(list, {
      origin,
      area: editing ? { kind: editing.area, top: frame.margins.top, bottom: frame.margins.bottom } : null,
      documentMode: !core.isTemplate,
    })
    change(core, () => section.blocks.push(...placed))
    const roots = placed.filter((b) => !b.parentId)
    selectBlocks(core, roots[0] ? { section: index, id: roots[0].id } : null, roots.slice(1).map((b) => b.id))
    core.activeSection.value = index
    hooks.clearPlacePoint?.()
  }

  function pasteText(html: string, plain: string): void {
    const doc = core.doc.value
    if (!doc) return
    const text = cleanPastedHtml(html.trim() !== '' ? html : plain)
    if (richPlainText(text).trim() === '') {
      notify('warning', NO_PASTE_TEXT)
      return
    }
    const editing = core.areaEditing.value
    // The place point counts only outside header and footer editing.
    const place = editing ? null : hooks.placePoint?.() ?? null
    const index = clamp(editing?.section ?? place?.section ?? core.activeSection.value, 0, doc.pages.length - 1)
    const section = doc.pages[index]
    const frame = sectionFrame(doc, section)
    const block = createBlock('text', {
      text,
      x: editing ? 0 : place ? round1(clamp(place.x, 0, frame.paperW - 12)) : frame.margins.left,
      y: round1(editing ? areaY(editing.area, frame.margins, 8) : place ? place.y : nextFreeY(doc, section)),
      w: 0,
      h: 8,
      fontSize: 10.5,
      align: 'left',
      valign: 'top',
      layout: 'float',
      ...(editing ? { headerFooterArea: editing.area } : {}),
    })
    change(core, () => section.blocks.push(block))
    selectBlocks(core, { section: index, id: block.id }, [])
    hooks.clearPlacePoint?.()
  }

  function tableFromCells(cells: string[][], at?: { section: number; x: number; y: number }): void {
    const doc = core.doc.value
    if (!doc || cells.length === 0) return
    const index = clamp(at?.section ?? core.activeSection.value, 0, doc.pages.length - 1)
    const section = doc.pages[index]
    const frame = sectionFrame(doc, section)
    const cols = Math.max(1, ...cells.map((r) => r.length))
    const cw = frame.contentW
    const block = createBlock('table', {
      x: clamp(at?.x ?? frame.margins.left, 0, Math.max(0, frame.paperW - cw)),
      y: at ? round1(at.y) : nextFreeY(doc, section),
      w: cw,
      h: Math.max(10, cells.length * 10),
      borderWidth: 0.26,
      text: '',
      fontSize: 10.5,
      align: 'left',
      valign: 'top',
      layout: 'float',
      locked: false,
      rows: cells.map((r) => [...r, ...Array.from({ length: cols - r.length }, () => '')]),
      colWidths: Array.from({ length: cols }, () => roundTo(cw / cols, 2)),
    })
    change(core, () => section.blocks.push(block))
    selectBlocks(core, { section: index, id: block.id }, [])
  }

  /** The clipboard's items; null when it cannot be read, 'refused' when what it held was too large (said). */
  async function readSystem(): Promise<ClipItem[] | null | 'refused'> {
    const clipboard = systemClipboard()
    if (!clipboard) return null
    try {
      return await clipboard.read()
    } catch (error) {
      if (!(error instanceof ClipboardRefusal)) return null
      notify('warning', error.message)
      return 'refused'
    }
  }

  const members: ClipboardMembers = {
    async copyBlock() {
      const n = await copySelection()
      if (n > 0) notify('success', n > 1 ? `已复制 ${n} 个块` : '已复制块')
    },
    async cutBlock() {
      const n = await copySelection()
      if (n === 0) return
      hooks.removeSelected()
      notify('success', n > 1 ? `已剪切 ${n} 个块` : '已剪切块')
    },
    async pasteBlock() {
      const items = await readSystem()
      if (items === 'refused') return
      let list: BlockRecord[] | null = null
      if (items) {
        for (const item of items) {
          const cells = CELLS_CLIPBOARD_TYPE in item ? parsePastedCells(item[CELLS_CLIPBOARD_TYPE]) : null
          if (!cells) continue // a cell item that fails to parse is skipped
          if (hooks.cellRangeEditing?.() && hooks.pasteCellsInGrid) {
            keepCells(cells)
            hooks.pasteCellsInGrid()
          } else tableFromCells(cells)
          hooks.clearPlacePoint?.()
          return
        }
        const blocksItem = items.find((item) => BLOCKS_TYPE in item)
        // A malformed blocks item counts as absent.
        if (blocksItem) list = parsePastedBlocks(textOf(blocksItem, BLOCKS_TYPE))
        if (!list) {
          const pictureItem = items.find((item) => 'image/png' in item)
          if (pictureItem) {
            const bytes = pictureItem['image/png']
            // Empty bytes: a picture the clipboard offered but could not hand over (too large).
            if (hooks.pasteImage && bytes instanceof Uint8Array && bytes.length > 0)
              await hooks.pasteImage(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: 'image/png' }))
            else notify('warning', NO_IMAGE_PASTE)
            return
          }
          const htmlItem = items.find((i) => 'text/html' in i)
          const plainItem = items.find((i) => 'text/plain' in i)
          const html = htmlItem ? textOf(htmlItem, 'text/html') : ''
          const plain = plainItem ? textOf(plainItem, 'text/plain') : ''
          // Text of blanks only is refused, unless copies of our own are there to paste instead.
          if (html !== '' || plain.trim() !== '' || ((htmlItem || plainItem) && !internal.value && !hasCopiedCells())) {
            pasteText(html, plain)
            return
          }
        }
      }
      if (!list) {
        const cells = copiedCells()
        if (!internal.value && cells && cells.some((r) => r.length > 0) && !hooks.cellRangeEditing?.()) {
          tableFromCells(cells, (core.areaEditing.value ? null : hooks.placePoint?.()) ?? undefined)
          hooks.clearPlacePoint?.()
          return
        }
        list = readPastedBlocks(internal.value)
      }
      if (list) insertBlocks(list)
    },
    copyFormat(options = {}) {
      const id = core.primary.value?.id
      const found = id ? findBlock(core.doc.value, id) : null
      if (!found) return
      painter.value = takeFormat(found.block)
      sticky.value = options.sticky === true
      notify('info', '已复制格式，选中目标块后再次点击格式刷应用')
    },
    applyFormat() {
      const id = core.primary.value?.id
      const found = id ? findBlock(core.doc.value, id) : null
      const record = painter.value
      if (!found || !record) return
      change(core, () => paintFormat(found.block, record))
      // One use disarms the painter, so that the next press takes a new format; a sticky painter stays.
      if (!sticky.value) painter.value = null
      notify('success', '已应用格式')
    },
    hasFormatPainter: computed(() => painter.value !== null),
  }

  const gestures: ClipboardGestures = {
    pasteCellsAsTable(section, x, y) {
      const cells = copiedCells()
      if (cells && cells.some((r) => r.length > 0)) tableFromCells(cells, { section, x, y })
    },
    cancelFormat() {
      painter.value = null
      sticky.value = false
    },
    copyOne(section, id) {
      const found = findBlock(core.doc.value, id)
      if (!found) return
      keep([deepCopy(found.block)])
      notify('success', '已复制块')
    },
    cutOne(section, id) {
      const doc = core.doc.value
      const found = findBlock(doc, id)
      if (!doc || !found) return
      keep([deepCopy(found.block)])
      if (!isProtected(core.isTemplate, doc, found.block)) hooks.removeBlockAt(section, id)
      notify('success', '已剪切块')
    },
    setBlockPicture(render) {
      blockPicture = render
    },
    hasCopiedBlocks: computed(() => Array.isArray(internal.value) && internal.value.length > 0),
  }
  return { members, gestures }
}
