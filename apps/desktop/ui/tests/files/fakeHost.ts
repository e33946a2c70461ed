// An in-memory host that answers the commands of the file road as the real one does: bytes leave it
// as arrays of numbers, failures are its Chinese sentences, and byte arguments are checked. The
// package it zips is a stand-in archive (JSON), which only this host reads back; it seals and opens
// with the page's own envelope code, which the real host's envelope matches byte for byte.
import { createHash } from 'node:crypto'
import { headerLength, SEALED_OVERHEAD } from '../../src/envelope/envelopeLayout'
import { createFileEnvelope } from '../../src/envelope/fileEnvelope'
import type { HostInvoke } from '../../src/files/hostInvoke'
import { countingCrypto } from '../codec/cryptoFixture'

const ARCHIVE_MAGIC = 'FAKEZIP:'

export interface Call {
  name: string
  args: Record<string, unknown>
}

function bytesArg(name: string, key: string, value: unknown): number[] {
  const list = value instanceof Uint8Array ? Array.from(value) : value
  if (!Array.isArray(list) || !list.every((b) => Number.isInteger(b) && b >= 0 && b <= 255)) {
    throw `${name}: argument ${key} is not bytes`
  }
  return list as number[]
}

interface FakeArchive {
  document: number[]
  kind: unknown
  snapshot: number[] | null
  assets: { md5: string; data: number[] }[]
}

const envelope = createFileEnvelope(() => countingCrypto(23))

/** The stand-in archive of a package: what the real host zips. */
export function fakeArchive(archive: FakeArchive): Uint8Array {
  const names = archive.assets.map((a) => a.md5)
  if (new Set(names).size !== names.length) throw 'Duplicate entry name'
  return new TextEncoder().encode(ARCHIVE_MAGIC + JSON.stringify(archive))
}

function readArchive(bytes: Uint8Array): FakeArchive {
  const text = new TextDecoder().decode(bytes)
  if (!text.startsWith(ARCHIVE_MAGIC)) throw '不是有效的 .tv 包：Not a zip archive'
  const archive = JSON.parse(text.slice(ARCHIVE_MAGIC.length))
  if (!archive.document?.length) throw '包内缺少 document.bin'
  return archive
}

export function createFakeHost(options: { localSecret?: string } = {}) {
  const files = new Map<string, Uint8Array>()
  const assets = new Map<string, Uint8Array>()
  const appData = new Map<string, string>()
  const calls: Call[] = []
  const dialogAnswers: (string | null)[] = []
  /** Commands that fail with the given sentence; cleared by the test. */
  const failures = new Map<string, string | ((args: Record<string, unknown>) => string | null)>()
  /** Every password open_document_file tried, in order. */
  const triedPasswords: string[] = []
  let secret = options.localSecret ?? 'local-package-key-of-this-machine-0123456789='

  const failure = (name: string, args: Record<string, unknown>) => {
    const f = failures.get(name)
    return typeof f === 'function' ? f(args) : (f ?? null)
  }

  const handlers: Record<string, (args: Record<string, unknown>) => unknown> = {
    read_file_bytes: ({ path }) => {
      const data = files.get(String(path))
      if (!data) throw '读取文件失败：No such file or directory'
      return Array.from(data)
    },
    document_file_id: ({ path }) => {
      const data = files.get(String(path))
      if (!data) throw '读取文件失败：No such file or directory'
      return { fileId: envelope.isEnvelope(data) ? envelope.envelopeFileId(data) : null }
    },
    asset_import: ({ path }) => {
      const data = files.get(String(path))
      if (!data) throw '读取文件失败：No such file or directory'
      const md5 = createHash('md5').update(data).digest('hex')
      if (!assets.has(md5)) assets.set(md5, data)
      return { md5, data: Array.from(data) }
    },
    write_file_bytes: ({ path, data }) => {
      files.set(String(path), Uint8Array.from(bytesArg('write_file_bytes', 'data', data)))
      return null
    },
    save_document_file: async ({ path, document, kind, snapshot, assets: keys, password, fileId, label }) => {
      const missingAssets: string[] = []
      const packed: { md5: string; data: number[] }[] = []
      for (const md5 of new Set(keys as string[])) {
        const data = assets.get(md5)
        if (data) packed.push({ md5, data: Array.from(data) })
        else missingAssets.push(md5)
      }
      const archive = fakeArchive({
        document: bytesArg('save_document_file', 'document', document),
        kind,
        snapshot: snapshot == null ? null : bytesArg('save_document_file', 'snapshot', snapshot),
        assets: packed,
      })
      if (typeof password !== 'string' || password === '') throw '保存失败：本机文件密钥为空'
      files.set(String(path), await envelope.wrapEnvelope(archive, password, (fileId as string | null) ?? null, (label as string | null) ?? null))
      return { missingAssets }
    },
    open_document_file: async ({ path, passwords, storeAssets }) => {
      const bytes = files.get(String(path))
      if (!bytes) throw '读取文件失败：No such file or directory'
      let pkg = bytes
      let password: number | null = null
      if (envelope.isEnvelope(bytes)) {
        const fileId = envelope.envelopeFileId(bytes)
        const label = envelope.envelopeLabel(bytes)
        const header = headerLength(bytes)
        if (header === null || bytes.length < header + SEALED_OVERHEAD) return { opened: false, damaged: true, fileId, label }
        const list = passwords as string[]
        for (let i = 0; i < list.length && password === null; i++) {
          if (list[i] === '') continue
          triedPasswords.push(list[i])
          const unsealed = await envelope.unwrapEnvelope(bytes, list[i])
          if (unsealed) {
            pkg = unsealed
            password = i
          }
        }
        if (password === null) return { opened: false, damaged: false, fileId, label }
      }
      const archive = readArchive(pkg)
      const stored: string[] = []
      const skipped: { md5: string; reason: string }[] = []
      for (const asset of archive.assets) {
        if (storeAssets === false) {
          stored.push(asset.md5)
        } else if (!/^[0-9a-fA-F]{32}$/.test(asset.md5)) {
          skipped.push({ md5: asset.md5, reason: '资源标识不合法' })
        } else {
          if (!assets.has(asset.md5)) assets.set(asset.md5, Uint8Array.from(asset.data))
          stored.push(asset.md5)
        }
      }
      return { opened: true, password, document: archive.document, kind: archive.kind ?? '', snapshot: archive.snapshot, assets: stored, skipped }
    },
    asset_read: ({ md5 }) => {
      const data = assets.get(String(md5))
      return data ? Array.from(data) : null
    },
    asset_write: ({ data }) => {
      const bytes = Uint8Array.from(bytesArg('asset_write', 'data', data))
      const md5 = createHash('md5').update(bytes).digest('hex')
      if (!assets.has(md5)) assets.set(md5, bytes)
      return md5
    },
    asset_write_bytes: ({ md5, data }) => {
      if (!/^[0-9a-fA-F]{32}$/.test(String(md5))) throw '资源标识不合法'
      if (!assets.has(String(md5))) assets.set(String(md5), Uint8Array.from(bytesArg('asset_write_bytes', 'data', data)))
      return null
    },
    local_secret: () => secret,
    read_app_data: ({ name }) => appData.get(String(name)) ?? '',
    write_app_data: ({ name, text }) => {
      appData.set(String(name), String(text))
      return null
    },
    'dialog:open': () => dialogAnswers.shift() ?? null,
    'dialog:save': () => dialogAnswers.shift() ?? null,
    print_document: () => ({ printed: true }),
    print_job_open: () => ({}),
    print_job_picture: ({ data }) => ({ picture: createHash('sha256').update(Uint8Array.from(bytesArg('print_job_picture', 'data', data))).digest('hex') }),
    print_job_pages: () => ({ pages: 1 }),
    print_job_run: () => ({ printed: false }),
    print_job_discard: () => ({}),
  }

  const invoke: HostInvoke = async <T,>(name: string, args: Record<string, unknown> = {}) => {
    calls.push({ name, args })
    const failed = failure(name, args)
    if (failed) throw failed
    const handler = handlers[name]
    if (!handler) throw `command ${name} not found`
    return handler(args) as T
  }

  return {
    invoke,
    files,
    assets,
    appData,
    calls,
    triedPasswords,
    dialogAnswers,
    failures,
    setLocalSecret: (value: string) => (secret = value),
    /** Stores bytes as an asset and gives the key. */
    putAsset(bytes: Uint8Array) {
      const md5 = createHash('md5').update(bytes).digest('hex')
      assets.set(md5, bytes)
      return md5
    },
    callNames: () => calls.map((c) => c.name),
  }
}

export type FakeHost = ReturnType<typeof createFakeHost>
