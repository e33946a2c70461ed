import { describe, expect, it } from 'vitest'
import { readFileSync } from 'node:fs'

describe('ui project', () => {
  it('declares the product version the host writes at start-up', () => {
    const pkg = JSON.parse(readFileSync(new URL('../package.json', import.meta.url), 'utf8'))
    expect(pkg.version).toBe('0.1.26')
  })
})
