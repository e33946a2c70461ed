// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import { cleanPastedHtml, markNotations, parseRichRuns, richPlainText } from '../../src/richtext'

// What a word processor puts on the clipboard: a whole document with office
// name spaces, a style sheet, conditional comments and source line breaks.
const WORD_CLIP = [
  '<html xmlns:o="urn:schemas-microsoft-com:office:office">\r\n',
  '<head><meta charset="utf-8"><title>clip</title>\r\n',
  '<style>p.MsoNormal{font-size:10.5pt} body{display:none}</style>\r\n',
  '<link rel="stylesheet" href="file:///x.css"></head>\r\n',
  '<body lang="ZH-CN"><!--StartFragment-->\r\n',
  '<p class="MsoNormal"><b><span style="font-size:14.0pt;font-family:黑体;mso-ascii-font-family:Arial">工序说明</span></b><o:p></o:p></p>\r\n',
  '<p class="MsoNormal"><span style="font-size:10.5pt;font-family:宋体">粗车外圆，\r\n留余量<span style="color:#C00000">0.5</span>mm</span></p>\r\n',
  '<ul><li>去毛刺</li><li>清洗</li></ul>\r\n',
  '<script>alert(1)</script>\r\n',
  '<!--EndFragment--></body></html>',
].join('')

describe('cleanPastedHtml', () => {
  it('turns a word-processor clip into own runs, lines kept', () => {
    const html = cleanPastedHtml(WORD_CLIP)
    expect(richPlainText(html)).toBe('工序说明\n粗车外圆， 留余量0.5mm\n去毛刺\n清洗')
    expect(parseRichRuns(html)).toEqual([
      { text: '工序说明', bold: true, fontSize: 14, fontFamily: '黑体' },
      { text: '\n' },
      { text: '粗车外圆， 留余量', fontSize: 10.5, fontFamily: '宋体' },
      { text: '0.5', fontSize: 10.5, fontFamily: '宋体', color: '#C00000' },
      { text: 'mm', fontSize: 10.5, fontFamily: '宋体' },
      { text: '\n去毛刺\n清洗' },
    ])
    expect(html).not.toMatch(/script|alert|class=|mso-|<p|<li|<!--/)
  })

  it.each([
    ['a list of two items gives two lines', '<ul><li>a</li><li>b</li></ul>', 'a\nb'],
    ['headings and quotations are lines', '<h1>标题</h1><blockquote>引用</blockquote>正文', '标题\n引用\n正文'],
    ['CR LF in plain text become line breaks', 'a\r\nb\rc', 'a\nb\nc'],
    ['plain text with markup characters stays text', '1 < 2 && 3 > 2', '1 < 2 && 3 > 2'],
    ['pre keeps its lines', '<pre>x\ny</pre>', 'x\ny'],
    ['spaces between inline elements survive', '<span>a</span>\n<span>b</span>', 'a b'],
    ['style, title and noscript content is dropped', '<style>x{}</style><title>t</title><noscript>n</noscript>ok', 'ok'],
    [
      'a spreadsheet range gives a line per row, its cells apart by tabs',
      '<html><body><table><colgroup><col width="86"></colgroup><tr><td colspan="2"><b>工序</b></td><td>设备</td></tr>\n<tr><td rowspan="2">10</td><td>粗车</td><td>CA6140</td></tr><tr><td>精车</td><td>CK6150</td></tr></table>合计</body></html>',
      '工序\t设备\n10\t粗车\tCA6140\n精车\tCK6150\n合计',
    ],
    ['a word-processor table keeps each one-paragraph cell on its row', '<table><tr><td><p class="MsoNormal">甲</p></td><td><p>乙</p></td></tr></table>', '甲\t乙'],
  ])('%s', (_name, input, text) => {
    expect(richPlainText(cleanPastedHtml(input))).toBe(text)
  })

  it('escapes plain text and drops script of HTML', () => {
    expect(cleanPastedHtml('x <y & "z"')).toBe('<span>x &lt;y &amp; "z"</span>')
    expect(cleanPastedHtml('<script>alert(1)</script>')).toBe('')
  })
})

const TOL_20 =
  '<span class="quon-tolerance"><span class="quon-tol-main">20</span><span class="quon-tol-devs">' +
  '<span class="quon-tol-up"><span class="quon-tol-sign">+</span>0.2</span>' +
  '<span class="quon-tol-down"><span class="quon-tol-sign">-</span>0.1</span></span></span>'

describe('markNotations', () => {
  it.each([
    ['circled number', '见\\(12)', '见<span class="quon-circled" data-circled="12">12</span>'],
    ['full-width brackets and digits with blanks', '\\ （ ３ ）', '<span class="quon-circled" data-circled="３">３</span>'],
    ['four digits stay text', '\\(1234)', '\\(1234)'],
    ['signed tolerance', 'Φ\\20[-0.1,+0.2]', `Φ${TOL_20}`],
    ['tolerance with blanks and full-width marks', '\\ 20 ［ -0.1 ， +0.2 ］', TOL_20],
    [
      'unsigned deviations hold their numbers only',
      '\\5[0,0.05]',
      '<span class="quon-tolerance"><span class="quon-tol-main">5</span><span class="quon-tol-devs">' +
        '<span class="quon-tol-up">0.05</span><span class="quon-tol-down">0</span></span></span>',
    ],
    [
      'one signed deviation gives both a sign span',
      '\\5[-0.02,0.05]',
      '<span class="quon-tolerance"><span class="quon-tol-main">5</span><span class="quon-tol-devs">' +
        '<span class="quon-tol-up"><span class="quon-tol-sign"></span>0.05</span>' +
        '<span class="quon-tol-down"><span class="quon-tol-sign">-</span>0.02</span></span></span>',
    ],
    ['text around marks stays escaped', '<b>a &lt; b \\(1)</b>', '<b>a &lt; b <span class="quon-circled" data-circled="1">1</span></b>'],
    ['inside an option box nothing is marked', '<span data-opt="\\(1)">□\\(1)</span>', '<span data-opt="\\(1)">□\\(1)</span>'],
    ['already marked text is skipped', '<span class="quon-circled" data-circled="1">\\(1)</span>', '<span class="quon-circled" data-circled="1">\\(1)</span>'],
    ['no notation: input unchanged', 'a\\b (1) [2,3]', 'a\\b (1) [2,3]'],
    ['broken notation: input unchanged', '<i>\\20[1,</i>', '<i>\\20[1,</i>'],
  ])('%s', (_name, input, expected) => {
    expect(markNotations(input)).toBe(expected)
  })

  it('returns the very input when nothing was replaced', () => {
    const input = '<span  style="color:red">\\(1234)</span>'
    expect(markNotations(input)).toBe(input)
  })
})
