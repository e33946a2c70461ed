// Inline style of form field elements, on screen (scale x zoom) and for painting (scale 1).

import { DEFAULT_PATTERN_COLOR, isDrawnPattern, patternBackground, patternStyleText } from './patterns'
import { isChoiceKind, minimumWidth, type FormField } from './formField'
import { FORM_FIELD_CLASS, readFormField } from './formFieldMarkup'
import { isCssColor } from '../richtext/cssColor'

export interface FormFieldStyleOptions {
  /** The field fills a whole table cell or block. */
  fillBox?: boolean
  /** Height of that box in pixels; without it the field takes 100 %. */
  boxHeight?: number
}

const FRAMED = new Set(['box', 'round', 'dashed', 'double'])

function px(n: number): string {
  return `${Math.round(n * 1000) / 1000}px`
}

const JUSTIFY: Record<FormField['align'], string> = { left: 'flex-start', center: 'center', right: 'flex-end' }

/** The style declarations of a field at scale s and zoom z. */
export function formFieldStyleText(field: FormField, scale: number, zoom: number, options: FormFieldStyleOptions = {}): string {
  const sz = (Number.isFinite(scale) ? scale : 1) * (Number.isFinite(zoom) ? zoom : 1)
  const mm = (96 / 25.4) * sz
  const line = Math.max(1, Math.round(sz))
  const textarea = field.kind === 'textarea'
  const choice = isChoiceKind(field.kind)
  const style = new Map<string, string>()

  style.set('box-sizing', 'border-box')
  style.set('display', field.layout === 'block' ? 'block' : 'inline-block')
  style.set('vertical-align', 'middle')
  style.set('text-align', field.align)
  style.set('white-space', textarea ? 'pre-wrap' : 'nowrap')
  style.set('overflow', 'hidden')
  style.set('max-width', '100%')
  style.set('padding', `${px(field.padY * mm)} ${px(field.padX * mm)}`)
  style.set('line-height', '1.35')

  const framed = FRAMED.has(field.border)
  if (field.border === 'underline') {
    style.set('border-bottom', `${px(line)} solid currentColor`)
  } else if (framed) {
    const width = field.border === 'double' ? Math.max(3, Math.round(3 * sz)) : line
    const kind = field.border === 'dashed' ? 'dashed' : field.border === 'double' ? 'double' : 'solid'
    style.set('border', `${px(width)} ${kind} currentColor`)
    if (field.border === 'round') {
      style.set('border-radius', px(field.radius > 0 ? field.radius * mm : Math.max(1, 2 * sz)))
    }
  }

  const bg = isCssColor(field.bg) ? field.bg.trim() : ''
  if (isDrawnPattern(field.shade)) {
    const background = patternBackground(field.shade, DEFAULT_PATTERN_COLOR, Math.max(4, Math.round(6 * sz)), bg || '#fff')
    for (const declaration of patternStyleText(background).split(';')) {
      const colon = declaration.indexOf(':')
      if (colon > 0) style.set(declaration.slice(0, colon), declaration.slice(colon + 1))
    }
  } else if (bg) {
    style.set('background-color', bg)
  }

  if (field.width > 0) style.set('width', px(field.width * mm))
  else if (minimumWidth(field.kind) > 0) style.set('min-width', px(minimumWidth(field.kind) * mm))
  if (field.height > 0) style.set('height', px(field.height * mm))

  if (textarea && field.height <= 0) {
    style.set('min-height', `${Math.round(field.rows * 1.35 * 1000) / 1000}em`)
    if (field.maxHeight > 0) style.set('max-height', px(field.maxHeight * mm))
  } else if (!textarea && field.height <= 0) {
    style.set('min-height', '1.35em')
  } else if (!textarea) {
    const inset = framed ? mm + 2 * line : field.border === 'underline' ? line : 0
    style.set('line-height', px(Math.max(1, field.height * mm - inset)))
  }

  if (choice || field.kind === 'select') {
    style.set('cursor', 'pointer')
    style.set('user-select', 'none')
  }

  if (options.fillBox) {
    style.set('width', '100%')
    style.set('height', options.boxHeight && options.boxHeight > 0 ? px(options.boxHeight) : '100%')
    style.delete('min-width')
    style.delete('min-height')
    style.delete('max-height')
    if (textarea) {
      style.set('display', 'block')
    } else {
      style.set('display', 'flex')
      style.set('flex-wrap', 'wrap')
      style.set('line-height', '1.35')
      if (choice && field.optDir === 'column') {
        style.set('flex-direction', 'column')
        style.set('justify-content', 'flex-start')
        style.set('align-items', JUSTIFY[field.align])
      } else {
        style.set('align-items', 'center')
        style.set('justify-content', JUSTIFY[field.align])
      }
    }
  }
  return Array.from(style, ([k, v]) => `${k}:${v}`).join(';')
}

function optionStyleText(field: FormField, mm: number): string {
  const gap = px(field.optGap * mm)
  return field.optDir === 'column' ? `display:block;margin-bottom:${gap}` : `display:inline;margin-right:${gap}`
}

/** Sets the inline style of one field element. */
export function styleFormField(element: Element, scale: number, zoom: number, options: FormFieldStyleOptions = {}): void {
  const field = readFormField(element)
  element.setAttribute('style', formFieldStyleText(field, scale, zoom, options))
  if (isChoiceKind(field.kind)) {
    const mm = (96 / 25.4) * scale * zoom
    for (const option of Array.from(element.children).filter((c) => c.classList.contains('quon-form-opt'))) {
      option.setAttribute('style', optionStyleText(field, mm))
    }
  }
  if (field.value === '' && field.placeholder !== '') element.setAttribute('data-empty', '1')
  else element.removeAttribute('data-empty')
}

/** Styles every field element inside a container (and the container itself when it is one). */
export function styleFormFields(container: Element, scale: number, zoom: number, options: FormFieldStyleOptions = {}): void {
  if (container.classList.contains(FORM_FIELD_CLASS)) styleFormField(container, scale, zoom, options)
  for (const element of Array.from(container.querySelectorAll(`.${FORM_FIELD_CLASS}`))) {
    styleFormField(element, scale, zoom, options)
  }
}
