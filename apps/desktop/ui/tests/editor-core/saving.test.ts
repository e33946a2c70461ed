import { afterEach, describe, expect, it } from 'vitest'
import type { DocumentRecord } from '../../src/model/types'
import type { PrintedPage } from '../../src/editor/io/printDocument'
import type { PrintJob, PrintJobPage } from '../../src/editor/serviceAdapter'
import type { PrintSink } from '../../src/canvas/printProvider'
import { box, docOf, notices, openEditor, questions, resetEnvironment, section, warnings } from './fixtures'

afterEach(resetEnvironment)

type Ctx = Awaited<ReturnType<typeof openEditor>>['ctx']

const requiredText = (id: string, name = '') => ({ id, kind: 'text', layout: 'float', x: 1, y: 1, w: 30, h: 8, fixedHeight: true, text: '', name, fill: true, fillAllowEmpty: false })

describe('saving a document', () => {
  it('lists the first three missing required fills with the count and saves nothing', async () => {
    let saved = 0
    const doc = docOf([section([requiredText('a', '零件号'), requiredText('b'), requiredText('c', '材料'), requiredText('d', '图号')], { name: '甲' })])
    const { ctx } = await openEditor(doc, { services: { saveDoc: () => void saved++ } })
    expect(await ctx.save()).toBe(false)
    expect(warnings()).toEqual(['还有必填项未填写：零件号、文字、材料 等 4 处'])
    expect([saved, ctx.saving.value]).toEqual([0, false])
  })

  it('checks required table cells one by one at their merge anchors', async () => {
    const table = {
      id: 't', kind: 'table', name: '工序卡', layout: 'float', x: 1, y: 1, w: 80, h: 30,
      rows: [['a', 'b', 'c', 'd', 'e'], ['x', 'y', '', '', ''], ['', '', '', '', '']],
      fill: false,
      fillCells: ['1:2', '1:3', '1:4', '2:0', '2:1'],
      fillCellTypes: { '1:2': { allowEmpty: false }, '1:3': { allowEmpty: false }, '2:0': { allowEmpty: false }, '2:1': { allowEmpty: false } },
      merges: [{ r: 2, c: 0, rowSpan: 1, colSpan: 2 }],
    }
    const { ctx } = await openEditor(docOf([section([table], { name: '甲' })]), { services: { saveDoc: () => {} } })
    await ctx.save()
    expect(warnings()).toEqual(['还有必填项未填写：工序卡 第2行第3列、工序卡 第2行第4列、工序卡 第3行第1列'])
  })

  it('renumbers, completes page ids, calls saveDoc and leaves the document clean', async () => {
    const stored: DocumentRecord[] = []
    const { ctx, dirtyEvents } = await openEditor(docOf([section([box('a', 1, 1)], { name: '甲' })]), { services: { saveDoc: (d) => void stored.push(JSON.parse(JSON.stringify(d))) } })
    ctx.doc.value!.pages.reverse()
    ctx.doc.value!.pages.forEach((s) => (s.pageIds = []))
    ctx.dirty.value = true
    expect(await ctx.save()).toBe(true)
    expect(stored).toHaveLength(1)
    expect(stored[0].pages.map((s) => s.no)).toEqual([1, 2, 3, 4, 5])
    const content = stored[0].pages.find((s) => s.name === '甲')!
    expect(content.pageIds).toHaveLength(1)
    expect([ctx.dirty.value, notices.at(-1)]).toEqual([false, ['success', '已保存。']])
    expect(dirtyEvents.at(-1)).toBe(false)
  })

  it('saves changes against the saved copy; an unchanged answer says so and keeps the copy', async () => {
    const copies: DocumentRecord[] = []
    let unchanged = false
    const services = {
      saveDocChanges: (_d: DocumentRecord, last: DocumentRecord | null) => {
        copies.push(last!)
        return unchanged ? { unchanged: true } : { version: 7, updatedAt: '2026-12-15' }
      },
    }
    const { ctx } = await openEditor(docOf([section([box('a', 1, 1)], { name: '甲' })]), { services })
    ctx.setDocTitle('新标题')
    await ctx.save()
    expect([ctx.doc.value!.version, ctx.doc.value!.updatedAt]).toEqual([7, '2026-12-15'])
    expect(copies[0].title).toBe('工艺')
    unchanged = true
    expect(await ctx.save()).toBe(true)
    expect(copies[1].title).toBe('新标题')
    expect(notices.at(-1)).toEqual(['info', '没有需要保存的变更。'])
  })

  // The save of a long document takes a while; what the user does meanwhile is not in the file.
  it.each([
    ['a block deleted', (ctx: Ctx, at: number) => ctx.removeBlockAt(at, 'a')],
    ['an undo', (ctx: Ctx) => ctx.undo()],
  ])('%s while the save runs keeps the document unsaved, and the next save stores it', async (_what, edit) => {
    const stored: DocumentRecord[] = []
    const lastCopies: (DocumentRecord | null)[] = []
    let finish = () => {}
    let began = () => {}
    const writing = new Promise<void>((resolve) => (began = resolve))
    const services = {
      saveDocChanges: (d: DocumentRecord, last: DocumentRecord | null) => {
        began()
        lastCopies.push(last)
        stored.push(JSON.parse(JSON.stringify(d)))
        return stored.length === 1 ? new Promise<object>((resolve) => (finish = () => resolve({}))) : {}
      },
    }
    const { ctx, dirtyEvents, blockIds } = await openEditor(docOf([section([box('a', 1, 1), box('b', 1, 30)], { name: '甲' })]), { services })
    const at = ctx.doc.value!.pages.findIndex((s) => s.name === '甲')
    ctx.removeBlockAt(at, 'b')
    const first = ctx.save()
    await writing
    edit(ctx, at)
    const afterEdit = blockIds(at)
    finish()
    expect(await first).toBe(true)
    expect([ctx.dirty.value, dirtyEvents.at(-1)]).toEqual([true, true])

    expect(await ctx.save()).toBe(true)
    expect(stored[1].pages[at].blocks.map((b) => b.id)).toEqual(afterEdit)
    expect(lastCopies[1]).toBe(lastCopies[0])
    expect([ctx.dirty.value, dirtyEvents.at(-1)]).toEqual([false, false])
  })

  it.each([
    ['no save service', {}, '当前环境不支持保存文档'],
    ['a failing save with a message', { saveDoc: () => Promise.reject(new Error('磁盘已满')) }, '磁盘已满'],
    ['a failing save without one', { saveDoc: () => Promise.reject(new Error('')) }, '保存失败'],
  ])('%s: the error is shown, nothing changes and the user can save again', async (_what, services, message) => {
    const { ctx } = await openEditor(docOf([section([box('a', 1, 1)], { name: '甲' })]), { services })
    ctx.dirty.value = true
    expect(await ctx.save()).toBe(false)
    expect(notices.at(-1)).toEqual(['error', message])
    expect([ctx.dirty.value, ctx.saving.value]).toEqual([true, false])
  })
})

describe('saving a template', () => {
  it('fixes every unmarked block and stores the time the adapter reports', async () => {
    const calls: [string, DocumentRecord][] = []
    const services = { saveTemplate: (path: string, d: DocumentRecord) => (calls.push([path, d]), { updatedAtUtc: '2026-12-15T20:00:00Z' }) }
    const doc = docOf([section([box('plain', 1, 1), box('place', 1, 30, 20, 10, { fill: true })])])
    const { ctx, block } = await openEditor(doc, { template: true, services })
    expect(await ctx.save()).toBe(true)
    expect(calls[0][0]).toBe('D:\\模板\\卡片.tvx')
    expect([block('plain').fill, block('place').fill, ctx.doc.value!.updatedAt]).toEqual([false, true, '2026-12-15T20:00:00Z'])
    expect(notices.at(-1)).toEqual(['success', '模板已保存。'])
  })

  it('without saveTemplate says so', async () => {
    const { ctx } = await openEditor(docOf([section([box('a', 1, 1)])]), { template: true, services: { saveDoc: () => {} } })
    expect(await ctx.save()).toBe(false)
    expect(notices.at(-1)).toEqual(['error', '当前环境不支持保存模板'])
  })
})

describe('export', () => {
  it('asks, saves a dirty document first (whatever the outcome) and exports under the title', async () => {
    const exported: string[] = []
    const services = { saveDoc: () => {}, exportPackage: (_d: DocumentRecord, name: string) => void exported.push(name) }
    const { ctx } = await openEditor(docOf([section([requiredText('a', '零件号')], { name: '甲' })]), { services })
    ctx.dirty.value = true
    await ctx.exportPackage()
    expect(questions).toEqual([['确定导出工艺规程“工艺”吗？', '导出确认']])
    expect(warnings()).toEqual(['还有必填项未填写：零件号'])
    expect(exported).toEqual(['工艺.tv'])
  })

  it('a template exports as "<name>.tvx" through the download address when there is no exportPackage', async () => {
    const downloads: string[][] = []
    const services = { templatePackageUrl: (p: string) => `pkg:${p}`, download: (url: string, name: string) => void downloads.push([url, name]) }
    const { ctx } = await openEditor(docOf([section([box('a', 1, 1)])]), { template: true, services })
    await ctx.exportPackage()
    expect(questions[0][0]).toBe('确定导出模板“卡片”吗？')
    expect(downloads).toEqual([['pkg:D:\\模板\\卡片.tvx', '卡片.tvx']])
  })

  it('without any export service says so', async () => {
    const { ctx } = await openEditor(docOf([section([box('a', 1, 1)], { name: '甲' })]))
    await ctx.exportPackage()
    expect(notices.at(-1)).toEqual(['error', '当前环境不支持导出'])
  })
})

describe('print', () => {
  const px = (mm: number) => (mm * 96) / 25.4
  const page = (w: number, h: number): PrintedPage => ({ svg: `<svg data-size="${w}x${h}"></svg>`, width: px(w), height: px(h) })
  type Rendered = (sink?: PrintSink) => PrintedPage[] | Promise<PrintedPage[]>

  /** An editor whose canvas renders `render` for printing (none: no canvas has registered). */
  async function printingEditor(render: Rendered | null, services: Record<string, unknown>) {
    const opened = await openEditor(docOf([section([box('a', 1, 1)], { name: '甲' })], { title: '' }), { services })
    if (render) opened.editor.gestures.setPrintRenderer(render)
    return opened
  }

  it('builds one division per page with one named page size per distinct size; the last has no break after it', async () => {
    const printed: [string, string][] = []
    const { ctx } = await printingEditor(() => [page(297, 210), page(297, 210), page(420, 297)], {
      print: (html: string, title: string) => void printed.push([html, title]),
    })
    await ctx.print()
    const [html, title] = printed[0]
    expect(title).toBe('工艺卡片')
    expect(html).toContain('@page{size:297mm 210mm;margin:0}')
    expect(html.match(/@page pg-/g)).toHaveLength(2)
    expect(html).toContain('@page pg-297x210{size:297mm 210mm;margin:0}')
    expect(html).toContain('.pg-420x297{page:pg-420x297}')
    expect(html.match(/<div class="pg /g)).toHaveLength(3)
    expect(html).toContain('.pg:last-child{break-after:auto;page-break-after:auto}')
  })

  it.each([
    ['no renderer', null, {}, ['error', '当前环境未提供打印能力']],
    ['no page', () => [], { print: (): boolean => true }, ['warning', '没有可打印的页面。']],
    ['no print service', () => [page(297, 210)], {}, ['error', '当前环境不支持打印']],
    ['a browser that cannot print', () => [page(297, 210)], { print: (): boolean => false }, ['warning', '当前浏览器不支持打印。']],
    ['a failing print service', () => [page(297, 210)], { print: (): Promise<boolean> => Promise.reject(new Error('打印失败：纸张用完')) }, ['error', '打印失败：纸张用完']],
    ['a failure without a message', () => [page(297, 210)], { print: (): Promise<boolean> => Promise.reject(new Error('')) }, ['error', '打印失败']],
  ] as const)('%s', async (_what, render, services, notice) => {
    const { ctx, editor } = await printingEditor(render as Rendered | null, services)
    await ctx.print()
    expect(notices.at(-1)).toEqual(notice)
    expect(editor.printing.value).toBe(false)
  })

  it('a size with a fraction names its page rule with "_" for the first "."', async () => {
    const printed: string[] = []
    const { ctx } = await printingEditor(() => [{ svg: '<svg></svg>', width: px(421), height: px(594.5) }], {
      print: (html: string) => void printed.push(html),
    })
    await ctx.print()
    expect(printed[0]).toContain('.pg-421x594_5{page:pg-421x594_5}')
  })

  it('measures pages at the zoom they were rendered at', async () => {
    const printed: string[] = []
    const { ctx } = await printingEditor(() => [{ svg: '<svg></svg>', width: px(297) * 1.5, height: px(210) * 1.5 }], {
      print: (html: string) => void printed.push(html),
    })
    ctx.scale.value = 1.5
    await ctx.print()
    expect(printed[0]).toContain('style="width:297mm;height:210mm"')
  })

  it('ignores a second print while one runs', async () => {
    let finish: (value: boolean) => void = () => {}
    let calls = 0
    const { ctx, editor } = await printingEditor(() => [page(297, 210)], {
      print: () => {
        calls++
        return new Promise<boolean>((resolve) => (finish = resolve))
      },
    })
    const first = ctx.print()
    await new Promise((resolve) => setTimeout(resolve, 0))
    await ctx.print()
    expect([calls, editor.printing.value]).toEqual([1, true])
    finish(true)
    await first
    expect(editor.printing.value).toBe(false)
  })

  describe('through a print job', () => {
    function jobRecorder(run: () => Promise<boolean> = async () => true) {
      const log: string[] = []
      const added: PrintJobPage[][] = []
      const job: PrintJob = {
        picture: async (bytes) => `ref-${await bytes.text()}`,
        add: async (pages) => void added.push(pages),
        run: () => (log.push('run'), run()),
        discard: async () => void log.push('discard'),
      }
      const openPrintJob = async (title: string) => (log.push(`open ${title}`), job)
      return { log, added, openPrintJob }
    }
    const batches = (...sizes: [number, number][][]): Rendered => async (sink?: PrintSink) => {
      for (const batch of sizes) await sink!.add(batch.map(([w, h]) => ({ ...page(w * 1.5, h * 1.5), layers: [{ svg: '<svg/>' }] })))
      return []
    }

    it('hands the pages over batch by batch as they are rendered, sized at the zoom, then runs the job', async () => {
      const { log, added, openPrintJob } = jobRecorder()
      const { ctx } = await printingEditor(batches([[297, 210], [297, 210]], [[297, 420]]), { openPrintJob, print: () => { throw new Error('not the whole document') } })
      ctx.scale.value = 1.5
      await ctx.print()
      expect(log).toEqual(['open 工艺卡片', 'run'])
      expect(added.map((batch) => batch.map((p) => [p.width_mm, p.height_mm]))).toEqual([[[297, 210], [297, 210]], [[297, 420]]])
      expect(added[0][0].layers).toEqual([{ svg: '<svg/>' }])
      expect(notices).toEqual([])
    })

    it('hands over at once the pages of a renderer that gives them back, each as one layer', async () => {
      const { added, openPrintJob } = jobRecorder()
      const { ctx } = await printingEditor(() => [page(297, 210)], { openPrintJob })
      await ctx.print()
      expect(added).toEqual([[{ width_mm: 297, height_mm: 210, width: px(297), height: px(210), layers: [{ svg: '<svg data-size="297x210"></svg>' }] }]])
    })

    it.each([
      ['no page', batches(), async (): Promise<boolean> => true, ['warning', '没有可打印的页面。'], ['open 工艺卡片', 'discard']],
      ['a failure while rendering', (): Promise<PrintedPage[]> => Promise.reject(new Error('读取图片失败')), async (): Promise<boolean> => true, ['error', '读取图片失败'], ['open 工艺卡片', 'discard']],
      ['a failing print', batches([[297, 210]]), (): Promise<boolean> => Promise.reject(new Error('打印失败：打印机脱机')), ['error', '打印失败：打印机脱机'], ['open 工艺卡片', 'run']],
    ] as const)('%s drops or ends the job and tells it', async (_what, render, run, notice, steps) => {
      const { log, openPrintJob } = jobRecorder(run)
      const { ctx, editor } = await printingEditor(render as Rendered, { openPrintJob })
      await ctx.print()
      expect(notices.at(-1)).toEqual(notice)
      expect(log).toEqual(steps)
      expect(editor.printing.value).toBe(false)
    })
  })
})
