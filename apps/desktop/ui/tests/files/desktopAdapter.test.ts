import { describe, expect, it } from 'vitest'
import { createDesktopAdapter } from '../../src/files/desktopAdapter'
import { FILE_FILTERS, saveDialogRequest } from '../../src/files/fileDialogs'
import { titleOfPath } from '../../src/files/desktopFileService'
import type { DocumentRecord } from '../../src/model/types'
import { fileRoad, sampleDocument } from './fileRoad'

const BUILT_IN = [{ name: '零件号', type: 'text', options: [], preset: '001', editable: true, required: true }]

function adapterRoad(settings: Parameters<typeof fileRoad>[0] = {}) {
  const road = fileRoad(settings)
  const retargets: [string, string][] = []
  road.service.onFileRetargeted((path, kind) => retargets.push([path, kind]))
  const adapter = createDesktopAdapter({ invoke: road.host.invoke, service: road.service, builtInDocAttrs: () => structuredClone(BUILT_IN) })
  return { ...road, adapter, retargets, writes: () => road.host.calls.filter((c) => c.name === 'save_document_file') }
}

describe('native dialogs', () => {
  const doc = { ...FILE_FILTERS.document, extensions: ['tv'] }
  const tpl = { ...FILE_FILTERS.template, extensions: ['tvx'] }
  it.each([
    ['模板', 'template', '模板.tvx', [tpl, doc]],
    ['工艺规程', 'doc', '工艺规程.tv', [doc, tpl]],
    ['底座.TV', 'doc', '底座.TV', [doc, tpl]],
    ['底座.TV', 'template', '底座.TV', [tpl, doc]],
    ['底座.Tvx', 'doc', '底座.Tvx', [tpl, doc]],
    ['a.tv.bak', 'doc', 'a.tv.bak.tv', [doc, tpl]],
  ] as const)('proposes for %s (%s) the path %s', (name, kind, path, filters) => {
    expect(saveDialogRequest(name, kind)).toEqual({ defaultPath: path, filters })
  })

  it('opens one file of the kind and gives null when cancelled', async () => {
    const { host, service } = fileRoad()
    host.dialogAnswers.push('/w/a.tvx', null)
    expect(await service.openFileDialog('template')).toBe('/w/a.tvx')
    expect(await service.openFileDialog('doc')).toBeNull()
    expect(host.calls.map((c) => c.args)).toEqual([
      { filters: [tpl], multiple: false },
      { filters: [doc], multiple: false },
    ])
  })

  it('writes and reads JSON files through their dialogs; cancelling is no error', async () => {
    const { host, service } = fileRoad()
    host.dialogAnswers.push('/w/attrs.json', null, '/w/attrs.json', null)
    expect(await service.exportJsonDialog('[{"name":"零件号"}]', '文档属性.json')).toBe(true)
    expect(await service.exportJsonDialog('[]', 'x.json')).toBe(false)
    expect(await service.importJsonDialog()).toBe('[{"name":"零件号"}]')
    expect(await service.importJsonDialog()).toBeNull()
    expect(host.calls[0]).toEqual({ name: 'dialog:save', args: { defaultPath: '文档属性.json', filters: [{ name: 'JSON 文件 (*.json)', extensions: ['json'] }] } })
  })

  it.each([
    ['C:\\文档\\底座.TVX', '底座'],
    ['/home/u/a.b.tv', 'a.b'],
    ['/home/u/notes.txt', 'notes.txt'],
    ['/home/u/', ''],
  ])('names the document of %s "%s"', (path, title) => {
    expect(titleOfPath(path)).toBe(title)
  })
})

describe('desktop adapter: saving', () => {
  it('asks for a path on the first save, retargets the tab, names the document after the file, then saves in place', async () => {
    const road = adapterRoad()
    const doc = sampleDocument(road.host)
    road.host.dialogAnswers.push('/w/新零件.tv')
    await road.adapter.saveDoc!(doc)
    expect(road.retargets).toEqual([['/w/新零件.tv', 'doc']])
    expect(doc.title).toBe('新零件')
    expect(road.host.calls.find((c) => c.name === 'dialog:save')!.args.defaultPath).toBe('底座焊接.tv')
    expect(await road.adapter.saveDocChanges!(doc, null)).toEqual({})
    expect(road.writes().map((c) => c.args.path)).toEqual(['/w/新零件.tv', '/w/新零件.tv'])
    expect(road.host.callNames().filter((n) => n === 'dialog:save')).toHaveLength(1)
  })

  it('reports "已取消保存" and writes nothing when the save dialog is cancelled', async () => {
    const road = adapterRoad()
    await expect(road.adapter.saveDoc!(sampleDocument(road.host))).rejects.toThrow('已取消保存')
    expect(road.writes()).toEqual([])
    expect(road.retargets).toEqual([])
  })

  it('saves to the current file with its kind and snapshot', async () => {
    const road = adapterRoad()
    road.service.setCurrentFile('/w/t.tvx', 'template')
    road.service.setCurrentSnapshot({ refs: { vars: {}, refs: {} }, shared: [] })
    const doc = sampleDocument(road.host, { title: '' })
    await road.adapter.saveDoc!(doc)
    const zip = road.host.calls.find((c) => c.name === 'save_document_file')!.args
    expect(zip.kind).toBe('template')
    expect(JSON.parse(new TextDecoder().decode(zip.snapshot as Uint8Array))).toEqual({ refs: { vars: {}, refs: {} }, shared: [] })
    expect(doc.title).toBe('t')
    expect(road.retargets).toEqual([])
  })

  it('saves a template as a template, proposing "模板.tvx" for an untitled one, and tells the time', async () => {
    const road = adapterRoad()
    road.host.dialogAnswers.push('/w/模板.tvx')
    const doc = sampleDocument(road.host, { title: '' })
    expect(await road.adapter.saveTemplate!('ignored/path', doc)).toEqual({ updatedAtUtc: '2026-05-06T07:08:09.000Z' })
    expect(road.host.calls.find((c) => c.name === 'dialog:save')!.args).toMatchObject({ defaultPath: '模板.tvx' })
    expect(road.host.calls.find((c) => c.name === 'save_document_file')!.args.kind).toBe('template')
    expect(road.retargets).toEqual([['/w/模板.tvx', 'template']])
  })

  it('exports to a chosen file and retargets without renaming; a cancelled export does nothing', async () => {
    const road = adapterRoad()
    const doc = sampleDocument(road.host)
    await road.adapter.exportPackage!(doc, '导出')
    expect(road.writes()).toEqual([])
    road.host.dialogAnswers.push('/w/导出.tv')
    await road.adapter.exportPackage!(doc, '导出')
    expect(road.writes().map((c) => c.args.path)).toEqual(['/w/导出.tv'])
    expect(doc.title).toBe('底座焊接')
    expect(road.retargets).toEqual([['/w/导出.tv', 'doc']])
    expect(road.service.currentFile().path).toBe('/w/导出.tv')
  })

  it('prints through the host and passes its refusal on', async () => {
    const { adapter, host } = adapterRoad()
    expect(await adapter.print!('<html></html>', '底座')).toBe(true)
    expect(host.calls.at(-1)).toEqual({ name: 'print_document', args: { html: '<html></html>', title: '底座' } })
    host.failures.set('print_document', '打印失败：打印机脱机')
    await expect(adapter.print!('<html></html>', '底座')).rejects.toBe('打印失败：打印机脱机')
  })

  it('prints a job in parts through the host: a picture by its digest, pages as given, a cancel answered true', async () => {
    const { adapter, host } = adapterRoad()
    const job = await adapter.openPrintJob!('底座')
    expect(await job.picture(new Blob(['abc']))).toBe('ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad')
    const page = { width_mm: 297, height_mm: 210, width: 1123, height: 794, layers: [{ svg: '<svg/>' }] }
    await job.add([page])
    expect(await job.run()).toBe(true)
    await job.discard()
    expect(host.calls.slice(-5).map((c) => c.name)).toEqual(['print_job_open', 'print_job_picture', 'print_job_pages', 'print_job_run', 'print_job_discard'])
    expect(host.calls.find((c) => c.name === 'print_job_pages')?.args).toEqual({ pages: [page] })
    host.failures.set('print_job_run', '打印失败：打印机脱机')
    await expect(job.run()).rejects.toBe('打印失败：打印机脱机')
  })

  it('refuses loading documents through the adapter', () => {
    const { adapter } = adapterRoad()
    expect(() => adapter.loadDoc!('x')).toThrow('离线模式请从「打开 .tv」进入')
    expect(() => adapter.readTemplate!('x')).toThrow('离线模式请从「打开 .tv」进入')
    expect(adapter.localDrawingFormats).toEqual(['dwg', 'dxf'])
  })
})

describe('desktop adapter: assets, references and attributes', () => {
  it('stores an uploaded file as an asset and reads it back as a Blob; an unknown key is null', async () => {
    const { adapter, host } = adapterRoad()
    const md5 = await adapter.uploadAsset!(new Blob([Uint8Array.from([1, 2, 250])]))
    expect(md5).toBe(host.putAsset(Uint8Array.from([1, 2, 250])))
    const blob = (await adapter.loadAsset!(md5)) as Blob
    expect(new Uint8Array(await blob.arrayBuffer())).toEqual(Uint8Array.from([1, 2, 250]))
    expect(blob.type).toBe('')
    expect(await adapter.loadAsset!('0'.repeat(32))).toBeNull()
  })

  it('gives the asset stored last without reading it back from the host; any other key is read there', async () => {
    const { adapter, host } = adapterRoad()
    const older = host.putAsset(Uint8Array.from([7, 7]))
    const md5 = await adapter.uploadAsset!(new Blob([Uint8Array.from([1, 2, 250])]))
    const reads = () => host.calls.filter((c) => c.name === 'asset_read').map((c) => c.args.md5)
    const blob = (await adapter.loadAsset!(md5)) as Blob
    expect(new Uint8Array(await blob.arrayBuffer())).toEqual(Uint8Array.from([1, 2, 250]))
    expect(reads()).toEqual([])
    const other = (await adapter.loadAsset!(older)) as Blob
    expect(new Uint8Array(await other.arrayBuffer())).toEqual(Uint8Array.from([7, 7]))
    expect(reads()).toEqual([older])
  })

  it('reads a stored asset from the host\'s own address, and over the bridge only when that gives nothing', async () => {
    const road = fileRoad()
    const held = road.host.putAsset(Uint8Array.from([4, 5]))
    const fetched: string[] = []
    const fetchStored = async (md5: string) => {
      fetched.push(md5)
      if (md5 === held) return new Blob([Uint8Array.from([4, 5])])
      if (md5 === 'f'.repeat(32)) throw new Error('network down')
      return null
    }
    const adapter = createDesktopAdapter({ invoke: road.host.invoke, service: road.service, builtInDocAttrs: () => [], fetchStored })
    const reads = () => road.host.calls.filter((c) => c.name === 'asset_read').map((c) => c.args.md5)
    expect(new Uint8Array(await ((await adapter.loadAsset!(held)) as Blob).arrayBuffer())).toEqual(Uint8Array.from([4, 5]))
    expect(reads()).toEqual([])
    expect(await adapter.loadAsset!('0'.repeat(32))).toBeNull()
    expect(await adapter.loadAsset!('f'.repeat(32))).toBeNull()
    expect(fetched).toEqual([held, '0'.repeat(32), 'f'.repeat(32)])
    expect(reads()).toEqual(['0'.repeat(32), 'f'.repeat(32)])
  })

  it('a drawing picked in the dialog is stored as it is read: inserting it sends its bytes nowhere again', async () => {
    const { adapter, host } = adapterRoad()
    const bytes = new TextEncoder().encode('0\nSECTION\n')
    host.files.set('/w/底座.dxf', bytes)
    host.dialogAnswers.push('/w/底座.dxf')
    const file = (await adapter.chooseLocalFile!({ kind: 'drawing', accept: '.dwg,.dxf', extensions: ['dwg', 'dxf'] }))!
    expect(await adapter.uploadAsset!(file)).toBe(host.putAsset(bytes))
    const blob = (await adapter.loadAsset!(await adapter.uploadAsset!(file))) as Blob
    expect(new Uint8Array(await blob.arrayBuffer())).toEqual(bytes)
    expect(host.callNames()).toEqual(['dialog:open', 'asset_import'])
    // A file named otherwise than the offered kinds is only read: the editor refuses it before storing.
    host.files.set('/w/说明.txt', bytes)
    host.dialogAnswers.push('/w/说明.txt')
    await adapter.chooseLocalFile!({ kind: 'drawing', accept: '.dwg,.dxf', extensions: ['dwg', 'dxf'] })
    expect(host.callNames().slice(2)).toEqual(['dialog:open', 'read_file_bytes'])
  })

  it('reads references and shared data sets from the current snapshot', async () => {
    const { adapter, service } = adapterRoad()
    expect(await adapter.loadRefs!('doc')).toEqual({ vars: {}, refs: {} })
    expect(await adapter.loadShared!('order', 3)).toEqual({ scope: 'order', orderId: 3, name: '', vars: [] })
    const refs = { vars: { x: '1' }, refs: { r: { resolved: true, text: 't' } } }
    const shared = [
      { scope: 'order', orderId: 3, name: '三', vars: [] },
      { scope: 'part', name: '无编号', vars: [{ key: 'k', label: 'K', value: 'v' }] },
    ]
    service.setCurrentSnapshot({ refs, shared })
    expect(await adapter.loadRefs!('doc')).toEqual(refs)
    expect(await adapter.loadShared!('order', 3)).toBe(shared[0])
    expect(await adapter.loadShared!('part', 0)).toBe(shared[1])
    expect(await adapter.loadShared!('part', undefined as unknown as number)).toBe(shared[1])
    expect(await adapter.loadShared!('part', 2)).toEqual({ scope: 'part', orderId: 2, name: '', vars: [] })
  })

  it.each([
    ['nothing stored', ''],
    ['blank text', '  \n'],
    ['an empty list', '[]'],
  ])('gives fresh built-in attribute definitions for %s', async (_what, stored) => {
    const { adapter, host } = adapterRoad()
    host.appData.set('doc-attrs', stored)
    const first = (await adapter.loadDocAttrs!()) as typeof BUILT_IN
    expect(first).toEqual(BUILT_IN)
    first[0].name = 'changed'
    expect(await adapter.loadDocAttrs!()).toEqual(BUILT_IN)
  })

  // A stored setting that cannot be read is reported, never taken for an absent one.
  it.each([
    ['text that is no JSON', '[{', '文件内容不是合法的 JSON'],
    ['an object', '{"name":"x"}', '文件内容不是文档属性清单'],
  ])('refuses %s as unreadable and writes nothing', async (_what, stored, cause) => {
    const { adapter, host } = adapterRoad()
    host.appData.set('doc-attrs', stored)
    await expect(adapter.loadDocAttrs!()).rejects.toMatchObject({ name: 'UnreadableDocAttrsError', message: `文档属性设置无法读取：${cause}` })
    expect(host.appData.get('doc-attrs')).toBe(stored)
    expect(host.calls.some((c) => c.name === 'write_app_data')).toBe(false)
  })

  it('reports a failed read as unreadable and gives the stored list otherwise', async () => {
    const { adapter, host } = adapterRoad()
    host.failures.set('read_app_data', '读取设置失败：Invalid UTF-8')
    await expect(adapter.loadDocAttrs!()).rejects.toMatchObject({ name: 'UnreadableDocAttrsError' })
    host.failures.clear()
    host.appData.set('doc-attrs', '[{"name":"自定义"}]')
    expect(await adapter.loadDocAttrs!()).toEqual([{ name: '自定义' }])
  })

  it('stores the attribute list as JSON indented by two spaces and throws the host sentence', async () => {
    const { adapter, host } = adapterRoad()
    const list = [{ name: 'a', options: ['x'] }]
    expect(await adapter.saveDocAttrs!(list)).toBe(list)
    expect(host.appData.get('doc-attrs')).toBe(JSON.stringify(list, null, 2))
    host.failures.set('write_app_data', '保存设置失败：Disk full')
    await expect(adapter.saveDocAttrs!(list)).rejects.toBe('保存设置失败：Disk full')
  })

  it('tells the file id of an enveloped file and null for a bare package', async () => {
    const road = adapterRoad()
    const doc: DocumentRecord = sampleDocument(road.host, { id: '12'.repeat(16) })
    await road.service.writeDocumentFile('/w/a.tv', doc, 'doc', null)
    expect(await road.service.fileIdOfFile('/w/a.tv')).toBe('12'.repeat(16))
    road.host.files.set('/w/b.tv', new TextEncoder().encode('PK\u0003\u0004'))
    expect(await road.service.fileIdOfFile('/w/b.tv')).toBeNull()
  })
})
