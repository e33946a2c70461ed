// The one allow-list sanitiser for rich text. Stored and pasted HTML ends up in
// the live page, and the page can reach host commands that read and write
// files, so only the elements and attributes that text runs, data chips, form
// fields and notation marks use get through: no handlers, no addresses, and
// style values that are checked one declaration at a time.

import { isCssColor } from './cssColor'
import { decodeEntities, escapeHtml, isRichText, stripTags } from './entities'
import { parseFragment } from './htmlParser'
import { isSafeFontFamily, parseStyleText, serialiseStyle } from './styleText'

const SVG_NS = 'http://www.w3.org/2000/svg'

/** Elements removed together with everything inside them. */
const DROPPED_ELEMENTS = new Set([
  'script', 'style', 'template', 'noscript', 'noembed', 'noframes', 'iframe', 'frame', 'frameset',
  'object', 'embed', 'applet', 'param', 'meta', 'link', 'base', 'title', 'head', 'textarea', 'select',
  'option', 'button', 'input', 'form', 'img', 'image', 'video', 'audio', 'source', 'track', 'picture',
  'canvas', 'math', 'foreignobject', 'use', 'animate', 'animatemotion', 'animatetransform', 'set',
  'xmp', 'plaintext', 'listing',
])

const HTML_ELEMENTS = new Set(['span', 'b', 'strong', 'i', 'em', 'u', 's', 'strike', 'del', 'font', 'br', 'div', 'p'])

const SVG_ELEMENTS = new Set(['svg', 'rect', 'circle', 'polyline'])

/** Elements we do not use that still stand for lines of their own: they become `div`s. */
const LINE_ELEMENTS = new Set([
  'li', 'ul', 'ol', 'dl', 'dt', 'dd', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'blockquote', 'pre', 'address',
  'article', 'aside', 'section', 'header', 'footer', 'nav', 'main', 'figure', 'figcaption', 'table', 'tr',
  'caption', 'center', 'hr',
])

/** Data attributes of chips, option boxes, form fields and marks. */
const DATA_ATTRIBUTES = new Set([
  'data-pt', 'data-ls',
  'data-src', 'data-fn', 'data-opts', 'data-opt',
  'data-circled',
  'data-form', 'data-label', 'data-value', 'data-options', 'data-bind', 'data-bind-fn', 'data-border',
  'data-shade', 'data-bg', 'data-w', 'data-h', 'data-layout', 'data-align', 'data-ph', 'data-rows',
  'data-autogrow', 'data-maxh', 'data-radius', 'data-padx', 'data-pady', 'data-opt-mark', 'data-opt-dir',
  'data-opt-gap', 'data-empty', 'data-fopt', 'data-mark', 'data-mark-on',
])

const CLASSES = new Set([
  'quon-data', 'quon-form', 'quon-form-opt', 'quon-form-mark', 'quon-form-caret',
  'quon-circled', 'quon-tolerance', 'quon-tol-main', 'quon-tol-devs', 'quon-tol-up', 'quon-tol-down',
  'quon-tol-sign',
])

const SVG_GEOMETRY_ATTRIBUTES = new Set(['viewbox', 'width', 'height', 'x', 'y', 'cx', 'cy', 'r', 'rx', 'ry', 'points', 'stroke-width'])
const SVG_PAINT_ATTRIBUTES = new Set(['fill', 'stroke'])
const SVG_KEYWORD_ATTRIBUTES: Record<string, RegExp> = {
  'stroke-linecap': /^(butt|round|square)$/,
  'stroke-linejoin': /^(miter|round|bevel)$/,
  'aria-hidden': /^(true|false)$/,
  focusable: /^(true|false)$/,
}
const GEOMETRY_VALUE = /^[0-9eE\s.,%+-]*$/

const COLOUR_PROPERTIES = new Set(['color', 'background-color', 'border-color', 'border-top-color', 'border-bottom-color'])

/**
 * Style properties that rich text and the layout of its form fields use.
 * Their values may hold only letters, digits, blanks and `. , % # -`, which
 * leaves no way to a function, an address or another declaration.
 */
const PLAIN_PROPERTIES = new Set([
  'font-weight', 'font-style', 'font-size', 'letter-spacing', 'line-height', 'text-decoration',
  'text-decoration-line', 'text-align', 'vertical-align', 'white-space', 'display', 'overflow',
  'box-sizing', 'width', 'height', 'min-width', 'min-height', 'max-width', 'max-height',
  'padding', 'padding-top', 'padding-right', 'padding-bottom', 'padding-left',
  'margin', 'margin-top', 'margin-right', 'margin-bottom', 'margin-left',
  'border', 'border-top', 'border-right', 'border-bottom', 'border-left', 'border-width', 'border-style',
  'border-radius', 'cursor', 'user-select', 'flex-wrap', 'flex-direction', 'align-items', 'align-content',
  'justify-content', 'text-indent', 'background-size',
])
const PLAIN_VALUE = /^[a-z0-9 .,%#-]+$/i


/**
 * Background patterns of form fields: one or more gradients whose arguments
 * are plain values (angles, lengths, hex or named colours) with no function
 * inside, so no address can appear.
 */
const GRADIENT = String.raw`(?:repeating-)?(?:linear|radial)-gradient\([a-z0-9 .,%#-]*\)`
const GRADIENT_LIST = new RegExp(String.raw`^${GRADIENT}(?:\s*,\s*${GRADIENT})*$`, 'i')

function allowedStyle(property: string, value: string): boolean {
  if (/!\s*important$/i.test(value)) return false
  if (COLOUR_PROPERTIES.has(property)) return isCssColor(value)
  if (property === 'background-image') return GRADIENT_LIST.test(value)
  if (property === 'font-family') return isSafeFontFamily(value)
  return PLAIN_PROPERTIES.has(property) && PLAIN_VALUE.test(value)
}

/** The style text with every declaration that fails its check removed. */
export function sanitiseStyle(style: string): string {
  const kept = new Map<string, string>()
  for (const [property, value] of parseStyleText(style)) {
    if (allowedStyle(property, value)) kept.set(property, value)
  }
  return serialiseStyle(kept)
}

function sanitiseClass(value: string): string {
  return value
    .split(/\s+/)
    .filter((token) => CLASSES.has(token))
    .join(' ')
}

function keptAttribute(element: Element, svg: boolean, name: string, value: string): string | null {
  if (name === 'style') {
    const style = sanitiseStyle(value)
    return style === '' ? null : style
  }
  if (name === 'class') {
    const classes = sanitiseClass(value)
    return classes === '' ? null : classes
  }
  if (svg) {
    if (SVG_GEOMETRY_ATTRIBUTES.has(name)) return GEOMETRY_VALUE.test(value) ? value : null
    if (SVG_PAINT_ATTRIBUTES.has(name)) {
      return value === 'none' || value.toLowerCase() === 'currentcolor' || isCssColor(value) ? value : null
    }
    const keyword = SVG_KEYWORD_ATTRIBUTES[name]
    return keyword && keyword.test(value) ? value : null
  }
  if (DATA_ATTRIBUTES.has(name)) return value
  if (element.localName === 'font') {
    if (name === 'color') return isCssColor(value) ? value : null
    if (name === 'face') return isSafeFontFamily(value) ? value : null
  }
  return null
}

function sanitiseAttributes(element: Element, svg: boolean): void {
  for (const attribute of Array.from(element.attributes)) {
    const name = attribute.name.toLowerCase()
    const kept = keptAttribute(element, svg, name, attribute.value)
    if (kept === null) element.removeAttribute(attribute.name)
    else if (kept !== attribute.value) element.setAttribute(attribute.name, kept)
  }
}

/**
 * A table row keeps its line but its cells give up their tags: a tab before every cell but the first
 * keeps them apart, as the plain text of a copied table has them, instead of running into one word.
 * A cell that holds one paragraph (as a word processor writes every cell) gives up that paragraph's
 * line too, so that the row stays one line.
 */
export function separateRowCells(row: Element): void {
  let first = true
  for (const cell of Array.from(row.children)) {
    const name = cell.localName.toLowerCase()
    if (name !== 'td' && name !== 'th') continue
    const only = cell.children.length === 1 ? cell.children[0] : null
    const blank = Array.from(cell.childNodes).every((node) => node === only || (node.nodeType === 3 && (node.nodeValue ?? '').trim() === ''))
    if (only && blank && /^(p|div)$/i.test(only.localName)) {
      // Its own style stays with its text.
      const span = row.ownerDocument.createElement('span')
      const style = only.getAttribute('style')
      if (style) span.setAttribute('style', style)
      span.append(...Array.from(only.childNodes))
      only.replaceWith(span)
    }
    if (!first) cell.before(row.ownerDocument.createTextNode('\t'))
    first = false
  }
}

function sanitiseChildren(parent: Node): void {
  for (const child of Array.from(parent.childNodes)) sanitiseNode(child)
}

function sanitiseNode(node: Node): void {
  if (node.nodeType === 3) return // text
  if (node.nodeType !== 1) {
    node.parentNode?.removeChild(node) // comments, processing instructions, CDATA
    return
  }
  const element = node as Element
  const name = element.localName.toLowerCase()
  if (DROPPED_ELEMENTS.has(name)) {
    element.remove()
    return
  }
  const inSvg = element.namespaceURI === SVG_NS
  const allowed = inSvg ? SVG_ELEMENTS.has(name) : HTML_ELEMENTS.has(name)
  if (!inSvg && name === 'tr') separateRowCells(element)
  sanitiseChildren(element)
  if (!allowed) {
    // An element we do not use gives up its tag and keeps its text, on a line
    // of its own when it stood for one (a heading, a list item, a table row).
    const children = Array.from(element.childNodes)
    if (!inSvg && LINE_ELEMENTS.has(name)) {
      const line = element.ownerDocument.createElement('div')
      line.append(...children)
      element.replaceWith(line)
    } else {
      element.replaceWith(...children)
    }
    return
  }
  sanitiseAttributes(element, inSvg)
}

function sanitiseOnce(html: string): string | null {
  const wrapper = parseFragment(html)
  if (!wrapper) return null
  try {
    sanitiseChildren(wrapper)
  } catch {
    // Nesting too deep to walk: the markup cannot be checked, so it is not kept.
    return null
  }
  return wrapper.innerHTML
}

/**
 * Rich text made safe for the live page. Text without tags is returned as it
 * is (it is shown as text, never parsed as markup). Without an HTML parser the
 * markup cannot be checked, so only its text is kept, escaped.
 */
export function sanitiseRichHtml(html: string | null | undefined): string {
  if (!html) return ''
  if (!isRichText(html)) return html
  const first = sanitiseOnce(html)
  if (first === null) return escapeHtml(stripTags(html))
  // Markup that re-parses into something else than it was serialised from
  // (mutation through the parser) is not trusted: keep its text only.
  const second = sanitiseOnce(first)
  if (second !== first) return escapeHtml(stripTags(first))
  return first
}

/**
 * The HTML to put into the page for a stored text: rich text sanitised, plain
 * text (which is read with its character references decoded) escaped, so that
 * a "<" typed as text never starts a tag once joined to other markup.
 */
export function htmlOfText(text: string | null | undefined): string {
  if (!text) return ''
  return isRichText(text) ? sanitiseRichHtml(text) : escapeHtml(decodeEntities(text))
}
