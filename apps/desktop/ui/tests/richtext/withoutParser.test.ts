// Plain Node has no HTML parser: rich text must still come out safe and readable.
import { describe, expect, it } from 'vitest'
import { hasHtmlParser, markNotations, parseRichRuns, sanitiseRichHtml } from '../../src/richtext'
import { normaliseBlock } from '../../src/model'

describe('rich text without an HTML parser', () => {
  it('runs in an environment without one', () => {
    expect(hasHtmlParser()).toBe(false)
  })

  it('keeps only the escaped text of markup it cannot check', () => {
    expect(sanitiseRichHtml('<b>粗</b><img src=x onerror=alert(1)>a &lt; b<br>c')).toBe('粗a &lt; b\nc')
    expect(sanitiseRichHtml('a < b')).toBe('a < b')
    expect(normaliseBlock({ text: '<script>alert(1)</script>x' }).text).toBe('alert(1)x')
  })

  it('reads markup as one run of its text', () => {
    expect(parseRichRuns('<b>a&amp;b</b><br>c')).toEqual([{ text: 'a&b\nc' }])
  })

  it('marks notations in the text between tags', () => {
    expect(markNotations('<b>\\(3)</b>')).toBe('<b><span class="quon-circled" data-circled="3">3</span></b>')
  })
})
