// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import { readSnapshot } from '../../src/model'

const bytes = (text: string) => new TextEncoder().encode(text)

describe('readSnapshot', () => {
  it.each([
    ['missing', null],
    ['empty', new Uint8Array()],
    ['not JSON', bytes('{"refs":')],
    ['not UTF-8', new Uint8Array([0x7b, 0xff, 0x7d])],
    ['not a record', bytes('[1,2]')],
  ])('%s gives null', (_name, input) => {
    expect(readSnapshot(input)).toBeNull()
  })

  it('keeps the record and sanitises rich reference texts only', () => {
    const stored = {
      refs: {
        vars: { 批次: '2026-01' },
        refs: {
          a: { resolved: true, text: '<b>粗</b><img src=x onerror=alert(1)>', source: 'block' },
          b: { resolved: true, text: '<b>plain text stays</b>', name: 'x' },
        },
      },
      shared: [{ scope: 'order', orderId: 7, name: '订单', vars: [{ key: 'k', label: 'K', value: 'v' }] }],
      future: 1,
    }
    const snapshot = readSnapshot(bytes(JSON.stringify(stored)))!
    expect(snapshot.refs.refs.a.text).toBe('<b>粗</b>')
    expect(snapshot.refs.refs.b.text).toBe('<b>plain text stays</b>')
    expect(snapshot.shared).toEqual(stored.shared)
    expect(snapshot.future).toBe(1)
  })
})
