// Walking MessagePack bytes without building their values: what a value is and how long, so a caller can
// count the entries of a record before decoding it. Only the headers are read; strings are turned into
// text only where the caller asks for a key.

export type HeadKind = 'map' | 'array' | 'text' | 'other'

export interface ValueHead {
  kind: HeadKind
  /** Entries of a map or an array, bytes of a text; 0 for the rest. */
  length: number
}

export class TruncatedMsgpack extends Error {}

const utf8 = new TextDecoder('utf-8')

export class MsgpackCursor {
  private readonly view: DataView
  at = 0

  constructor(private readonly bytes: Uint8Array) {
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength)
  }

  private need(count: number): void {
    if (this.at + count > this.bytes.length) throw new TruncatedMsgpack('MessagePack data ends inside a value')
  }

  private uint(size: 1 | 2 | 4): number {
    this.need(size)
    const value = size === 1 ? this.view.getUint8(this.at) : size === 2 ? this.view.getUint16(this.at) : this.view.getUint32(this.at)
    this.at += size
    return value
  }

  private pass(count: number): void {
    this.need(count)
    this.at += count
  }

  /**
   * Reads the header of the value at the cursor. After a map or an array the cursor is at its first
   * entry, after a text at its bytes; any other value is passed whole.
   */
  head(): ValueHead {
    const byte = this.uint(1)
    if (byte <= 0x7f || byte >= 0xe0) return { kind: 'other', length: 0 }
    if (byte <= 0x8f) return { kind: 'map', length: byte & 0x0f }
    if (byte <= 0x9f) return { kind: 'array', length: byte & 0x0f }
    if (byte <= 0xbf) return { kind: 'text', length: byte & 0x1f }
    switch (byte) {
      case 0xc0: case 0xc2: case 0xc3: return { kind: 'other', length: 0 }
      case 0xc4: this.pass(this.uint(1)); return { kind: 'other', length: 0 }
      case 0xc5: this.pass(this.uint(2)); return { kind: 'other', length: 0 }
      case 0xc6: this.pass(this.uint(4)); return { kind: 'other', length: 0 }
      case 0xc7: this.pass(this.uint(1) + 1); return { kind: 'other', length: 0 }
      case 0xc8: this.pass(this.uint(2) + 1); return { kind: 'other', length: 0 }
      case 0xc9: this.pass(this.uint(4) + 1); return { kind: 'other', length: 0 }
      case 0xca: case 0xce: case 0xd2: this.pass(4); return { kind: 'other', length: 0 }
      case 0xcb: case 0xcf: case 0xd3: this.pass(8); return { kind: 'other', length: 0 }
      case 0xcc: case 0xd0: this.pass(1); return { kind: 'other', length: 0 }
      case 0xcd: case 0xd1: this.pass(2); return { kind: 'other', length: 0 }
      case 0xd4: this.pass(2); return { kind: 'other', length: 0 }
      case 0xd5: this.pass(3); return { kind: 'other', length: 0 }
      case 0xd6: this.pass(5); return { kind: 'other', length: 0 }
      case 0xd7: this.pass(9); return { kind: 'other', length: 0 }
      case 0xd8: this.pass(17); return { kind: 'other', length: 0 }
      case 0xd9: return { kind: 'text', length: this.uint(1) }
      case 0xda: return { kind: 'text', length: this.uint(2) }
      case 0xdb: return { kind: 'text', length: this.uint(4) }
      case 0xdc: return { kind: 'array', length: this.uint(2) }
      case 0xdd: return { kind: 'array', length: this.uint(4) }
      case 0xde: return { kind: 'map', length: this.uint(2) }
      case 0xdf: return { kind: 'map', length: this.uint(4) }
      default: throw new TruncatedMsgpack(`MessagePack data holds the unused byte 0x${byte.toString(16)}`)
    }
  }

  /** The text whose header `head()` just read. */
  text(length: number): string {
    this.need(length)
    const text = utf8.decode(this.bytes.subarray(this.at, this.at + length))
    this.at += length
    return text
  }

  /** Passes the rest of a value whose header was just read. */
  passRest(head: ValueHead): void {
    if (head.kind === 'text') this.pass(head.length)
    else if (head.kind === 'array') this.passValues(head.length)
    else if (head.kind === 'map') this.passValues(head.length * 2)
  }

  /** Passes `count` whole values, however deeply they nest, without recursion. */
  passValues(count: number): void {
    let pending = count
    while (pending > 0) {
      pending -= 1
      const head = this.head()
      if (head.kind === 'text') this.pass(head.length)
      else if (head.kind === 'array') pending += head.length
      else if (head.kind === 'map') pending += head.length * 2
    }
  }

  /** The value at the cursor when it is a number (the cursor then past it), else null (value passed). */
  number(): number | null {
    const at = this.at
    this.need(1)
    const byte = this.bytes[at]
    if (byte <= 0x7f) return (this.at += 1), byte
    if (byte >= 0xe0) return (this.at += 1), byte - 0x100
    const read: Record<number, [number, (offset: number) => number]> = {
      0xca: [4, (o) => this.view.getFloat32(o)], 0xcb: [8, (o) => this.view.getFloat64(o)],
      0xcc: [1, (o) => this.view.getUint8(o)], 0xcd: [2, (o) => this.view.getUint16(o)],
      0xce: [4, (o) => this.view.getUint32(o)], 0xcf: [8, (o) => Number(this.view.getBigUint64(o))],
      0xd0: [1, (o) => this.view.getInt8(o)], 0xd1: [2, (o) => this.view.getInt16(o)],
      0xd2: [4, (o) => this.view.getInt32(o)], 0xd3: [8, (o) => Number(this.view.getBigInt64(o))],
    }
    const reader = read[byte]
    if (!reader) {
      this.passValues(1)
      return null
    }
    this.need(1 + reader[0])
    this.at += 1 + reader[0]
    return reader[1](at + 1)
  }

  /** The key at the cursor when it is a text (the cursor then at its value), else null (key passed). */
  key(): string | null {
    const head = this.head()
    if (head.kind === 'text') return this.text(head.length)
    this.passRest(head)
    return null
  }
}
