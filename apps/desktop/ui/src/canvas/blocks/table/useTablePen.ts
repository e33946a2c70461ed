// The table pen over the open table: armed from the Table tab, a stroke draws or erases a line (see
// the pen stroke gesture) and Escape puts the pen away.
import { computed, onBeforeUnmount, onMounted, ref, watch } from 'vue'
import { penBar, penPatch, penStroke, type PenLine } from '../../gestures/penStroke'
import type { TableCommands } from './useTableCommands'
import type { TableViewModel } from './tableViewModel'

export function useTablePen(model: TableViewModel, commands: TableCommands) {
  const { props, hook, k } = model
  const pen = computed(() => (hook && props.selected && !model.locked.value && !model.fillMode.value ? hook.pen() : 'none'))
  const penLine = ref<PenLine | null>(null)
  const penPreview = computed(() => (penLine.value ? penBar(penLine.value) : null))
  // A stroke whose pen is put away or changed mid-way leaves no line.
  watch(pen, () => model.gestures.cancel('pen'))

  function onPenPress(event: PointerEvent) {
    const mode = pen.value
    if (event.button !== 0 || mode === 'none') return
    event.preventDefault()
    event.stopPropagation()
    const layer = event.currentTarget as HTMLElement
    layer.setPointerCapture?.(event.pointerId)
    const box = layer.getBoundingClientRect()
    const grid = () => ({ colX: model.layout.value.colX, rowY: model.layout.value.rowY, pxPerMm: k.value })
    model.gestures.start('pen', penStroke(box, event.clientX - box.left, event.clientY - box.top, mode, grid, {
      line: (line) => (penLine.value = line),
      stroke: (stroke) => commands.applyPatch(stroke ? penPatch(props.block, mode, stroke, commands.currentSizes) : null),
    }), event)
  }

  function onPenEscape(event: KeyboardEvent) {
    if (event.key !== 'Escape' || pen.value === 'none') return
    event.stopImmediatePropagation()
    event.preventDefault()
    hook?.setPen('none')
  }
  onMounted(() => window.addEventListener('keydown', onPenEscape, true))
  onBeforeUnmount(() => window.removeEventListener('keydown', onPenEscape, true))

  return { pen, penPreview, onPenPress }
}
