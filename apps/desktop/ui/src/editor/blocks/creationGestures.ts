import { ref, type Ref } from 'vue'
import type { BlockRecord, HeaderFooterArea } from '../../model/types'
import { createBlock } from '../../model/createBlock'
import { richPlainText } from '../../richtext'
import { hasFormFields } from '../../layout/pagination/blockText'
import { DATA_CHIP_CLASS } from '../../fields/chips'
import { notify } from '../notify'
import { change, type EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { findBlock, removeEmptyGroupsFrom } from './blockTree'
import { isProtected } from './protection'
import { defaultFreePath } from '../../shapes/freePath'
import { effectiveSize, round1, sectionFrame } from './sectionGeometry'
import { acceptsPlacePoint } from '../data/placeAreas'

/** The box the user drew for a new shape, as the canvas reports it. */
export interface DrawnShape {
  section: number
  x: number
  y: number
  w: number
  h: number
  rotation?: number
  lineHorizontal?: boolean
  flipX?: number
  flipY?: number
  headerFooterArea?: HeaderFooterArea
}

export interface ShapeMembers {
  insertShape(preset: string): void
}

/** Gestures that create or end blocks on the canvas. */
export interface CreationGestures {
  /** The preset the next drawn rectangle becomes, or null. */
  readonly armedShape: Ref<string | null>
  /**
   * A double-click on empty page space (or on a cell that allows placing): a text block at the
   * click, or nothing where the section's fill marks allow no new content.
   */
  blank(section: number, y: number, x: number): BlockRecord | null
  /** The same in a header or footer. */
  headerFooterBlank(section: number, area: HeaderFooterArea, x: number, y: number): BlockRecord | null
  insertShapeAt(drawn: DrawnShape): void
  cancelShape(): void
  /** A text or table block ends editing: it locks itself, and an empty text block goes. */
  editEnd(section: number, id: string): void
  /**
   * Enter at the start of a paragraph: the block is emptied and a copy below it takes `text`.
   * Returns the id of the block to go on typing in, or null when nothing changed.
   */
  paragraphEnter(section: number, id: string, text: string): string | null
}

export const SHAPE_HINT = '在画布上按住拖动绘制形状，按 Esc 取消。'

const hasVisibleContent = (html: string): boolean =>
  richPlainText(html).trim() !== '' || html.includes(DATA_CHIP_CLASS) || hasFormFields(html)

export function createCreation(core: EditorCore): { members: ShapeMembers; gestures: CreationGestures } {
  const armedShape = ref<string | null>(null)

  const place = (sectionIndex: number, fields: Partial<BlockRecord>): BlockRecord | null => {
    const doc = core.doc.value
    const section = doc?.pages[sectionIndex]
    if (!doc || !section) return null
    const block = createBlock((fields.kind as 'text') ?? 'text', fields)
    change(core, () => section.blocks.push(block))
    core.activeSection.value = sectionIndex
    selectBlocks(core, { section: sectionIndex, id: block.id }, [])
    return block
  }

  const clickText = (sectionIndex: number, x: number, y: number, area?: HeaderFooterArea) => {
    const doc = core.doc.value
    const section = doc?.pages[sectionIndex]
    if (!doc || !section) return null
    const frame = sectionFrame(doc, section)
    const at = Number.isFinite(x) && x ? x : frame.margins.left
    return place(sectionIndex, {
      kind: 'text',
      fontSize: 10.5,
      align: 'left',
      valign: 'top',
      layout: 'float',
      locked: false,
      text: '',
      x: round1(Math.min(frame.paperW - 12, Math.max(0, at))),
      y: round1(Number.isFinite(y) ? y : 0),
      w: 0,
      h: 8,
      ...(area ? { headerFooterArea: area } : {}),
    })
  }

  return {
    members: {
      insertShape(preset) {
        if (typeof preset !== 'string' || !preset) return
        armedShape.value = preset
        notify('info', SHAPE_HINT)
      },
    },
    gestures: {
      armedShape,
      // A filled document takes new text only where new content may be placed at all.
      blank: (section, y, x) =>
        acceptsPlacePoint(
          { doc: core.doc.value, pages: core.pages.value, isTemplate: core.isTemplate, areaEditing: core.areaEditing.value !== null },
          { section, x, y },
        )
          ? clickText(section, x, y)
          : null,
      headerFooterBlank: (section, area, x, y) => clickText(section, x, y, area),
      insertShapeAt(drawn) {
        const preset = armedShape.value
        if (!preset || !drawn) return
        armedShape.value = null
        place(drawn.section, {
          kind: 'shape',
          shape: preset,
          shapeFill: '#e8f0ff',
          shapeStroke: '#3370ff',
          shapeStrokeWidth: 0.35,
          layout: 'float',
          x: round1(drawn.x),
          y: round1(drawn.y),
          w: Math.max(0.4, round1(drawn.w)),
          h: Math.max(0.4, round1(drawn.h)),
          ...(drawn.rotation ? { rotation: drawn.rotation } : {}),
          ...(drawn.lineHorizontal !== undefined ? { lineHorizontal: drawn.lineHorizontal } : {}),
          ...(drawn.flipX ? { flipX: drawn.flipX } : {}),
          ...(drawn.flipY ? { flipY: drawn.flipY } : {}),
          ...(drawn.headerFooterArea ? { headerFooterArea: drawn.headerFooterArea } : {}),
          ...(preset === 'customPath' ? { shapePath: defaultFreePath() } : {}),
        })
      },
      cancelShape() {
        armedShape.value = null
      },
      paragraphEnter(section, id, text) {
        const doc = core.doc.value
        const found = findBlock(doc, id)
        if (!doc || !found || (found.block.kind || 'text') !== 'text') return null
        const original = found.block
        const html = typeof text === 'string' ? text : ''
        const { id: _own, ...fields } = JSON.parse(JSON.stringify(original)) as BlockRecord
        void _own
        const copy = createBlock('text', {
          ...fields,
          locked: false,
          text: html,
          h: 8,
          y: round1(original.y + effectiveSize(original).h + 3),
        })
        change(core, () => {
          original.text = ''
          doc.pages[found.section].blocks.push(copy)
        })
        const typed = hasVisibleContent(html)
        if (typed) copy.locked = true
        const next = typed ? original : copy
        core.activeSection.value = found.section
        selectBlocks(core, { section: found.section, id: next.id }, [])
        return next.id
      },
      editEnd(section, id) {
        const doc = core.doc.value
        const found = findBlock(doc, id)
        if (!doc || !found) return
        const block = found.block
        const kind = block.kind || 'text'
        if (kind === 'text' && !hasVisibleContent(block.text ?? '') && !isProtected(core.isTemplate, doc, block)) {
          // An empty text block left behind is no edit of its own: no undo step.
          doc.pages[found.section].blocks.splice(found.index, 1)
          removeEmptyGroupsFrom(doc, block.parentId)
          core.dirty.value = true
          if (core.primary.value?.id === id) selectBlocks(core, null, [])
          else core.additional.value = core.additional.value.filter((a) => a !== id)
          return
        }
        if (kind !== 'text' && kind !== 'table') return
        block.locked = true
        if (core.primary.value?.id === id) selectBlocks(core, null, [])
      },
    },
  }
}
