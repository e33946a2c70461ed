// The view of each panel the "属性" tab may show. A selection kind without a view of its own
// falls back to the panel of the block it belongs to, so the pane never goes blank.
import type { Component } from 'vue'
import type { BlockPanel, PanelChoice } from './panelChoice'
import TextProps from './TextProps.vue'
import DrawingProps from './DrawingProps.vue'
import ImageProps from './ImageProps.vue'
import FormFieldProps from './FormFieldProps.vue'
import TableProps from './TableProps.vue'
import CellProps from './CellProps.vue'
import DividerProps from './DividerProps.vue'
import DataPanel from '../dataeditors/DataPanel.vue'

/** Kind panels shown inside the common block frame; a kind without one shows the frame alone. */
export const BLOCK_KIND_VIEWS: Partial<Record<BlockPanel, Component>> = {
  text: TextProps,
  drawing: DrawingProps,
  image: ImageProps,
  table: TableProps,
}

/** Panels that replace the block frame for their selection kind. */
export const SELECTION_VIEWS: Partial<Record<'formField' | 'cells' | 'divider', Component>> = {
  formField: FormFieldProps,
  cells: CellProps,
  divider: DividerProps,
}

/** The view for a choice's own selection kind, or null when the block's panel stands in. */
export function selectionView(choice: PanelChoice): Component | null {
  if (choice.kind === 'formField' || choice.kind === 'cells' || choice.kind === 'divider') return SELECTION_VIEWS[choice.kind] ?? null
  return null
}

/** The data tab's view; the tab shows only while one is set. */
export const SHARED_DATA_VIEW: { view: Component | null } = { view: DataPanel }
