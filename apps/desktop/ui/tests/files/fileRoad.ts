// A desktop file service over the fake host, with the real codec, envelope and pass codes.
import { createTransportCodec } from '../../src/codec/quonTransport'
import { createFileEnvelope } from '../../src/envelope/fileEnvelope'
import { createPassCodes } from '../../src/envelope/passCodes'
import { createDesktopFileService } from '../../src/files/desktopFileService'
import { normaliseDocument } from '../../src/model/documentNormalise'
import type { DocumentRecord } from '../../src/model/types'
import { countingCrypto } from '../codec/cryptoFixture'
import { createFakeHost, type FakeHost } from './fakeHost'

export const passCodes = createPassCodes({ keyText: () => 'eighteen-ascii-key', crypto: () => countingCrypto(5) })
export const envelope = createFileEnvelope(() => countingCrypto(11))
export const transport = createTransportCodec({ keyLabel: () => 'fifteen-chars-x', crypto: () => countingCrypto(17) })

export function fileRoad(settings: { passphrase?: string; label?: string; host?: FakeHost } = {}) {
  const host = settings.host ?? createFakeHost()
  const warnings: string[] = []
  const service = createDesktopFileService({
    invoke: host.invoke,
    transport,
    readPassCode: passCodes.readPassCode,
    environmentPassphrase: () => settings.passphrase ?? '',
    environmentLabel: () => settings.label ?? '',
    warn: (text) => warnings.push(text),
    now: () => new Date(Date.UTC(2026, 4, 6, 7, 8, 9)),
  })
  return { host, service, warnings }
}

/** A document with a drawing (file and preview), the same drawing again and an image. */
export function sampleDocument(host: FakeHost, extra: Record<string, unknown> = {}): DocumentRecord {
  const dwg = host.putAsset(new TextEncoder().encode('AC1032 drawing bytes'))
  const png = host.putAsset(Uint8Array.from([137, 80, 78, 71, 1, 2, 3]))
  const photo = host.putAsset(Uint8Array.from([255, 216, 255, 9, 9]))
  const drawing = { md5: dwg, imageMd5: png, name: '底座.dwg', window: null, style: '', quality: 2 }
  return normaliseDocument({
    title: '底座焊接',
    pages: [
      {
        name: '内容',
        blocks: [
          { type: 'drawing', x: 10, y: 10, w: 80, h: 60, drawing: { ...drawing } },
          { type: 'text', x: 10, y: 80, w: 80, h: 20, text: '<p>焊接要求</p>' },
        ],
      },
      {
        name: '附图',
        blocks: [
          { type: 'drawing', x: 0, y: 0, w: 50, h: 50, drawing: { ...drawing } },
          { type: 'image', x: 0, y: 60, w: 40, h: 30, image: { md5: photo } },
        ],
      },
    ],
    ...extra,
  })
}
