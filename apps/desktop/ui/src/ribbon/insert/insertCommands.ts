// What the Insert tab shows and says: which insertion menus the environment offers,
// the section group's controls, the table size picker's text and the form buttons.
import { FORM_FIELD_KINDS, type FormFieldKind } from '../../fields/formField'
import { isTypedTemplate } from '../../editor/editorMode'

export interface InsertEnvironment {
  /** The dialog registry holds a drawing picker (drawings from the order). */
  drawingPicker: boolean
  /** The dialog registry holds the range dialog. */
  rangeDialog: boolean
  /** The service adapter can upload assets. */
  upload: boolean
  /** The dialog registry holds an image picker. */
  imagePicker: boolean
}

export interface MenuItem {
  key: 'order' | 'local' | 'bound'
  text: string
}

const BOUND: MenuItem = { key: 'bound', text: '引用对象…' }

/** The drawing menu's items, or null when no drawing button is shown. */
export function drawingMenu(env: InsertEnvironment): MenuItem[] | null {
  const local = env.upload && env.rangeDialog
  if (!env.drawingPicker && !local) return null
  const items: MenuItem[] = []
  if (env.drawingPicker) items.push({ key: 'order', text: '从订单选择' })
  if (local) items.push({ key: 'local', text: '本地上传' })
  return [...items, BOUND]
}

/** The image menu's items, or null when no image button is shown. */
export function imageMenu(env: InsertEnvironment): MenuItem[] | null {
  if (!env.imagePicker) return null
  return [{ key: 'order', text: '从订单选择' }, { key: 'local', text: '本地上传' }, BOUND]
}

export interface SectionGroup {
  addSection: boolean
  blankPage: boolean
}

/** The "节 / 页" group's controls, or null while the group is not shown at all. */
export function sectionGroup(isTemplate: boolean, templateType: unknown, sectionAddable: unknown): SectionGroup | null {
  if (isTypedTemplate(isTemplate, templateType)) return null
  return { addSection: isTemplate || sectionAddable !== false, blankPage: true }
}

/** Table size picker: 8 rows by 10 columns. */
export const TABLE_PICKER_ROWS = 8
export const TABLE_PICKER_COLS = 10

export interface GridCell {
  r: number
  c: number
}

/** The text under the size grid for the hovered cell (1-based), or the prompt without one. */
export function tableSizeText(hover: GridCell | null): string {
  return hover ? `${hover.r} 行 × ${hover.c} 列` : '选择表格行列数'
}

/** A grid cell is highlighted when it lies within the hovered cell's rows and columns. */
export function highlighted(cell: GridCell, hover: GridCell | null): boolean {
  return hover !== null && cell.r <= hover.r && cell.c <= hover.c
}

export const FORM_DISABLED_TIP = '请先选中内容块，或把光标放进文字块 / 表格单元格'

export interface FormButton {
  kind: FormFieldKind
  label: string
  icon: string
  /** The text box spans both rows with a larger icon. */
  tall: boolean
}

const FORM_ICONS: Record<FormFieldKind, string> = {
  text: 'form-text',
  textarea: 'form-textarea',
  radio: 'circle-check',
  checkbox: 'form-checkbox',
  select: 'form-select',
  date: 'form-date',
  number: 'form-number',
}

/** One button per form field kind, in the kinds' order. */
export const FORM_BUTTONS: readonly FormButton[] = FORM_FIELD_KINDS.map((info) => ({
  kind: info.kind,
  label: info.label,
  icon: FORM_ICONS[info.kind],
  tall: info.kind === 'text',
}))

/** A form button's tooltip: the kind's hint while it can be used. */
export function formTip(kind: FormFieldKind, enabled: boolean): string {
  if (!enabled) return FORM_DISABLED_TIP
  return FORM_FIELD_KINDS.find((info) => info.kind === kind)?.hint ?? ''
}

export type BoundKind = 'table' | 'drawing' | 'image'
export const NO_BLOCK_PICKER = '当前环境不支持引用对象。'

/** Inserts a block bound to a picked source while the editor offers it; else says so and changes nothing. */
export function insertBound(editor: object, kind: BoundKind, notify: (text: string) => void): void {
  const fn = (editor as { insertBoundBlock?: (kind: BoundKind) => unknown }).insertBoundBlock
  if (typeof fn === 'function') void fn.call(editor, kind)
  else notify(NO_BLOCK_PICKER)
}
