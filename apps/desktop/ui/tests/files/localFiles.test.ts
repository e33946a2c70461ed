import { describe, expect, it } from 'vitest'
import { chooseHostFile } from '../../src/files/localFiles'

describe('local files through the host dialog', () => {
  const host = (answer: unknown) => {
    const calls: [string, unknown][] = []
    const invoke = async (name: string, args?: unknown) => {
      calls.push([name, args])
      if (name === 'dialog:open') return answer
      if (name === 'asset_import') return { md5: 'f'.repeat(32), data: [65, 67, 49, 48] }
      return [65, 67, 49, 48]
    }
    return { calls, invoke: invoke as never }
  }

  it('offers the extensions and reads the chosen file with its name and picture type', async () => {
    const drawing = host('C:\\图纸\\底座.DWG')
    const file = await chooseHostFile(drawing.invoke, { kind: 'drawing', accept: '.dwg,.dxf', extensions: ['dwg', 'dxf'] })
    expect(drawing.calls).toEqual([
      ['dialog:open', { filters: [{ name: '图纸文件 (*.dwg, *.dxf)', extensions: ['dwg', 'dxf'] }], multiple: false }],
      ['asset_import', { path: 'C:\\图纸\\底座.DWG' }],
    ])
    expect([file?.name, file?.type, [...new Uint8Array(await file!.arrayBuffer())]]).toEqual(['底座.DWG', '', [65, 67, 49, 48]])
    const photoHost = host('/home/a/现场.JPG')
    const photo = await chooseHostFile(photoHost.invoke, { kind: 'image', accept: 'image/*', extensions: ['png', 'jpg'] })
    expect([photo?.name, photo?.type]).toEqual(['现场.JPG', 'image/jpeg'])
    // The host judges a picture by the pictures' own bound.
    expect(photoHost.calls[1]).toEqual(['read_file_bytes', { path: '/home/a/现场.JPG', kind: 'image' }])
  })

  it.each([[null], ['']])('a cancelled dialog (%j) reads nothing', async (answer) => {
    const cancelled = host(answer)
    expect(await chooseHostFile(cancelled.invoke, { kind: 'image', accept: 'image/*', extensions: ['png'] })).toBeNull()
    expect(cancelled.calls.map(([n]) => n)).toEqual(['dialog:open'])
  })
})
