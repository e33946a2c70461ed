// Which panel the "属性" tab shows for what the user works on. Each selection kind maps to one
// panel; inside a table a picked grid line comes before a cell selection, and both before the
// table's own panel.
import type { BlockRecord, DocumentRecord } from '../model/types'
import type { PropsTarget } from '../editor/selection/editorCore'

export type BlockPanel = 'text' | 'table' | 'drawing' | 'image' | 'shape' | 'group'

export type PanelChoice =
  | { kind: 'formField' }
  | { kind: 'divider' }
  | { kind: 'cells' }
  | { kind: 'block'; panel: BlockPanel }
  | { kind: 'section'; index: number }
  | { kind: 'page'; section: number; seq: number }
  | { kind: 'doc' }

const BLOCK_PANELS: Readonly<Record<string, BlockPanel>> = {
  text: 'text',
  table: 'table',
  drawing: 'drawing',
  image: 'image',
  shape: 'shape',
  group: 'group',
}

export interface PanelState {
  doc: DocumentRecord | null
  formFieldSelected: boolean
  block: BlockRecord | null
  cellSelected: boolean
  dividerSelected: boolean
  target: PropsTarget
}

export function panelChoice(state: PanelState): PanelChoice {
  if (state.formFieldSelected) return { kind: 'formField' }
  const block = state.block
  if (block) {
    if (block.kind === 'table' && state.dividerSelected) return { kind: 'divider' }
    if (block.kind === 'table' && state.cellSelected) return { kind: 'cells' }
    // Reference blocks and any kind without a panel of its own show the text panel.
    return { kind: 'block', panel: BLOCK_PANELS[block.kind] ?? 'text' }
  }
  const sections = state.doc?.pages ?? []
  const t = state.target
  if (t.type === 'section' && Number.isInteger(t.index) && t.index >= 0 && t.index < sections.length) return { kind: 'section', index: t.index }
  if (t.type === 'page' && Number.isInteger(t.section) && t.section >= 0 && t.section < sections.length) {
    return { kind: 'page', section: t.section, seq: t.seq }
  }
  return { kind: 'doc' }
}

/** Whether a change of selection or target sends the pane back to its "属性" tab. */
export const returnsToProps = (choice: PanelChoice): boolean => choice.kind !== 'doc'
