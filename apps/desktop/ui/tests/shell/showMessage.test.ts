import { describe, expect, it } from 'vitest'
import { messageOptions } from '../../src/shell/showMessage'

describe('window messages', () => {
  it('keep an error long enough to read it, with a close button; confirmations go quickly', () => {
    const error = messageOptions('error', '打印失败：没有可用的打印机')
    expect(error).toMatchObject({ type: 'error', message: '打印失败：没有可用的打印机', showClose: true })
    expect(error.duration).toBeGreaterThanOrEqual(8000)
    expect(messageOptions('warning', '本节不允许加页。').duration).toBeGreaterThanOrEqual(5000)
    const done = messageOptions('success', '已保存')
    expect(done.duration).toBeLessThanOrEqual(3000)
    expect(done.showClose).toBe(false)
  })
})
