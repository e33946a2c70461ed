// The place point: where the next new content goes after a press on the
// paper. In a filled document a section governed by fill marks takes it only
// inside its place areas. A click on empty paper also opens the
// click-to-type input there, whose first text becomes a new text block.
import { shallowRef, watch, type ShallowRef } from 'vue'
import { createBlock } from '../../model/createBlock'
import { round1, sectionFrame } from '../blocks/sectionGeometry'
import { change, type EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { acceptsPlacePoint, onUnlockedBlock } from './placeAreas'
import { startTypeHere, type TypeHere } from './typeHere'

export interface PlacePoint {
  section: number
  x: number
  y: number
}

export interface PlacePointGestures {
  /** A pointer press on a page body (section strip coordinates). */
  pressPoint(section: number, x: number, y: number): void
  /**
   * A click on empty paper: an accepted point becomes the place point and the
   * click-to-type input opens at the client position; `typed` is told the id
   * of the text block that typing there made.
   */
  placeAt(section: number, y: number, x: number, clientX: number, clientY: number, typed?: (id: string) => void): void
}

export interface PlacePointControl {
  readonly placePoint: Readonly<ShallowRef<PlacePoint | null>>
  readonly gestures: PlacePointGestures
  clear(): void
  /** Closes the click-to-type input (and so clears the place point). */
  closeTypeHere(): void
  dispose(): void
}

const escapeHtml = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')

/** The typed text as the rich text of a new block: one paragraph per line. */
export function typedHtml(text: string): string {
  return text
    .replace(/\r\n?/g, '\n')
    .split('\n')
    .map((line) => `<p>${escapeHtml(line) || '<br>'}</p>`)
    .join('')
}

export function createPlacePoints(core: EditorCore): PlacePointControl {
  const placePoint = shallowRef<PlacePoint | null>(null)
  let typing: TypeHere | null = null

  const accepts = (point: PlacePoint) =>
    acceptsPlacePoint({ doc: core.doc.value, pages: core.pages.value, isTemplate: core.isTemplate, areaEditing: core.areaEditing.value !== null }, point)

  const closeTypeHere = () => {
    const open = typing
    typing = null
    open?.close()
  }
  const clear = () => {
    closeTypeHere()
    placePoint.value = null
  }

  /** The typed text as a text block at the place point, selected. */
  const typedBlock = (point: PlacePoint, text: string): string | null => {
    const doc = core.doc.value
    const section = doc?.pages[point.section]
    if (!doc || !section || !text) return null
    const frame = sectionFrame(doc, section)
    const block = createBlock('text', {
      fontSize: 10.5, align: 'left', valign: 'top', layout: 'float', locked: false, text: typedHtml(text),
      x: round1(Math.min(frame.paperW - 12, Math.max(0, point.x))), y: round1(point.y), w: 0, h: 8,
    })
    change(core, () => section.blocks.push(block))
    core.activeSection.value = point.section
    selectBlocks(core, { section: point.section, id: block.id }, [])
    return block.id
  }

  // Selecting a block ends typing on the paper.
  const stopSelection = watch(
    () => core.primary.value,
    (primary) => {
      if (primary) clear()
    },
  )

  return {
    placePoint,
    clear,
    closeTypeHere,
    gestures: {
      pressPoint(section, x, y) {
        const point = { section, x, y }
        // Only a press on the paper (or on locked content, its background) places anything.
        if (accepts(point) && !onUnlockedBlock(core.pages.value, point)) {
          if (!typing) placePoint.value = point
        } else {
          clear()
        }
      },
      placeAt(section, y, x, clientX, clientY, typed) {
        const point = { section, x, y }
        closeTypeHere()
        if (!accepts(point)) {
          placePoint.value = null
          return
        }
        placePoint.value = point
        const session: TypeHere = startTypeHere(
          { x: clientX, y: clientY },
          (text) => {
            if (typing === session) typing = null
            placePoint.value = null
            const id = typedBlock(point, text)
            if (id) typed?.(id)
          },
          () => {
            if (typing === session) {
              typing = null
              placePoint.value = null
            }
          },
        )
        typing = session
      },
    },
    dispose() {
      stopSelection()
      clear()
    },
  }
}
