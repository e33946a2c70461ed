import { describe, expect, it } from 'vitest'
import { gradientForCanvas } from '../../src/shapes'

describe('gradientForCanvas', () => {
  it('carries type, angle as rotation and stops', () => {
    expect(gradientForCanvas({ type: 'radial', angle: 45, stops: [{ offset: 0, color: '#fff' }, { offset: 1, color: '#000' }] }))
      .toEqual({ type: 'radial', rotation: 45, stops: [{ offset: 0, color: '#fff' }, { offset: 1, color: '#000' }] })
  })

  it('reads a missing angle as 0 and keeps offsets within 0 and 1', () => {
    expect(gradientForCanvas({ type: 'linear', stops: [{ offset: -2, color: '#e8f0ff' }, { offset: 7, color: '#3370ff' }] }))
      .toEqual({ type: 'linear', rotation: 0, stops: [{ offset: 0, color: '#e8f0ff' }, { offset: 1, color: '#3370ff' }] })
  })

  it.each([undefined, null, {}, { type: 'linear', angle: 30, stops: [] }])('gives nothing without stops: %o', (gradient) => {
    expect(gradientForCanvas(gradient)).toBeUndefined()
  })
})
