import { afterEach, describe, expect, it } from 'vitest'
import { paginate } from '../../src/layout/pagination'
import { estimateMeasurer, setTextMeasurer } from '../../src/layout/textMeasurer'
import { normaliseDocument } from '../../src/model/documentNormalise'
import { documentZOrder, paintPage, RecordingScene, snapshotRefText } from '../../src/painter'
import { laidOf, ofTag, pageOf, testContext, textsOf } from './fixtures'

setTextMeasurer(estimateMeasurer)
afterEach(() => setTextMeasurer(estimateMeasurer))

const text = (id: string, y: number, extra: Record<string, unknown> = {}) => ({ id, kind: 'text', layout: 'float', x: 20, y, w: 60, h: 10, fixedHeight: true, text: id, ...extra })

describe('paintPage', () => {
  it('paints the paper, then every block from the lowest z up across sections, header blocks included', () => {
    const doc = normaliseDocument({
      title: 't',
      pages: [
        { margin: 15, blocks: [text('first-section', 30)] },
        {
          margin: 15,
          header: '页眉',
          blocks: [
            text('header-block', -8, { headerFooterArea: 'header', x: 0 }),
            text('upper', 100),
            text('lower', 20),
          ],
        },
      ],
    })
    const { pages } = paginate(doc)
    const page = pages[1]
    // Placement follows y; the list order of the section is the z order.
    expect(page.blocks.map((b) => b.block.id)).toEqual(['lower', 'upper'])
    const scene = new RecordingScene()
    paintPage(scene, page, testContext({ zOf: documentZOrder(doc) }))
    expect(scene.nodes[0]).toMatchObject({ tag: 'Rect', x: 0, y: 0, width: 297 * 4, height: 210 * 4, fill: '#ffffff' })
    expect(textsOf(scene.nodes)).toEqual(['页眉', 'header-block', 'upper', 'lower'])
  })

  it('paints header and footer texts with page tokens replaced, and footer blocks with their display text', () => {
    const doc = normaliseDocument({
      title: 't',
      pages: [
        { margin: 15, blocks: [text('a', 20)] },
        {
          margin: 10,
          marginLeft: 20,
          header: '第&n节 第&p页/共&P页',
          footer: '本节第{{quon:sectionPageNo:roman}}页',
          pageNames: ['一', '二'],
          blocks: [text('body', 20), text('{{quon:pageNo:chinese}}', 2, { id: 'f', headerFooterArea: 'footer', x: 0, h: 6 })],
        },
      ],
    })
    const { pages } = paginate(doc)
    const second = pages[2]
    const scene = new RecordingScene()
    paintPage(scene, second, testContext({ zOf: documentZOrder(doc) }))
    const [header, footer] = ofTag(scene.nodes, 'Text')
    expect(header).toMatchObject({
      text: '第2节 第3页/共3页', x: 80, y: 40, width: (297 - 30) * 4, height: 40,
      fontSize: 18, fill: '#666', textAlign: 'left', verticalAlign: 'middle',
    })
    expect(footer).toMatchObject({ text: '本节第II页', y: (210 - 10 - 10) * 4, height: 40, textAlign: 'right' })
    expect(textsOf(scene.nodes)).toContain('三')
  })

  it('leaves header and footer out when only chosen blocks are painted, and skips blocks being edited', () => {
    const page = pageOf({
      header: 'h', headerH: 10, footer: 'f', footerH: 10,
      blocks: [laidOf(text('a', 20)), laidOf(text('b', 40)), laidOf(text('c', 60))],
    })
    const only = new RecordingScene()
    paintPage(only, page, testContext(), { only: new Set(['b', 'c']), skip: new Set(['c']) })
    expect(textsOf(only.nodes)).toEqual(['b'])
    const thumb = new RecordingScene()
    paintPage(thumb, { ...page, w: 2, marginLeft: 1, marginRight: 1 }, testContext(), { minBandWidth: 4 })
    expect(ofTag(thumb.nodes, 'Text')[0].width).toBe(4)
  })

  it('shows reference blocks with their snapshot text', () => {
    const refOf = snapshotRefText({
      refs: {
        vars: {},
        refs: {
          done: { resolved: true, text: '', name: '<b>粗</b>车', source: 'block' },
          open: { resolved: false, text: 'x' },
        },
      },
      shared: [],
    })
    const page = pageOf({
      blocks: [
        laidOf({ id: 'r1', kind: 'ref', x: 10, y: 10, w: 40, h: 10, ref: { kind: 'var', key: 'done' } }),
        laidOf({ id: 'r2', kind: 'ref', x: 10, y: 30, w: 40, h: 10, ref: { kind: 'var', key: 'open' } }),
        laidOf({ id: 'r3', kind: 'ref', x: 10, y: 50, w: 40, h: 10, ref: { kind: 'var', key: 'none' } }),
      ],
    })
    const scene = new RecordingScene()
    paintPage(scene, page, testContext({ refTextOf: refOf }))
    expect(textsOf(scene.nodes)).toEqual(['粗车', '未解析'])
  })
})
