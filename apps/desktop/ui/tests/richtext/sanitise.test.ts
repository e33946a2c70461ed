// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import { htmlOfText, isCssColor, richPlainText, sanitiseRichHtml, sanitiseStyle } from '../../src/richtext'
import { normaliseDocument } from '../../src/model'
import { HOSTILE_HTML } from './hostileHtml'

/** Checks that markup, put into a live page, can run nothing and load nothing. */
function expectInert(html: string): void {
  const host = document.createElement('div')
  host.innerHTML = html
  for (const el of Array.from(host.querySelectorAll('*'))) {
    expect(['script', 'iframe', 'img', 'object', 'embed', 'style', 'link', 'meta', 'a', 'use', 'animate', 'set', 'foreignobject', 'math', 'base', 'form']).not.toContain(el.localName.toLowerCase())
    for (const attr of Array.from(el.attributes)) {
      expect(attr.name).not.toMatch(/^on|^(href|src|xlink:href|action|formaction|srcdoc|id|name)$/i)
      expect(attr.value).not.toMatch(/javascript:|url\s*\(|expression\s*\(|@import|\\/i)
    }
  }
}


describe('sanitiseRichHtml on hostile markup', () => {
  it.each(HOSTILE_HTML)('%s comes out inert', (_name, html) => {
    const clean = sanitiseRichHtml(html)
    expectInert(clean)
    // Sanitising again changes nothing.
    expect(sanitiseRichHtml(clean)).toBe(clean)
  })

  it('keeps the text of removed links and unknown elements', () => {
    expect(sanitiseRichHtml('<a href="javascript:alert(1)">点击</a><h2 id="x">标题</h2><ul><li>甲</li></ul>')).toBe(
      '点击<div>标题</div><div><div>甲</div></div>',
    )
    expect(sanitiseRichHtml('<span style="background-image:url(x);color:red">x</span>')).toBe('<span style="color:red">x</span>')
  })

  it('keeps a table pasted into text as its rows, the cells apart, a one-paragraph cell on its row', () => {
    // What the web view puts into a text being edited when a spreadsheet's or a word processor's cells are pasted.
    const pasted = '<table><tbody><tr><td><b>工序</b></td><td><p style="color:red">设备</p></td></tr><tr><td>10</td><td>CA6140</td></tr></tbody></table>'
    const kept = sanitiseRichHtml(pasted)
    expect(richPlainText(kept)).toBe('工序\t设备\n10\tCA6140')
    expect(kept).toContain('<span style="color:red">设备</span>')
    expect(sanitiseRichHtml(kept)).toBe(kept)
  })

  it('is applied by the normaliser to block and cell text', () => {
    const doc = normaliseDocument({
      pages: [{ blocks: [
        { kind: 'text', text: '<img src=x onerror=alert(1)><b>文字</b>' },
        { kind: 'table', rows: [['<script>alert(1)</script>甲', '<span onclick="x()">乙</span>']] },
      ] }],
    })
    expect(doc.pages[0].blocks[0].text).toBe('<b>文字</b>')
    expect(doc.pages[0].blocks[1].rows).toEqual([['甲', '<span>乙</span>']])
  })
})

describe('sanitiseRichHtml keeps what the editor writes', () => {
  it.each([
    ['plain text', 'a < b & c'],
    ['runs', '<span style="font-weight:bold;color:#f00;background-color:rgba(255, 255, 0, 0.5);font-size:12pt;font-family:Microsoft YaHei" data-ls="0.5">x</span><br><span>y</span>'],
    ['legacy elements', '<b>a</b><i>b</i><u>c</u><s>d</s><font face="SimHei" color="blue">e</font><div>f</div><p>g</p>'],
    ['data chip', '<span class="quon-data" data-src="self::材料" data-fn="char:1">45钢</span>'],
    ['option box', '<span data-opts="self::方式" data-opt="车">■车</span>'],
    [
      'form field with an option mark',
      '<span class="quon-form" data-form="radio" data-value="是" data-options="是|否" data-padx="0" data-pady="0" style="display:inline-block;vertical-align:middle;padding:0px 0px">' +
        '<span class="quon-form-opt" data-fopt="是"><span class="quon-form-mark" data-mark="square" data-mark-on="1" style="display:inline-block;width:1em;height:1em;vertical-align:-0.16em;margin-right:0.12em">' +
        '<svg viewBox="0 0 16 16" width="100%" height="100%" aria-hidden="true"><rect x="1.25" y="1.25" width="13.5" height="13.5" fill="currentColor" stroke="currentColor" stroke-width="1.3"></rect></svg></span>是</span></span>',
    ],
  ])('%s', (_name, html) => {
    expect(sanitiseRichHtml(html)).toBe(html)
  })

  it('strips the editing flag of chips', () => {
    expect(sanitiseRichHtml('<span class="quon-data" data-src="k" contenteditable="false">v</span>')).toBe(
      '<span class="quon-data" data-src="k">v</span>',
    )
  })
})

describe('htmlOfText', () => {
  it.each([
    ['plain text is escaped', 'a <img src=x onerror=alert(1) & b', 'a &lt;img src=x onerror=alert(1) &amp; b'],
    ['references of plain text are read once', 'R&amp;D&nbsp;1', 'R&amp;D 1'],
    ['rich text is sanitised', '<b onclick="x()">粗</b>', '<b>粗</b>'],
    ['nothing', '', ''],
  ])('%s', (_name, text, html) => {
    expect(htmlOfText(text)).toBe(html)
  })
})

describe('style and colour checks', () => {
  it.each([
    ['#fff', true], ['#12345678', true], ['rgb(1, 2, 3)', true], ['rgba(0,0,0,0.5)', true], ['rgb(1 2 3 / 50%)', true],
    ['hsl(120deg, 50%, 50%)', true], ['RebeccaPurple', true], ['transparent', true],
    ['#ggg', false], ['red;x', false], ['url(x)', false], ['rgb(1,2)', false], ['expression(alert(1))', false], ['', false],
  ])('isCssColor(%j) is %s', (value, expected) => {
    expect(isCssColor(value)).toBe(expected)
  })

  it('drops each failing declaration on its own', () => {
    expect(sanitiseStyle('COLOR: Red; font-family: "SimSun", serif; behavior: url(x.htc); font-size: 12pt !important; margin-right: 0.12em')).toBe(
      'color:Red;font-family:"SimSun", serif;margin-right:0.12em',
    )
  })
})
