import { afterEach, describe, expect, it } from 'vitest'
import {
  MISSING_SERVICE,
  MissingServiceError,
  requireService,
  serviceErrorMessage,
} from '../../src/editor/missingService'
import {
  getEditorServices,
  loadAssetBlob,
  localDrawingFormats,
  setEditorServices,
} from '../../src/editor/serviceAdapter'
import {
  getComponentRegistry,
  getDialogRegistry,
  setComponentRegistry,
  setDialogRegistry,
} from '../../src/editor/registries'

afterEach(() => {
  setEditorServices(null)
  setDialogRegistry(null)
  setComponentRegistry(null)
})

describe('missing services', () => {
  it('every sentence says the environment lacks the service', () => {
    for (const { text } of Object.values(MISSING_SERVICE)) expect(text.startsWith('当前环境不支持')).toBe(true)
  })

  it('an absent service throws its sentence, a present one is returned', () => {
    expect(() => requireService(undefined, 'saveTemplate')).toThrowError('当前环境不支持保存模板')
    const err = (() => {
      try {
        requireService(undefined, 'docFolders')
      } catch (e) {
        return e as MissingServiceError
      }
    })()
    expect(err).toBeInstanceOf(MissingServiceError)
    expect(err?.kind).toBe('info')
    expect(err?.message).toBe('当前环境不支持另存为。')
    const fn = () => 1
    expect(requireService(fn, 'print')).toBe(fn)
  })

  it.each([
    ['a thrown missing service', new MissingServiceError('saveDoc'), '当前环境不支持保存文档'],
    ['a JSON error body', { response: { data: { message: '版本冲突' } }, message: 'HTTP 409' }, '版本冲突'],
    ['a JSON text body', { response: { data: '{"message":"无权限"}' } }, '无权限'],
    ['a text body', { response: { data: '服务器忙' } }, '服务器忙'],
    ['an error of its own', new Error('磁盘已满'), '磁盘已满'],
    ['an error without message', new Error(''), '保存失败'],
    ['nothing', undefined, '保存失败'],
    ['a thrown text', '写入失败：权限不足', '写入失败：权限不足'],
  ])('the message shown for %s', (_name, error, text) => {
    expect(serviceErrorMessage(error, '保存失败')).toBe(text)
  })
})

describe('registries', () => {
  it('keep what the shell registers and treat null as empty', () => {
    expect(getEditorServices()).toBeNull()
    const adapter = { localDrawingFormats: ['DWG', 'dxf'] }
    setEditorServices(adapter)
    expect(getEditorServices()).toBe(adapter)
    expect(localDrawingFormats()).toEqual(['dwg', 'dxf'])
    setEditorServices(null)
    expect(localDrawingFormats()).toEqual(['dwg', 'dxf', 'exb', 'cxp'])

    const range = { name: 'Range' }
    setDialogRegistry({ range })
    expect(getDialogRegistry().range).toBe(range)
    setDialogRegistry(null)
    expect(getDialogRegistry()).toEqual({})
    setComponentRegistry(null)
    expect(getComponentRegistry()).toEqual({})
  })

  it('loadAssetBlob gives null for an empty key, no loader or a failing loader', async () => {
    expect(await loadAssetBlob('abc')).toBeNull()
    const blob = new Blob(['x'])
    const asked: string[] = []
    setEditorServices({
      loadAsset: async (md5) => {
        asked.push(md5)
        if (md5 === 'bad') throw new Error('gone')
        return blob
      },
    })
    expect(await loadAssetBlob('')).toBeNull()
    expect(await loadAssetBlob('bad')).toBeNull()
    expect(await loadAssetBlob('good')).toBe(blob)
    expect(asked).toEqual(['bad', 'good'])
  })
})
