// The file envelope around every package the program writes.
import { webCryptoSource, type CryptoSource } from '../codec/cryptoSource'
import { buildHeader, envelopeVersion, fileIdField, headerLength, labelField, SEALED_OVERHEAD } from './envelopeLayout'
import { seal, unseal } from './envelopeCipher'

export interface FileEnvelope {
  isEnvelope(bytes: Uint8Array): boolean
  wrapEnvelope(pkg: Uint8Array, password: string, fileId?: string | null, label?: string | null): Promise<Uint8Array>
  unwrapEnvelope(envelope: Uint8Array, password: string): Promise<Uint8Array | null>
  envelopeFileId(envelope: Uint8Array): string | null
  envelopeLabel(envelope: Uint8Array): string | null
}

export function createFileEnvelope(crypto: () => CryptoSource = webCryptoSource): FileEnvelope {
  return {
    isEnvelope: (bytes) => envelopeVersion(bytes) !== null,
    async wrapEnvelope(pkg, password, fileId = null, label = null) {
      const sealed = await seal(crypto(), pkg, password)
      const header = buildHeader(fileId, label)
      const out = new Uint8Array(header.length + sealed.length)
      out.set(header, 0)
      out.set(sealed, header.length)
      return out
    },
    async unwrapEnvelope(envelope, password) {
      const h = headerLength(envelope)
      if (h === null || envelope.length < h + SEALED_OVERHEAD) return null
      return unseal(crypto(), envelope.subarray(h), password)
    },
    envelopeFileId: fileIdField,
    envelopeLabel: labelField,
  }
}
