// The view of each panel the "属性" tab may show. A selection kind whose panel is not built
// yet (table, cell and divider panels) falls back to the panel of the
// block it belongs to, so the pane never goes blank.
import type { Component } from 'vue'
import type { BlockPanel, PanelChoice } from './panelChoice'
import TextProps from './TextProps.vue'
import DrawingProps from './DrawingProps.vue'
import ImageProps from './ImageProps.vue'
import FormFieldProps from './FormFieldProps.vue'
import DataPanel from '../dataeditors/DataPanel.vue'

/** Kind panels shown inside the common block frame; a kind without one shows the frame alone. */
export const BLOCK_KIND_VIEWS: Partial<Record<BlockPanel, Component>> = {
  text: TextProps,
  drawing: DrawingProps,
  image: ImageProps,
}

/** Panels that replace the block frame for their selection kind. */
export const SELECTION_VIEWS: Partial<Record<'formField' | 'cells' | 'divider', Component>> = {
  formField: FormFieldProps,
}

/** The view for a choice's own selection kind, or null when the block's panel stands in. */
export function selectionView(choice: PanelChoice): Component | null {
  if (choice.kind === 'formField' || choice.kind === 'cells' || choice.kind === 'divider') return SELECTION_VIEWS[choice.kind] ?? null
  return null
}

/** The data tab's view; the tab shows only while one is set. */
export const SHARED_DATA_VIEW: { view: Component | null } = { view: DataPanel }
