import { describe, expect, it } from 'vitest'
import { ownFieldServices, pickDataField, setAttributeValue, type FieldServices } from '../../src/fields'

function editor(name: string, stored: string[] = []): FieldServices {
  return {
    pickDataField: async () => ({ ref: `self::${name}` }),
    setAttributeValue: (ref, value) => {
      stored.push(`${ref}=${value}`)
      return true
    },
  }
}

describe('field services', () => {
  it('pick nothing and store nothing without an active editor', async () => {
    expect(await pickDataField()).toBeNull()
    expect(setAttributeValue('self::零件号', 'A1')).toBe(false)
  })

  it('belong to the editor that registered last, and a stale release keeps the newer one', async () => {
    const storedByB: string[] = []
    const releaseA = ownFieldServices(editor('A'))
    const releaseB = ownFieldServices(editor('B', storedByB))
    releaseA()
    expect(await pickDataField({ sectionIndex: 0, pageIndex: 1 })).toEqual({ ref: 'self::B' })
    expect(setAttributeValue('self::零件号', 'A1')).toBe(true)
    expect(storedByB).toEqual(['self::零件号=A1'])
    releaseB()
    expect(await pickDataField()).toBeNull()
  })
})
