import { describe, expect, it } from 'vitest'
import { getEditorServices } from '../../src/editor/serviceAdapter'
import { desktopAdapter } from '../../src/files'

describe('desktop service adapter registration', () => {
  it('registers the adapter when the file service loads, with the desktop keys only', () => {
    expect(getEditorServices()).toBe(desktopAdapter)
    expect(Object.keys(desktopAdapter).sort()).toEqual(
      [
        'localDrawingFormats',
        'loadAsset',
        'uploadAsset',
        'loadRefs',
        'loadShared',
        'loadDocAttrs',
        'saveDocAttrs',
        'exportDocAttrs',
        'importDocAttrs',
        'loadDoc',
        'readTemplate',
        'saveDoc',
        'saveDocChanges',
        'saveTemplate',
        'exportPackage',
        'chooseLocalFile',
        'print',
        'openPrintJob',
      ].sort(),
    )
  })

  it('reports a missing host through the host module when called outside the desktop', async () => {
    await expect(desktopAdapter.loadAsset!('a'.repeat(32))).rejects.toBe('当前环境不支持桌面宿主功能')
  })
})
