// Recognising drawing files and decoding DXF bytes to text.

/** Text that opens with a section: "0", a line break and "SECTION" (any case), after a BOM and blanks. */
export function isDxfText(text: string): boolean {
  const body = text.replace(/^\uFEFF/, '').replace(/^\s+/, '')
  return /^0[ \t]*(?:\r\n|\r|\n)+\s*SECTION/i.test(body)
}

/** A DWG file: at least 6 bytes starting with the version letters "AC10". */
export function isDwgBytes(bytes: Uint8Array): boolean {
  return bytes.length >= 6 && bytes[0] === 0x41 && bytes[1] === 0x43 && bytes[2] === 0x31 && bytes[3] === 0x30
}

// The header's version and code page are among its first variables, well inside this.
const HEADER_PROBE = 32 * 1024

function headerValue(head: string, name: string): string {
  const match = new RegExp(`\\$${name}[ \\t]*\\r?\\n[ \\t]*\\d+[ \\t]*\\r?\\n([^\\r\\n]*)`).exec(head)
  return match ? match[1].trim() : ''
}

/** The web view's label for a drawing code page ("ANSI_1251", "DOS866", ...), or '' when none fits. */
export function codePageLabel(codePage: string): string {
  const name = codePage.trim().toUpperCase()
  const ansi = /^ANSI_(\d+)$/.exec(name)
  if (ansi) {
    const number = Number(ansi[1])
    const labels: Record<number, string> = { 874: 'windows-874', 932: 'shift_jis', 936: 'gbk', 949: 'euc-kr', 950: 'big5' }
    if (labels[number]) return labels[number]
    if (number >= 1250 && number <= 1258) return `windows-${number}`
    return ''
  }
  const dos = /^DOS(\d+)$/.exec(name)
  if (dos) return `ibm${dos[1]}`
  if (name === 'GB2312') return 'gbk'
  if (name === 'BIG5') return 'big5'
  if (/^ISO8859-\d+$/.test(name)) return `iso-8859-${name.slice(8)}`
  return ''
}

function decoderFor(label: string): TextDecoder | null {
  try {
    return new TextDecoder(label)
  } catch {
    return null
  }
}

/**
 * Drawings before AC1021 store their texts in the code page the header names; from AC1021 on they
 * are UTF-8. A named code page that the web view knows (ANSI_1252 as windows-1252 like the others)
 * is used for the older ones, and for newer ones whose bytes are not UTF-8 after all; otherwise UTF-8,
 * and GBK when UTF-8 does not fit.
 */
export function decodeDrawingText(bytes: Uint8Array): string {
  // Only ASCII names and values are looked for: any single-byte reading of the bytes will do.
  const head = new TextDecoder('latin1').decode(bytes.subarray(0, HEADER_PROBE))
  const version = headerValue(head, 'ACADVER').toUpperCase()
  const codePage = headerValue(head, 'DWGCODEPAGE')
  const label = codePage ? codePageLabel(codePage) : ''
  const declared = label ? decoderFor(label) : null
  const older = !/^AC\d{4}$/.test(version) || version < 'AC1021'
  // Every code page reads ASCII alike, and UTF-8 decoding gives the compact string the reader scans fastest.
  if (older && declared && !isAscii(bytes)) return declared.decode(bytes)
  // A strict decoder stops at the first byte that is not UTF-8, instead of a second pass looking for
  // replacement characters (which valid UTF-8 may hold on purpose).
  try {
    return STRICT_UTF8.decode(bytes)
  } catch {
    if (declared) return declared.decode(bytes)
    const gbk = decoderFor('gbk')
    return gbk ? gbk.decode(bytes) : new TextDecoder('utf-8').decode(bytes)
  }
}

const STRICT_UTF8 = new TextDecoder('utf-8', { fatal: true })

function isAscii(bytes: Uint8Array): boolean {
  // Four bytes at a time where the buffer allows it: the check reads the whole file.
  let i = 0
  const misaligned = bytes.byteOffset % 4
  if (misaligned === 0 && bytes.length >= 64) {
    const words = new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.length >> 2)
    for (let k = 0; k < words.length; k++) if (words[k] & 0x80808080) return false
    i = words.length << 2
  }
  for (; i < bytes.length; i++) if (bytes[i] > 0x7f) return false
  return true
}
