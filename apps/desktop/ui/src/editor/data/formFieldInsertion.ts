// Inserting an inline form field: at the caret when its host holds none yet,
// the fill mark following; else as a new text block of its own.
import { computed, type ComputedRef } from 'vue'
import type { FormField } from '../../fields/formField'
import { formFieldHtml } from '../../fields/formFieldOps'
import { FORM_FIELD_CLASS } from '../../fields/formFieldMarkup'
import { createBlock } from '../../model/createBlock'
import type { BlockRecord } from '../../model/types'
import { clamp } from '../../model/coerce'
import { findBlock } from '../blocks/blockTree'
import { areaY, effectiveSize, nextFreeY, round1, sectionFrame } from '../blocks/sectionGeometry'
import { change, type EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import type { TextEditingPort } from '../textStyles/textTargets'
import type { PlacePoint } from './placePoints'

export interface FormFieldInsertionMembers {
  insertFormField(field: FormField): void
  readonly canInsertFormField: ComputedRef<boolean>
}

export type { PlacePoint }

export function createFormFieldInsertion(
  core: EditorCore,
  deps: { editingPort(): TextEditingPort | null; placePoint(): PlacePoint | null; clearPlacePoint(): void },
): FormFieldInsertionMembers {
  const primary = () => findBlock(core.doc.value, core.primary.value?.id ?? '')

  const atCaret = (html: string): boolean => {
    const port = deps.editingPort()
    const found = primary()
    if (!port?.insertHtml || !found) return false
    const block = found.block
    const range = port.cellRange?.() ?? null
    const hostHtml = block.kind === 'table' && range ? block.rows?.[range.r1]?.[range.c1] : block.text
    if (typeof hostHtml === 'string' && hostHtml.includes(FORM_FIELD_CLASS)) return false
    if (!port.insertHtml(html)) return false
    if (block.fill !== true) {
      change(core, () => {
        if (block.kind === 'table' && range) {
          const key = `${range.r1}:${range.c1}`
          const cells = new Set(block.fillCells ?? [])
          cells.add(key)
          block.fillCells = [...cells]
          block.fillCellTypes = { ...(block.fillCellTypes ?? {}), [key]: { ...(block.fillCellTypes?.[key] ?? {}), type: 'form' } }
          block.fill = false
        } else {
          block.fill = true
          block.fillType = 'form'
        }
      })
    }
    core.dirty.value = true
    return true
  }

  const asBlock = (html: string) => {
    const doc = core.doc.value
    if (!doc) return
    const point = deps.placePoint()
    const area = core.areaEditing.value?.area ?? null
    const sectionIndex = point?.section ?? core.activeSection.value
    const section = doc.pages[sectionIndex]
    if (!section) return
    const frame = sectionFrame(doc, section)
    const found = primary()
    let x = frame.margins.left
    let y = nextFreeY(doc, section)
    if (area) {
      x = 0
      y = areaY(area, frame.margins, 8)
    } else if (found && found.section === sectionIndex && sectionIndex === core.activeSection.value) {
      x = found.block.x
      y = found.block.y + effectiveSize(found.block).h + 3
    } else if (point) {
      x = clamp(point.x, 0, frame.paperW - 12)
      y = point.y
    }
    const block: BlockRecord = createBlock('text', {
      x: round1(x), y: round1(y), w: 0, h: 8, text: html, fontSize: 10.5, align: 'left', valign: 'top', layout: 'float',
      locked: false, fill: true, fillType: 'form', ...(area ? { headerFooterArea: area } : {}),
    })
    change(core, () => section.blocks.push(block))
    selectBlocks(core, { section: sectionIndex, id: block.id }, [])
    deps.clearPlacePoint()
  }

  return {
    insertFormField(field) {
      const html = formFieldHtml(field)
      if (!atCaret(html)) asBlock(html)
    },
    canInsertFormField: computed(() => deps.editingPort() !== null || core.primary.value !== null || deps.placePoint() !== null),
  }
}
