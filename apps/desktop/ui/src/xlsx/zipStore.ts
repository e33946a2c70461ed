import { crc32 } from './crc32'

export interface ZipEntry {
  name: string
  data: Uint8Array
}

const LOCAL_HEADER = 30
const CENTRAL_HEADER = 46
const END_RECORD = 22
const UTF8_NAMES = 0x0800
const DATE_1980_01_01 = 0x0021
const MAX_16 = 0xffff
const MAX_32 = 0xffffffff

/**
 * A ZIP archive of the entries, stored without compression. There is no ZIP64, so an archive
 * that would need it (more than 65,535 entries or 4 GiB) is refused rather than written broken.
 */
/**
 * The run of fields the local and the central header share, from the flags to the name length:
 * UTF-8 names, stored (no compression), midnight of 1980-01-01, the CRC and the size twice.
 */
function writeEntryFields(view: DataView, at: number, crc: number, size: number, nameLength: number): void {
  view.setUint16(at, UTF8_NAMES, true)
  view.setUint16(at + 2, 0, true)
  view.setUint16(at + 4, 0, true)
  view.setUint16(at + 6, DATE_1980_01_01, true)
  view.setUint32(at + 8, crc, true)
  view.setUint32(at + 12, size, true)
  view.setUint32(at + 16, size, true)
  view.setUint16(at + 20, nameLength, true)
}

export function zipStore(entries: readonly ZipEntry[]): Uint8Array {
  if (entries.length > MAX_16) throw new RangeError('ZIP 条目过多')
  const encoder = new TextEncoder()
  const names = entries.map((entry) => encoder.encode(entry.name))
  const crcs = entries.map((entry) => crc32(entry.data))
  let localSize = 0
  let centralSize = 0
  entries.forEach((entry, i) => {
    if (names[i].length > MAX_16) throw new RangeError('ZIP 条目名称过长')
    localSize += LOCAL_HEADER + names[i].length + entry.data.length
    centralSize += CENTRAL_HEADER + names[i].length
  })
  if (localSize + centralSize + END_RECORD > MAX_32) throw new RangeError('ZIP 文件过大')

  const out = new Uint8Array(localSize + centralSize + END_RECORD)
  const view = new DataView(out.buffer)
  const offsets: number[] = []
  let at = 0
  entries.forEach((entry, i) => {
    offsets.push(at)
    view.setUint32(at, 0x04034b50, true)
    view.setUint16(at + 4, 20, true)
    writeEntryFields(view, at + 6, crcs[i], entry.data.length, names[i].length)
    view.setUint16(at + 28, 0, true)
    out.set(names[i], at + LOCAL_HEADER)
    out.set(entry.data, at + LOCAL_HEADER + names[i].length)
    at += LOCAL_HEADER + names[i].length + entry.data.length
  })
  const centralStart = at
  entries.forEach((entry, i) => {
    view.setUint32(at, 0x02014b50, true)
    view.setUint16(at + 4, 20, true)
    view.setUint16(at + 6, 20, true)
    writeEntryFields(view, at + 8, crcs[i], entry.data.length, names[i].length)
    // extra length, comment length, disk number, internal and external attributes stay 0
    view.setUint32(at + 42, offsets[i], true)
    out.set(names[i], at + CENTRAL_HEADER)
    at += CENTRAL_HEADER + names[i].length
  })
  view.setUint32(at, 0x06054b50, true)
  view.setUint16(at + 8, entries.length, true)
  view.setUint16(at + 10, entries.length, true)
  view.setUint32(at + 12, at - centralStart, true)
  view.setUint32(at + 16, centralStart, true)
  return out
}
