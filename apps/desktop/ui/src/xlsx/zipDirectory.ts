import { NOT_XLSX, XlsxError } from './xlsxErrors'

/** An entry of a ZIP archive's central directory, with the place of its data checked against the file. */
export interface ZipDirectoryEntry {
  name: string
  method: number
  dataStart: number
  compressedSize: number
  /** The size the entry declares for its inflated data. */
  uncompressedSize: number
}

const END_RECORD = 22
const END_SEARCH = 66_000
const CENTRAL_HEADER = 46
const LOCAL_HEADER = 30

function invalid(): never {
  throw new XlsxError(NOT_XLSX)
}

function findEndRecord(bytes: Uint8Array): number {
  const last = bytes.length - END_RECORD
  const first = Math.max(0, bytes.length - END_SEARCH)
  for (let at = last; at >= first; at--) {
    if (bytes[at] === 0x50 && bytes[at + 1] === 0x4b && bytes[at + 2] === 5 && bytes[at + 3] === 6) return at
  }
  return invalid()
}

/**
 * Reads the central directory of an archive from an untrusted file. Every offset is checked
 * against the file before it is used; anything that points outside it makes the file invalid.
 * `wanted` picks the entries whose data is located (the others are only walked past).
 */
export function readZipDirectory(bytes: Uint8Array, wanted: (name: string) => boolean): ZipDirectoryEntry[] {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength)
  const end = findEndRecord(bytes)
  const count = view.getUint16(end + 10, true)
  let at = view.getUint32(end + 16, true)
  const decoder = new TextDecoder()
  const entries: ZipDirectoryEntry[] = []
  for (let index = 0; index < count; index++) {
    if (at + 4 > bytes.length) invalid()
    if (view.getUint32(at, true) !== 0x02014b50) break
    if (at + CENTRAL_HEADER > bytes.length) invalid()
    const method = view.getUint16(at + 10, true)
    const compressedSize = view.getUint32(at + 20, true)
    const uncompressedSize = view.getUint32(at + 24, true)
    const nameLength = view.getUint16(at + 28, true)
    const extraLength = view.getUint16(at + 30, true)
    const commentLength = view.getUint16(at + 32, true)
    const localOffset = view.getUint32(at + 42, true)
    const nameEnd = at + CENTRAL_HEADER + nameLength
    if (nameEnd > bytes.length) invalid()
    const name = decoder.decode(bytes.subarray(at + CENTRAL_HEADER, nameEnd))
    if (wanted(name)) entries.push({ name, method, compressedSize, uncompressedSize, dataStart: localDataStart(view, localOffset, compressedSize) })
    at = nameEnd + extraLength + commentLength
  }
  return entries
}

function localDataStart(view: DataView, localOffset: number, compressedSize: number): number {
  if (localOffset + LOCAL_HEADER > view.byteLength) invalid()
  if (view.getUint32(localOffset, true) !== 0x04034b50) invalid()
  const start = localOffset + LOCAL_HEADER + view.getUint16(localOffset + 26, true) + view.getUint16(localOffset + 28, true)
  if (start + compressedSize > view.byteLength) invalid()
  return start
}
