// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import {
  decodeEntities,
  isRichText,
  parseRichRuns,
  richAverageFontSize,
  richPlainText,
  runsToHtml,
  type TextRun,
} from '../../src/richtext'

describe('entities and rich-text detection', () => {
  it.each([
    ['a&nbsp;b', 'a b'],
    ['a&NBSP;b', 'a b'],
    ['&#x41;&#X42;&#67;', 'ABC'],
    ['&amp;lt; &quot;&apos;&gt;', '&lt; "\'>'],
    ['&copy; &#xZZ; &#0; &#1114112;', '&copy; &#xZZ; &#0; &#1114112;'],
    ['a\u00a0b&#160;c', 'a b c'],
    ['', ''],
  ])('decodes %j', (input, expected) => {
    expect(decodeEntities(input)).toBe(expected)
  })

  it.each([
    ['<b>x</b>', true],
    ['x</SPAN>', true],
    ['a < b > c', false],
    ['1<2', false],
    ['<3>', false],
    ['plain', false],
  ])('isRichText(%j) is %s', (input, expected) => {
    expect(isRichText(input)).toBe(expected)
  })

  it('accepts null and empty input everywhere', () => {
    expect(parseRichRuns(null)).toEqual([])
    expect(parseRichRuns('')).toEqual([])
    expect(richPlainText(undefined)).toBe('')
    expect(runsToHtml(null)).toBe('')
    expect(richAverageFontSize(null, 10.5)).toBe(10.5)
  })
})

describe('parseRichRuns', () => {
  it.each<[string, string, TextRun[]]>([
    ['plain text is one decoded run', 'R&amp;D&nbsp;部', [{ text: 'R&D 部' }]],
    ['element names switch attributes on', '<b>a</b><i>b</i><u>c</u><del>d</del><strong><em>e</em></strong>', [
      { text: 'a', bold: true }, { text: 'b', italic: true }, { text: 'c', underline: true },
      { text: 'd', strikethrough: true }, { text: 'e', bold: true, italic: true },
    ]],
    ['normal weight inside bold ends the bold', '<b>粗<span style="font-weight:normal">细</span></b>', [
      { text: '粗', bold: true }, { text: '细' },
    ]],
    ['numeric weights', '<span style="font-weight:600">a</span><span style="font-weight:500">b</span>', [
      { text: 'a', bold: true }, { text: 'b' },
    ]],
    ['two paragraphs give one break', '<p>a</p><p>b</p>', [{ text: 'a\nb' }]],
    ['divs of an editor, with an empty line', 'a<div><br></div><div>b</div>', [{ text: 'a\n\nb' }]],
    ['two br are two breaks', 'a<br><br>b', [{ text: 'a\n\nb' }]],
    ['trailing breaks go', 'a<br><br>', [{ text: 'a' }]],
    ['data-pt beats font-size', '<span data-pt="12" style="font-size:20px">x</span>', [{ text: 'x', fontSize: 12 }]],
    ['px font size in points', '<span style="font-size:20px">x</span>', [{ text: 'x', fontSize: 15 }]],
    ['other font-size units ignored', '<span style="font-size:2em">x</span>', [{ text: 'x' }]],
    ['letter spacing in px becomes mm', '<span style="letter-spacing:3.78px">x</span>', [{ text: 'x', letterSpacing: 1 }]],
    ['data-ls beats letter-spacing', '<span data-ls="0.5" style="letter-spacing:10px">x</span>', [{ text: 'x', letterSpacing: 0.5 }]],
    ['alpha 0 highlight is none', '<span style="background-color:rgba(255,0,0,0)">x</span>', [{ text: 'x' }]],
    ['transparent highlight is none', '<span style="background-color:transparent">x</span>', [{ text: 'x' }]],
    ['highlight kept', '<span style="background-color:#ff0">x</span>', [{ text: 'x', bgColor: '#ff0' }]],
    ['font face and family', '<font face="\'Microsoft YaHei\', sans-serif" color="#f00">a</font><span style="font-family: &quot;SimHei&quot;, serif">b</span>', [
      { text: 'a', fontFamily: 'Microsoft YaHei', color: '#f00' }, { text: 'b', fontFamily: 'SimHei' },
    ]],
    ['decorations from the style', '<span style="text-decoration: underline line-through">x</span>', [
      { text: 'x', underline: true, strikethrough: true },
    ]],
    ['adjacent equal styles merge', '<span style="color:red">a</span><span style="color:red">b</span>', [{ text: 'ab', color: 'red' }]],
    ['no-break spaces in text nodes', '<span>a\u00a0b</span>', [{ text: 'a b' }]],
    ['entities inside markup', '<b>&lt;M8&gt; &amp; &#x41;</b>', [{ text: '<M8> & A', bold: true }]],
    ['a colour that is no colour is not taken', '<span style="color:expression(alert(1))">x</span>', [{ text: 'x' }]],
  ])('%s', (_name, html, expected) => {
    expect(parseRichRuns(html)).toEqual(expected)
  })

  it('gives the plain text and the character-weighted mean size', () => {
    const html = '<span style="font-size:12pt">ab</span><br><span>cd</span>'
    expect(richPlainText(html)).toBe('ab\ncd')
    expect(richAverageFontSize(html, 10)).toBe(11)
    expect(richAverageFontSize('plain', 9)).toBe(9)
    expect(richAverageFontSize('<br>', 9)).toBe(9)
  })
})

describe('runsToHtml', () => {
  it('writes spans with the style in a fixed order and br between lines', () => {
    expect(
      runsToHtml([
        { text: 'a\nb', bold: true, italic: true, underline: true, strikethrough: true, color: '#f00', bgColor: 'yellow', fontSize: 12, fontFamily: 'SimHei', letterSpacing: 0.5 },
        { text: '<x> & y' },
      ]),
    ).toBe(
      '<span style="font-weight:bold;font-style:italic;text-decoration:underline line-through;color:#f00;background-color:yellow;font-size:12pt;font-family:SimHei" data-ls="0.5">a</span>' +
        '<br>' +
        '<span style="font-weight:bold;font-style:italic;text-decoration:underline line-through;color:#f00;background-color:yellow;font-size:12pt;font-family:SimHei" data-ls="0.5">b</span>' +
        '<span>&lt;x&gt; &amp; y</span>',
    )
  })

  it('keeps injected style text out of the declaration', () => {
    const html = runsToHtml([
      { text: 'x', color: 'red;background:url(javascript:alert(1))', fontFamily: 'A;}body{display:none', bgColor: '"><script>' },
    ])
    expect(html).toBe('<span>x</span>')
    expect(runsToHtml([{ text: 'x', fontFamily: '"Microsoft YaHei"' }])).toBe('<span style="font-family:Microsoft YaHei">x</span>')
  })

  it.each([
    ['styled runs and line breaks', [{ text: '第一行\n第二行', bold: true }, { text: ' 尾', color: '#333', fontSize: 9.5 }]],
    ['blank lines between runs', [{ text: 'a\n\nb' }]],
    ['letter spacing and family', [{ text: 'M8×1.25', letterSpacing: 0.25, fontFamily: 'Times New Roman' }]],
    ['markup characters as text', [{ text: '<b>不是粗体</b> & 更多' }]],
  ])('round trip: %s', (_name, runs: TextRun[]) => {
    const html = runsToHtml(runs)
    const back = parseRichRuns(html)
    expect(back.map((r) => r.text).join('')).toBe(runs.map((r) => r.text).join(''))
    expect(runsToHtml(back)).toBe(html)
    // Every character keeps its style (line breaks written as br stand between the spans).
    const styleOf = (list: TextRun[]) =>
      list.flatMap((r) => Array.from(r.text.replace(/\n/g, '')).map(() => ({ ...r, text: '' })))
    expect(styleOf(back)).toEqual(styleOf(runs))
  })
})
