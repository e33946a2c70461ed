// Rich-text layout and measurement in a real browser: the hidden-element layout
// reads back highlights, circled numbers, spaces, chips and form fields as the
// painter needs them, and the canvas measurer wraps where the layout wraps.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, dirname } from 'node:path'
import { fileURLToPath } from 'node:url'
import { build } from 'esbuild'
import { chromium } from 'playwright-core'

const here = dirname(fileURLToPath(import.meta.url))
const src = join(here, '..', 'src')

// Everything the checks call, bundled once for the page.
const entry = `
export { layoutRichText, clearRichLayoutCache } from './layout/richLayout'
export { paintRichText } from './layout/richPaint'
export { RecordingTarget } from './layout/scene'
export { getTextMeasurer } from './layout/textMeasurer'
export { lineCount, autoTextWidth, textHeight } from './layout/pagination'
export { normaliseBlock } from './model/blockNormalise'
export * as fields from './fields'
export { markNotations } from './richtext'
export { Leafer } from 'leafer-ui'
`

let browser
let page
let profile

before(async () => {
  const bundle = await build({
    stdin: { contents: entry, resolveDir: src, loader: 'ts' },
    bundle: true,
    format: 'iife',
    globalName: 'TV',
    write: false,
    define: { 'process.env.NODE_ENV': '"production"', __VUE_OPTIONS_API__: 'true', __VUE_PROD_DEVTOOLS__: 'false', __VUE_PROD_HYDRATION_MISMATCH_DETAILS__: 'false' },
    logLevel: 'silent',
  })
  profile = mkdtempSync(join(tmpdir(), 'tv-layout-'))
  // A fresh profile folder per run, removed afterwards.
  browser = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
  })
  page = browser.pages()[0] ?? (await browser.newPage())
  await page.setContent('<!doctype html><html><head><meta charset="utf-8"></head><body></body></html>')
  await page.addScriptTag({ content: bundle.outputFiles[0].text })
  // System CJK fonts must be ready before anything is measured.
  await page.evaluate(() => document.fonts.ready)
})

after(async () => {
  await browser?.close()
  if (profile) rmSync(profile, { recursive: true, force: true })
})

/** A layout request at 14 px, wide enough for the cases below. */
const request = (extra = {}) => ({
  width: 400, fontFamily: 'SimSun', fontSize: 14, fontWeight: 400, italic: false, color: '#111',
  lineHeight: '1.45', align: 'left', letterSpacing: 0, whiteSpace: 'normal', scale: 1, fontScale: 1, ...extra,
})

const layout = (html, extra) => page.evaluate(([h, r]) => TV.layoutRichText(h, r), [html, request(extra)])

describe('rich-text layout in the browser', () => {
  it('a highlight ends at its last character, not at the line end', async () => {
    const inline = await layout('前面的字<span style="background-color:#ffeb3b">高亮</span>后面的字')
    assert.equal(inline.bgs.length, 1)
    const word = inline.segs.find((s) => s.text === '高亮')
    assert.ok(word, 'the highlighted word is one segment')
    const bg = inline.bgs[0]
    assert.ok(Math.abs(bg.x + bg.w - (word.x + word.w)) < 0.5, `highlight ends at ${bg.x + bg.w}, word at ${word.x + word.w}`)

    const block = await layout('<div style="background-color:#ffeb3b">短词</div>')
    const short = block.segs.find((s) => s.text === '短词')
    assert.equal(block.bgs.length, 1)
    assert.ok(block.bgs[0].w < 100, 'a block highlight is cut back to its text')
    assert.ok(Math.abs(block.bgs[0].x + block.bgs[0].w - (short.x + short.w)) < 0.5)
  })

  it('a circled number keeps its circle size and shrinks its digits to fit', async () => {
    const result = await layout('尺寸<span class="quon-circled" data-circled="12">12</span>处')
    assert.equal(result.circles.length, 1)
    const circle = result.circles[0]
    // min(1.3 × 14, 0.95 × 1.45 × 14) = 18.2
    assert.ok(Math.abs(circle.w - 18.2) < 0.3 && Math.abs(circle.h - 18.2) < 0.3, `circle ${circle.w} x ${circle.h}`)
    const digits = result.segs.filter((s) => s.circleKey === circle.key)
    assert.equal(digits.map((s) => s.text).join(''), '12')
    // Two digits of 0.55 em must fit 84 % of the circle: 14 × 15.288 / 15.4.
    assert.ok(Math.abs(digits[0].fontSize - (14 * (0.84 * 18.2)) / (0.55 * 2 * 14)) < 0.05, `digits at ${digits[0].fontSize}px`)
    assert.ok(result.segs.every((s) => s.circleKey === circle.key || s.circleKey === null))
  })

  it('pre-wrapped spaces stay inside one segment; spaces alone are skipped otherwise', async () => {
    const kept = await layout('ab  cd', { whiteSpace: 'pre-wrap' })
    assert.deepEqual(kept.segs.map((s) => s.text), ['ab  cd'])
    const normal = await layout('<span>ab</span><span>   </span><span>cd</span>')
    assert.deepEqual(normal.segs.map((s) => s.text), ['ab', 'cd'])
  })

  it('a line break ends a segment and lines become separate segments', async () => {
    const result = await layout('第一行\n第二行', { whiteSpace: 'pre-wrap' })
    assert.deepEqual(result.segs.map((s) => s.text), ['第一行', '第二行'])
    assert.ok(result.segs[1].y > result.segs[0].y)
    assert.ok(result.height >= result.segs[1].y + result.segs[1].h - 0.5)
  })
})

describe('chips and form fields in the layout', () => {
  it('finds the frames, marks and fields of form fields', async () => {
    const result = await page.evaluate((r) => {
      const { fields } = TV
      const text = { ...fields.newFormField('text'), border: 'box', value: '45#钢' }
      const check = { ...fields.newFormField('checkbox'), options: ['合格', '不合格'], value: '合格' }
      const shaded = { ...fields.newFormField('text'), border: 'underline', shade: 'diag' }
      const html = fields.renderFormFields(`材料${fields.formFieldHtml(text)}检验${fields.formFieldHtml(check)}签字${fields.formFieldHtml(shaded)}`)
      return TV.layoutRichText(html, r)
    }, request())
    assert.equal(result.fields.length, 3)
    assert.deepEqual(result.boxes.map((b) => b.border), ['box', 'underline'])
    const box = result.boxes[0]
    const field = result.fields[0]
    assert.deepEqual([box.x, box.y, box.w, box.h], [field.x, field.y, field.w, field.h])
    assert.deepEqual(result.marks.map((m) => [m.kind, m.on]), [['square', true], ['square', false]])
    assert.deepEqual(result.shades.map((s) => s.pattern), ['diag'])
    assert.ok(result.segs.some((s) => s.text.includes('45#钢')))
    // A text box of 28 mm is at least that wide on screen.
    assert.ok(field.w >= (28 * 96) / 25.4 - 1, `field width ${field.w}`)
  })

  it('finds the clickable options of a choice data chip', async () => {
    const result = await page.evaluate((r) => {
      const { fields } = TV
      fields.setFieldMap([{ ref: 'self::检验结论', label: '检验结论', name: '检验结论', value: '合格', options: ['合格', '返修'] }])
      try {
        return TV.layoutRichText(fields.renderDataChips(`结论：${fields.dataChipHtml('self::检验结论', '合格')}`), r)
      } finally {
        fields.setFieldMap([])
      }
    }, request())
    assert.deepEqual(result.hits.map((h) => [h.ref, h.option]), [['self::检验结论', '合格'], ['self::检验结论', '返修']])
    assert.ok(result.hits.every((h) => h.w > 0 && h.h > 0))
    assert.ok(result.segs.map((s) => s.text).join('').includes('■合格'))
  })
})

describe('notations and filled fields', () => {
  it('stacks the upper deviation of a tolerance above the lower one, smaller than the nominal value', async () => {
    const result = await page.evaluate((r) => TV.layoutRichText(TV.markNotations('轴径\\20[-0.1,+0.2]'), r), request())
    const texts = result.segs.map((s) => s.text)
    const main = result.segs.find((s) => s.text === '20')
    const up = result.segs.find((s) => s.text === '0.2')
    const down = result.segs.find((s) => s.text === '0.1')
    assert.ok(main && up && down, `segments ${JSON.stringify(texts)}`)
    assert.ok(up.y + up.h / 2 < down.y, `upper deviation above the lower one: ${JSON.stringify(result.segs.map((x) => [x.text, x.y, x.h]))}`)
    assert.ok(up.x > main.x + main.w - 0.5, 'deviations after the nominal value')
    assert.ok(up.fontSize < main.fontSize)
    assert.ok(texts.includes('+') && texts.includes('-'), 'signs in their own segments')
  })

  it('a lone form field fills the box height it is given', async () => {
    const { field, box } = await page.evaluate(() => {
      const { fields } = TV
      const html = fields.renderFormFields(fields.formFieldHtml({ ...fields.newFormField('text'), border: 'box' }))
      const ctx = { mmpx: (mm) => (mm * 96) / 25.4, ptpx: (pt) => (pt * 4) / 3, scale: 1 }
      const box = { x: 0, y: 0, w: 200, h: 60 }
      const result = TV.paintRichText(ctx, new TV.RecordingTarget(), html, box, { fontSize: 10.5, fontFamily: 'SimSun' }, { fillField: true })
      return { field: result.fields[0], box }
    })
    assert.ok(Math.abs(field.h - box.h) < 1, `field ${field.w} x ${field.h}`)
    assert.ok(Math.abs(field.w - box.w) < 1)
  })

  it('reports clickable options in page pixels', async () => {
    const { hits, layout } = await page.evaluate(() => {
      const { fields } = TV
      fields.setFieldMap([{ ref: 'self::结论', label: '结论', name: '结论', value: '', options: ['合格', '返修'] }])
      try {
        const hits = []
        const ctx = { mmpx: (mm) => (mm * 96) / 25.4, ptpx: (pt) => (pt * 4) / 3, scale: 1, optionHit: (h) => hits.push(h) }
        const html = fields.renderDataChips(fields.dataChipHtml('self::结论', ''))
        const layout = TV.paintRichText(ctx, new TV.RecordingTarget(), html, { x: 10, y: 20, w: 200, h: 30 }, { fontSize: 10.5, fontFamily: 'SimSun' }, { valign: 'top' }, { x: 100, y: 200 })
        return { hits, layout }
      } finally {
        fields.setFieldMap([])
      }
    })
    assert.equal(hits.length, 2)
    for (const [i, hit] of hits.entries()) {
      const own = layout.hits[i]
      assert.deepEqual([hit.x, hit.y, hit.option], [110 + own.x, 220 + own.y, own.option])
    }
  })
})

describe('measurer against the layout', () => {
  it('uses the canvas of the page', async () => {
    assert.equal(await page.evaluate(() => TV.getTextMeasurer().exact), true)
  })

  const cases = [
    ['CJK text', '工艺规程编制工具用于编写零件加工的工序卡片和检验记录', 10.5, 40],
    ['Latin text', 'Process planning sheets describe how a part is made', 10.5, 35],
    ['mixed text', '工序10：粗车外圆Φ50，留余量0.5mm，表面粗糙度Ra3.2', 12, 50],
    ['small text in a narrow box', '检验员签字日期', 9, 12],
  ]
  for (const [name, text, pt, widthMm] of cases) {
    it(`${name} wraps into as many lines as the painter lays out`, async () => {
      const { measured, painted } = await page.evaluate(
        ([t, size, w]) => {
          const family = 'SimSun, SimSun, 宋体, serif'
          const measured = TV.lineCount({ text: t, width: w, height: 0, fontPt: size, family, letterSpacing: 0, lineHeight: 0, scaleX: 1, scaleY: 1, wrap: true })
          const px = (w * 96) / 25.4
          const laid = TV.layoutRichText(t, {
            width: px, fontFamily: 'SimSun', fontSize: (size * 4) / 3, fontWeight: 400, italic: false, color: '#111',
            lineHeight: '1.45', align: 'left', letterSpacing: 0, whiteSpace: 'pre-wrap', scale: 1, fontScale: 1,
          })
          return { measured, painted: new Set(laid.segs.map((s) => Math.round(s.y))).size }
        },
        [text, pt, widthMm],
      )
      assert.equal(measured, painted)
    })
  }

  it('text holding a form field is measured by its rich layout', async () => {
    const { width, height, laidHeight } = await page.evaluate(() => {
      const { fields } = TV
      const field = { ...fields.newFormField('text'), width: 28 }
      const block = TV.normaliseBlock({ kind: 'text', text: `编号${fields.formFieldHtml(field)}`, fontSize: 10.5, padding: 1 })
      const width = TV.autoTextWidth(block)
      const laid = TV.layoutRichText(fields.renderFormFields(block.text), {
        width: ((width - 2) * 96) / 25.4, fontFamily: 'SimSun', fontSize: 14, fontWeight: 400, italic: false, color: '#111',
        lineHeight: '1.45', align: 'left', letterSpacing: 0, whiteSpace: 'pre-wrap', scale: 1, fontScale: 1,
      })
      return { width, height: TV.textHeight(block, width), laidHeight: (laid.height * 25.4) / 96 }
    })
    // Two characters and a 28 mm field, plus 1 mm and both paddings.
    assert.ok(width > 28 + 3 && width < 28 + 3 + 12, `width ${width}`)
    assert.ok(Math.abs(height - (laidHeight + 2)) < 0.05, `height ${height} for a layout of ${laidHeight}`)
  })

  it('the automatic width of a text holds its longest line on one painted line', async () => {
    const { width, lines } = await page.evaluate(() => {
      const block = TV.normaliseBlock({ kind: 'text', text: '零件名称：传动轴', fontSize: 10.5, padding: 1 })
      const width = TV.autoTextWidth(block)
      const inner = ((width - 2) * 96) / 25.4
      const laid = TV.layoutRichText(block.text, {
        width: inner, fontFamily: 'SimSun', fontSize: 14, fontWeight: 400, italic: false, color: '#111',
        lineHeight: '1.45', align: 'left', letterSpacing: 0, whiteSpace: 'pre-wrap', scale: 1, fontScale: 1,
      })
      return { width, lines: new Set(laid.segs.map((s) => Math.round(s.y))).size }
    })
    assert.ok(width > 12)
    assert.equal(lines, 1)
  })
})

describe('rich-text painting', () => {
  it('paints every segment, highlight and bar where the layout put them', async () => {
    const { result, nodes } = await page.evaluate(() => {
      const ctx = { mmpx: (mm) => (mm * 96) / 25.4, ptpx: (pt) => (pt * 4) / 3, scale: 1 }
      const target = new TV.RecordingTarget()
      const html = '<span style="text-decoration:underline">下划线</span>普通<span style="background-color:#ff0">底色</span>'
      const box = { x: 10, y: 20, w: 300, h: 100 }
      const result = TV.paintRichText(ctx, target, html, box, { fontSize: 10.5, fontFamily: 'SimSun' }, { valign: 'top' })
      return { result, nodes: target.nodes }
    })
    assert.equal(nodes.length, 1)
    const group = nodes[0]
    assert.deepEqual([group.tag, group.x, group.y], ['Group', 10, 20])
    const texts = group.children.filter((n) => n.tag === 'Text')
    assert.deepEqual(texts.map((t) => t.text), result.segs.map((s) => s.text))
    for (const [i, seg] of result.segs.entries()) {
      assert.deepEqual([texts[i].x, texts[i].y, texts[i].width, texts[i].height], [seg.x, seg.y, seg.w + 1, seg.h])
    }
    const rects = group.children.filter((n) => n.tag === 'Rect')
    const bg = result.bgs[0]
    assert.ok(rects.some((r) => r.x === bg.x && r.y === bg.y && r.width === bg.w && r.fill === bg.color), 'the highlight')
    const under = result.segs.find((s) => s.underline)
    assert.equal(under.text, '下划线')
    assert.ok(rects.some((r) => r.x === under.x && r.width === under.w && r.y > under.y + under.h / 2), 'the underline bar')
  })

  it('paints form-field frames, option marks and patterns from the layout', async () => {
    const { result, group } = await page.evaluate(() => {
      const { fields } = TV
      const box = { ...fields.newFormField('text'), border: 'dashed', shade: 'diag', width: 30 }
      const check = { ...fields.newFormField('checkbox'), options: ['是', '否'], value: '是', optMark: 'square-check' }
      const html = fields.renderFormFields(fields.formFieldHtml(box) + fields.formFieldHtml(check))
      const ctx = { mmpx: (mm) => (mm * 96) / 25.4, ptpx: (pt) => (pt * 4) / 3, scale: 1 }
      const target = new TV.RecordingTarget()
      const result = TV.paintRichText(ctx, target, html, { x: 0, y: 0, w: 400, h: 40 }, { fontSize: 10.5, fontFamily: 'SimSun' }, { valign: 'top' })
      return { result, group: target.nodes[0] }
    })
    const frame = result.boxes[0]
    const stroked = group.children.find((n) => n.tag === 'Rect' && n.dashPattern)
    assert.ok(stroked, 'a dashed frame')
    assert.deepEqual([stroked.x, stroked.y, stroked.width], [frame.x + 0.5, frame.y + 0.5, frame.w - 1])
    const lines = group.children.filter((n) => n.tag === 'Line' && n.points.length === 4)
    assert.ok(lines.length > 3, 'pattern lines')
    for (const l of lines) {
      for (const [x, y] of [[l.points[0], l.points[1]], [l.points[2], l.points[3]]]) {
        assert.ok(x >= frame.x - 0.01 && x <= frame.x + frame.w + 0.01 && y >= frame.y - 0.01 && y <= frame.y + frame.h + 0.01)
      }
    }
    const ticks = group.children.filter((n) => n.tag === 'Line' && n.points.length === 6)
    assert.equal(ticks.length, 1, 'one tick for the chosen option')
    const [on, off] = result.marks
    assert.ok(on.on && !off.on)
  })

  it('the primitives paint on the scene graph where the layout put them', async () => {
    const seen = await page.evaluate(async () => {
      const view = document.createElement('div')
      view.style.cssText = 'width:400px;height:120px'
      document.body.appendChild(view)
      const leafer = new TV.Leafer({ view, width: 400, height: 120, fill: '#ffffff', pixelRatio: 1 })
      const target = new TV.RecordingTarget()
      const ctx = { mmpx: (mm) => (mm * 96) / 25.4, ptpx: (pt) => (pt * 4) / 3, scale: 1 }
      const box = { x: 10, y: 10, w: 300, h: 60 }
      const html = '普通<span style="background-color:#ff0000">底色</span><span style="text-decoration:underline;color:#0000ff">下划线</span>'
      const layout = TV.paintRichText(ctx, target, html, box, { fontSize: 10.5, fontFamily: 'SimSun' }, { valign: 'top' })
      for (const node of target.nodes) leafer.add(node)
      await new Promise((resolve) => leafer.waitViewCompleted(resolve))
      for (let i = 0; i < 3; i++) await new Promise((resolve) => requestAnimationFrame(resolve))
      const pixels = view.querySelector('canvas').getContext('2d')
      const at = (x, y) => Array.from(pixels.getImageData(Math.round(x), Math.round(y), 1, 1).data)
      const darkIn = (seg) => {
        const data = pixels.getImageData(Math.round(box.x + seg.x), Math.round(box.y + seg.y), Math.round(seg.w), Math.round(seg.h)).data
        for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] < 300) return true
        return false
      }
      const bg = layout.bgs[0]
      const plain = layout.segs.find((s) => s.text === '普通')
      const under = layout.segs.find((s) => s.underline)
      const barY = box.y + under.y + (under.h + 0.7 * under.fontSize) / 2 + 0.15 * under.fontSize
      const result = {
        highlight: at(box.x + bg.x + 2, box.y + bg.y + 2),
        outside: at(box.x + bg.x + bg.w + 1, box.y + bg.y + 1),
        text: darkIn(plain),
        bar: at(box.x + under.x + under.w / 2, barY),
      }
      leafer.destroy()
      view.remove()
      return result
    })
    assert.deepEqual(seen.highlight, [255, 0, 0, 255])
    assert.notDeepEqual(seen.outside, [255, 0, 0, 255], 'no red beside the highlight')
    assert.equal(seen.text, true, 'the text is drawn inside its segment')
    assert.ok(seen.bar[2] > 150 && seen.bar[0] < 100, `underline pixel ${seen.bar}`)
  })

  it('centres the text vertically in its box by default', async () => {
    const { result, nodes } = await page.evaluate(() => {
      const ctx = { mmpx: (mm) => (mm * 96) / 25.4, ptpx: (pt) => (pt * 4) / 3, scale: 1 }
      const target = new TV.RecordingTarget()
      const result = TV.paintRichText(ctx, target, '<b>居中</b>', { x: 0, y: 0, w: 200, h: 100 }, { fontSize: 10.5, fontFamily: 'SimSun' })
      return { result, nodes: target.nodes }
    })
    const text = nodes[0].children.find((n) => n.tag === 'Text')
    assert.ok(Math.abs(text.y - (result.segs[0].y + (100 - result.height) / 2)) < 1e-6)
    assert.equal(String(text.fontWeight), '700')
  })
})
