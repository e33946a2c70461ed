import { afterEach, describe, expect, it } from 'vitest'
import { exportRows, importRows, loadDocAttrDefs, OVERWRITE_QUESTION, rowsOf, saveRows, UnreadableDocAttrsError } from '../../src/docattrs'
import { setEditorServices } from '../../src/editor/serviceAdapter'
import { setEditorNotifier } from '../../src/editor/notify'
import { setEditorConfirmer } from '../../src/editor/io/confirm'

function record(answer = true) {
  const notes: string[] = []
  const questions: string[] = []
  setEditorNotifier((kind, text) => notes.push(`${kind}:${text}`))
  setEditorConfirmer(async (message) => (questions.push(message), answer))
  return { notes, questions }
}

afterEach(() => {
  setEditorServices(null)
  setEditorNotifier(null)
  setEditorConfirmer(null)
})

describe('attribute dialog actions', () => {
  it('imports over named rows only after 替换, and stores nothing', async () => {
    const saved: unknown[] = []
    const file = JSON.stringify([{ name: '零件号' }, { name: '图号' }])
    setEditorServices({ importDocAttrs: () => file, saveDocAttrs: (l) => saved.push(l) })
    const { notes, questions } = record(false)
    expect(await importRows(rowsOf([{ name: '旧' }]))).toBeNull()
    expect(questions).toEqual(['导入会用文件里的 2 个属性替换当前列表，继续吗？'])
    const fresh = await importRows(rowsOf([]))
    expect(fresh?.map((r) => r.name)).toEqual(['零件号', '图号', ''])
    expect(notes).toContain('success:已导入 2 个属性，点「保存」后生效')
    expect(saved).toEqual([])
  })

  it.each([
    ['a cancelled choice', () => null, []],
    ['a failing read', () => Promise.reject(new Error('x')), ['error:读取文件失败']],
    ['a file of one object', () => '{"name":"零件号"}', ['error:导入失败：文件内容不是文档属性清单']],
  ])('changes nothing after %s', async (_what, importDocAttrs, expected) => {
    setEditorServices({ importDocAttrs })
    const { notes } = record()
    expect(await importRows(rowsOf([{ name: '旧' }]))).toBeNull()
    expect(notes).toEqual(expected)
  })

  it('exports named rows under the UTC date and tells a cancelled export nothing', async () => {
    const written: [string, string][] = []
    let answer = true
    setEditorServices({ exportDocAttrs: ((text: string, name: string) => (written.push([text, name]), answer)) as never })
    const { notes } = record()
    await exportRows(rowsOf([]))
    expect(notes).toEqual(['warning:还没有可导出的属性'])
    await exportRows(rowsOf([{ name: '零件号' }]), new Date('2025-01-01T16:10:00Z'))
    answer = false
    await exportRows(rowsOf([{ name: '零件号' }]), new Date('2025-01-01T16:10:00Z'))
    expect(written[0][1]).toBe('文档属性-2025-01-01.json')
    expect(JSON.parse(written[0][0])).toEqual([{ name: '零件号', type: 'text', options: [], multiple: false, preset: '', editable: true, required: false }])
    expect(notes.slice(1)).toEqual(['success:文档属性已导出'])
  })

  it('asks before saving over an unreadable stored list and reports a failed save', async () => {
    const saved: unknown[] = []
    setEditorServices({ loadDocAttrs: () => Promise.reject(new UnreadableDocAttrsError('x')), saveDocAttrs: (l) => (saved.push(l), l) })
    await loadDocAttrDefs()
    const declined = record(false)
    expect(await saveRows(rowsOf([{ name: '零件号' }]))).toBe(false)
    expect(declined.questions).toEqual([OVERWRITE_QUESTION])
    expect(saved).toEqual([])
    const agreed = record(true)
    expect(await saveRows(rowsOf([{ name: '零件号' }]))).toBe(true)
    expect(saved).toHaveLength(1)
    expect(agreed.notes).toEqual(['success:文档属性已保存'])
    setEditorServices({ saveDocAttrs: () => Promise.reject(new Error('磁盘已满')) })
    const failed = record()
    expect(await saveRows(rowsOf([{ name: '零件号' }]))).toBe(false)
    expect(failed.notes).toEqual(['error:保存失败，请稍后重试'])
  })
})
