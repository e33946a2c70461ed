// What pagination reads of rich text, data fields and bindings, gathered in one
// place so that the measuring code names its inputs once.
export { decodeEntities, isRichText, parseRichRuns, richAverageFontSize, richPlainText } from '../../richtext'
export type { TextRun } from '../../richtext'
export { currentFieldIndex, renderDataChips, renderFormFields, resolveField, SELF_PREFIX } from '../../fields'
export type { DataField } from '../../fields'
export { resolveBound } from '../../binding'
