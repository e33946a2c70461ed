import { describe, expect, it } from 'vitest'
import { CODE_FAILED, NO_TAB_FOR_CODE, UNSAVED_FOR_CODE, copyPassCode, type PassCodeCopyDeps } from '../../src/tabs/passCodeCopy'

function deps(overrides: Partial<PassCodeCopyDeps> = {}) {
  const notices: [string, string][] = []
  const copied: string[] = []
  const made: unknown[] = []
  const d: PassCodeCopyDeps = {
    fileIdOfFile: async () => 'f-1',
    savePassword: async () => 'pw',
    makePassCode: async (password, options) => (made.push([password, options]), { code: 'TV1-abc', expiresAtUtc: '2026-01-01T10:30:00Z' }),
    writers: [async (t) => void copied.push(t)],
    notify: (kind, text) => void notices.push([kind, text]),
    ...overrides,
  }
  return { d, notices, copied, made }
}

describe('copying the dynamic pass code', () => {
  it.each([
    ['without a tab', null, NO_TAB_FOR_CODE],
    ['for a file never saved', { title: '甲', filePath: '' }, UNSAVED_FOR_CODE],
  ])('warns %s', async (_n, tab, text) => {
    const { d, notices, copied } = deps()
    expect(await copyPassCode(tab, d)).toBe(false)
    expect(notices).toEqual([['warning', text]])
    expect(copied).toEqual([])
  })

  it('binds the code to the file and names the tab and the expiry', async () => {
    const { d, notices, copied, made } = deps()
    expect(await copyPassCode({ title: '底座', filePath: '/x/底座.tv' }, d)).toBe(true)
    expect(made).toEqual([['pw', { fileId: 'f-1' }]])
    expect(copied).toEqual(['TV1-abc'])
    expect(notices[0][0]).toBe('success')
    expect(notices[0][1]).toMatch(/^动态口令已复制（\d\d:\d\d 前有效），仅对「底座」有效。$/)
  })

  it('falls back to the next way of copying, and fails with one sentence when none works', async () => {
    const later: string[] = []
    const first = deps({ writers: [() => Promise.reject(new Error('host')), (t) => void later.push(t)] })
    expect(await copyPassCode({ title: '甲', filePath: '/a.tv' }, first.d)).toBe(true)
    expect(later).toEqual(['TV1-abc'])
    const none = deps({ writers: [() => { throw new Error('a') }, () => Promise.reject(new Error('b'))] })
    expect(await copyPassCode({ title: '甲', filePath: '/a.tv' }, none.d)).toBe(false)
    expect(none.notices).toEqual([['error', CODE_FAILED]])
    const broken = deps({ fileIdOfFile: () => Promise.reject(new Error('read')) })
    expect(await copyPassCode({ title: '甲', filePath: '/a.tv' }, broken.d)).toBe(false)
    expect(broken.notices).toEqual([['error', CODE_FAILED]])
  })
})
