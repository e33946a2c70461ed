// The fixed value sets of block keys.

import type { BlockKind, FillType, TextAlign, VerticalAlign } from './types'

export const BLOCK_KINDS: readonly BlockKind[] = ['text', 'table', 'drawing', 'image', 'ref', 'shape', 'group']
export const TEXT_ALIGNS: readonly TextAlign[] = ['left', 'center', 'right']
export const VERTICAL_ALIGNS: readonly VerticalAlign[] = ['top', 'middle', 'bottom']
export const FILL_TYPES: readonly FillType[] = ['rich', 'text', 'number', 'date', 'form']
