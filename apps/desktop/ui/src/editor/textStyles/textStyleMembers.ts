import { computed, ref, type ComputedRef } from 'vue'
import type { BlockRecord, CellTextStyle, StylePatch, StyleRecord } from '../../model/types'
import { builtInStyles, documentStyles, STYLE_KEYS, UNNAMED_STYLE } from '../../model/styles'
import { newUuid } from '../../model/ids'
import { clamp } from '../../model/coerce'
import { isRichText } from '../../richtext/entities'
import { deepCopy } from '../deepCopy'
import { notify } from '../notify'
import { change, selectedIdsOf, type EditorCore } from '../selection/editorCore'
import { findBlock } from '../blocks/blockTree'
import { applyBlockPatch } from '../blocks/blockPatch'
import { bulletLines, numberLines, plainLines, writeLines } from './lineMarks'
import { cellKeys, type CellRange, type TextEditingPort, type TextFormat, type ToggleKey } from './textTargets'


const CELL_KEYS = ['fontFamily', 'fontSize', 'bold', 'italic', 'underline', 'strikethrough', 'color', 'letterSpacing', 'lineHeight'] as const
const SWITCHES = new Set(['bold', 'italic', 'underline', 'strikethrough'])

export type TextStylePatch = Partial<BlockRecord> & { cellAlign?: string }

export interface TextStyleMembers {
  readonly styles: ComputedRef<StyleRecord[]>
  readonly currentStyleId: ComputedRef<string>
  applyStyle(id: string): void
  clearStyle(): void
  updateStyleFromSelection(id: string): void
  updateStyleDef(id: string, name: string, patch: StylePatch): void
  addStyle(name: string, patch: StylePatch): void
  deleteStyle(id: string): void
  readonly activeTextStyle: ComputedRef<TextFormat>
  patchTextStyle(patch: TextStylePatch): void
  toggleTextStyle(key: ToggleKey): void
  patchTextBackground(colour: string): void
  clearFormat(): void
  toggleBullet(): void
  toggleNumbering(): void
  bumpIndent(delta: number): void
  increaseFont(): void
  decreaseFont(): void
}

/** How the in-place editors reach the formatting commands (see `TextEditingPort`). */
export interface TextEditingRegistration {
  registerTextEditing(port: TextEditingPort | null): void
  /** The caret or text selection of the registered view moved: the shown format is read again. */
  textCaretMoved(): void
}

const scaleOf = (v: unknown) => (typeof v === 'number' && v > 0 ? v : 1)
const halfPoint = (v: number) => Math.round(v * 2) / 2

export function createTextStyles(
  core: EditorCore,
  hooks: { patchSelected(patch: Partial<BlockRecord>): void },
): { members: TextStyleMembers; registration: TextEditingRegistration; editingPort: () => TextEditingPort | null } {
  const port = ref<TextEditingPort | null>(null)
  // The caret lives in the web view, not in reactive state: each move bumps this so that the
  // format shown in the ribbon follows it.
  const caretMoves = ref(0)
  const primary = () => {
    const id = core.primary.value?.id
    return id ? findBlock(core.doc.value, id)?.block ?? null : null
  }
  /** The editing port of the primary block, when it has one. */
  const editing = () => {
    const p = port.value
    return p && p.blockId === core.primary.value?.id ? p : null
  }
  /** The port when a text selection exists: the command records its undo step, then lets the port format. */
  const onSelection = (run: (p: TextEditingPort) => boolean | undefined): boolean => {
    const p = editing()
    if (!p || p.hasSelection?.() !== true) return false
    // The port writes the formatted text back through the block's own patch, which would record a
    // second step of its own.
    core.history.step(() => run(p))
    core.dirty.value = true
    return true
  }
  const range = (): CellRange | null => {
    const b = primary()
    return b?.kind === 'table' ? editing()?.cellRange?.() ?? null : null
  }
  const docStyles = computed(() => (core.doc.value ? documentStyles(core.doc.value) : builtInStyles()))

  /** The document's own list, made from the built-in one the first time a style changes. */
  const ownStyles = (): StyleRecord[] | null => {
    const doc = core.doc.value
    if (!doc) return null
    if (!Array.isArray(doc.styles)) doc.styles = builtInStyles()
    return doc.styles
  }
  const usersOf = (id: string): BlockRecord[] => (core.doc.value?.pages ?? []).flatMap((s) => s.blocks.filter((b) => b.styleId === id))
  const styleValues = (b: BlockRecord): StylePatch => {
    const out: StylePatch = {}
    for (const key of STYLE_KEYS) if (key in b && b[key] !== undefined) out[key] = deepCopy(b[key]) as never
    return out
  }
  const mayStyle = (b: BlockRecord) => core.isTemplate || b.locked !== true

  function patchCells(block: BlockRecord, keys: string[], edit: (entry: Record<string, unknown>) => void): void {
    change(core, () => {
      const map: Record<string, CellTextStyle> = { ...(block.cellTextStyles ?? {}) }
      for (const key of keys) {
        const entry: Record<string, unknown> = { ...(map[key] ?? {}) }
        edit(entry)
        if (Object.keys(entry).length) map[key] = entry as CellTextStyle
        else delete map[key]
      }
      block.cellTextStyles = Object.keys(map).length ? map : null
    })
  }

  const activeTextStyle = computed<TextFormat>(() => {
    void caretMoves.value
    const b = primary()
    if (!b) return {}
    const atCaret = editing()?.formatAtCaret?.()
    if (atCaret) return atCaret
    const own: TextFormat = {}
    for (const key of [...STYLE_KEYS, 'bgColor'] as const) if (b[key] !== undefined) (own as Record<string, unknown>)[key] = b[key]
    own.cellAlign = (b.cellAlign as string) || undefined
    const cells = range()
    if (!cells) return own
    const first = `${Math.min(cells.r1, cells.r2)}:${Math.min(cells.c1, cells.c2)}`
    const entry = (b.cellTextStyles?.[first] ?? {}) as Record<string, unknown>
    const out: Record<string, unknown> = { ...own }
    for (const key of Object.keys(entry)) if (key !== 'align') out[key] = entry[key]
    out.bgColor = b.cellFills?.[first] ?? own.bgColor
    out.cellAlign = (entry.align as string) ?? own.cellAlign
    return out as TextFormat
  })

  function patchTextStyle(patch: TextStylePatch): void {
    const b = primary()
    if (!b || !patch || typeof patch !== 'object') return
    const cells = range()
    if ('cellAlign' in patch && b.kind === 'table' && cells) {
      const own = (b.cellAlign as string) || 'left'
      const value = patch.cellAlign || 'left'
      patchCells(b, cellKeys(cells), (e) => {
        if (value === own) delete e.align
        else e.align = value
      })
      return
    }
    if ('fontScaleX' in patch || 'fontScaleY' in patch) {
      if (b.kind === 'table' && cells) {
        patchCells(b, cellKeys(cells), (e) => {
          for (const key of ['fontScaleX', 'fontScaleY'] as const) {
            if (!(key in patch)) continue
            const v = Math.round(scaleOf(patch[key]) * 100) / 100
            if (Math.abs(v - scaleOf(b[key])) < 1e-6) delete e[key]
            else e[key] = v
          }
        })
        return
      }
      const doc = core.doc.value
      const ids = selectedIdsOf(core)
      if (doc && ids.length > 1) {
        const targets = ids.map((id) => findBlock(doc, id)?.block).filter((x): x is BlockRecord => !!x && (x.kind === 'text' || x.kind === 'table'))
        if (targets.length) change(core, () => targets.forEach((t) => applyBlockPatch(t, patch, { dropStyleOnStyleKeys: true })))
        return
      }
      hooks.patchSelected(patch)
      return
    }
    if (onSelection((p) => p.applyToSelection?.(patch))) return
    if (b.kind === 'table' && cells) {
      const given = CELL_KEYS.filter((k) => k in patch)
      if (given.length) {
        patchCells(b, cellKeys(cells), (e) => {
          for (const key of given) {
            const v = patch[key]
            if (SWITCHES.has(key)) e[key] = v === true
            else if (v === undefined || v === '' || v === 0) delete e[key]
            else e[key] = v
          }
        })
      }
      return
    }
    const { cellAlign: _ignored, ...blockPatch } = patch
    void _ignored
    hooks.patchSelected(blockPatch)
  }

  function blockSize(delta: number): void {
    const current = activeTextStyle.value.fontSize
    const base = typeof current === 'number' && current > 0 ? current : 10.5
    patchTextStyle({ fontSize: clamp(halfPoint(base + delta), 4, 96) })
  }

  function linesOp(op: (b: BlockRecord) => Partial<BlockRecord>): void {
    const b = primary()
    if (!b || b.kind !== 'text') return
    change(core, () => Object.assign(b, op(b)))
  }

  const members: TextStyleMembers = {
    styles: docStyles,
    currentStyleId: computed(() => (primary()?.styleId as string | undefined) ?? ''),
    applyStyle(id) {
      const b = primary()
      const style = docStyles.value.find((s) => s.id === id)
      if (!b || !style || !mayStyle(b)) return
      change(core, () => applyBlockPatch(b, { ...deepCopy(style.patch), styleId: style.id } as Partial<BlockRecord>))
    },
    clearStyle() {
      const b = primary()
      if (!b || !mayStyle(b)) return
      const style = docStyles.value.find((s) => s.id === 'body') ?? builtInStyles()[0]
      change(core, () => {
        for (const key of STYLE_KEYS) delete b[key]
        applyBlockPatch(b, { ...deepCopy(style.patch), styleId: style.id } as Partial<BlockRecord>)
      })
    },
    updateStyleFromSelection(id) {
      const b = primary()
      if (!b || !docStyles.value.some((s) => s.id === id)) return
      change(core, () => {
        const style = ownStyles()!.find((s) => s.id === id)!
        style.patch = styleValues(b)
        b.styleId = id
        for (const user of usersOf(id)) applyBlockPatch(user, deepCopy(style.patch) as Partial<BlockRecord>)
      })
      const style = docStyles.value.find((s) => s.id === id)!
      notify('success', `已修改样式「${style.name}」，${Math.max(1, usersOf(id).length)} 处引用一起更新`)
    },
    updateStyleDef(id, name, patch) {
      if (!docStyles.value.some((s) => s.id === id)) return
      change(core, () => {
        const style = ownStyles()!.find((s) => s.id === id)!
        const trimmed = typeof name === 'string' ? name.trim() : ''
        if (trimmed) style.name = trimmed
        style.patch = deepCopy(patch ?? {})
        for (const user of usersOf(id)) applyBlockPatch(user, deepCopy(style.patch) as Partial<BlockRecord>)
      })
      const style = docStyles.value.find((s) => s.id === id)!
      notify('success', `已修改样式「${style.name}」，${usersOf(id).length} 处引用一起更新`)
    },
    addStyle(name, patch) {
      if (!core.doc.value) return
      let added: StyleRecord | null = null
      change(core, () => {
        const list = ownStyles()!
        const trimmed = typeof name === 'string' ? name.trim() : ''
        added = { id: newUuid(), name: trimmed || `${UNNAMED_STYLE} ${list.length + 1}`, patch: deepCopy(patch ?? {}) }
        list.push(added)
        const b = primary()
        if (b) applyBlockPatch(b, { ...deepCopy(added.patch), styleId: added.id } as Partial<BlockRecord>)
      })
      if (added) notify('success', `已新建样式「${(added as StyleRecord).name}」`)
    },
    deleteStyle(id) {
      const style = docStyles.value.find((s) => s.id === id)
      if (!style) return
      change(core, () => {
        const list = ownStyles()!
        list.splice(list.findIndex((s) => s.id === id), 1)
        for (const user of usersOf(id)) delete user.styleId
      })
      notify('success', `已删除样式「${style.name}」`)
    },
    activeTextStyle,
    patchTextStyle,
    toggleTextStyle(key) {
      if (!SWITCHES.has(key)) return
      if (primary() && onSelection((p) => p.toggleOnSelection?.(key))) return
      patchTextStyle({ [key]: !activeTextStyle.value[key] })
    },
    patchTextBackground(colour) {
      const b = primary()
      if (!b) return
      const value = typeof colour === 'string' ? colour : ''
      if (onSelection((p) => p.backgroundOnSelection?.(value))) return
      const cells = range()
      if (b.kind === 'table' && cells) {
        change(core, () => {
          const fills = { ...(b.cellFills ?? {}) }
          for (const key of cellKeys(cells)) {
            if (value) fills[key] = value
            else delete fills[key]
          }
          b.cellFills = Object.keys(fills).length ? fills : null
        })
        return
      }
      hooks.patchSelected({ bgColor: value })
    },
    clearFormat() {
      const b = primary()
      if (!b) return
      if (onSelection((p) => p.clearSelection?.())) return
      const cells = range()
      if (b.kind === 'table' && cells) {
        const keys = cellKeys(cells)
        const rows = b.rows ?? []
        const touched = keys.filter((k) => {
          const [r, c] = k.split(':').map(Number)
          return b.cellTextStyles?.[k] !== undefined || isRichText(rows[r]?.[c] ?? '')
        })
        if (touched.length === 0) return
        change(core, () => {
          const map = { ...(b.cellTextStyles ?? {}) }
          for (const key of keys) {
            delete map[key]
            const [r, c] = key.split(':').map(Number)
            // Chips and form fields survive; only the markup around them goes.
            if (rows[r] && isRichText(rows[r][c] ?? '')) rows[r][c] = writeLines(plainLines(rows[r][c]))
          }
          b.cellTextStyles = Object.keys(map).length ? map : null
        })
        return
      }
      change(core, () => {
        Object.assign(b, {
          bold: false,
          italic: false,
          underline: false,
          strikethrough: false,
          color: '',
          bgColor: '',
          fontFamily: '',
          fontSize: 10.5,
          letterSpacing: 0,
          fontScaleX: 0,
          fontScaleY: 0,
          indent: 0,
          lineHeight: 0,
          spaceBefore: 0,
          spaceAfter: 0,
          outlineLevel: 0,
          align: 'left',
          valign: 'top',
        })
        if (b.kind === 'text' && isRichText(b.text)) b.text = writeLines(plainLines(b.text))
      })
    },
    toggleBullet() {
      linesOp((b) => {
        const on = b.bullet !== true
        return { text: writeLines(bulletLines(plainLines(b.text), on)), bullet: on }
      })
    },
    toggleNumbering() {
      linesOp((b) => ({ text: writeLines(numberLines(plainLines(b.text))) }))
    },
    bumpIndent(delta) {
      const b = primary()
      if (!b || !Number.isFinite(delta)) return
      change(core, () => {
        b.indent = clamp((Number(b.indent) || 0) + delta, 0, 50)
      })
    },
    increaseFont: () => blockSize(0.5),
    decreaseFont: () => blockSize(-0.5),
  }
  return {
    members,
    registration: {
      registerTextEditing(next) {
        port.value = next
        caretMoves.value++
      },
      textCaretMoved() {
        caretMoves.value++
      },
    },
    editingPort: editing,
  }
}
