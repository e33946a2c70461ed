// An in-memory host that answers the commands of the file road as the real one does: bytes leave it
// as arrays of numbers, failures are its Chinese sentences, and byte arguments are checked. The
// package it zips is a stand-in archive (JSON), which only this host reads back.
import { createHash } from 'node:crypto'
import type { HostInvoke } from '../../src/files/hostInvoke'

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

export function createFakeHost(options: { localSecret?: string } = {}) {
  const files = new Map<string, Uint8Array>()
  const assets = new Map<string, Uint8Array>()
  const appData = new Map<string, string>()
  const calls: Call[] = []
  const dialogAnswers: (string | null)[] = []
  /** Commands that fail with the given sentence; cleared by the test. */
  const failures = new Map<string, string | ((args: Record<string, unknown>) => string | null)>()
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
    zip_package: ({ document, kind, snapshot, assets: list }) => {
      const archive = {
        document: bytesArg('zip_package', 'document', document),
        kind,
        snapshot: snapshot == null ? null : bytesArg('zip_package', 'snapshot', snapshot),
        assets: (list as { md5: string; data: unknown }[]).map((a) => ({ md5: a.md5, data: bytesArg('zip_package', 'assets', a.data) })),
      }
      const names = archive.assets.map((a) => a.md5)
      if (new Set(names).size !== names.length) throw 'Duplicate entry name'
      return Array.from(new TextEncoder().encode(ARCHIVE_MAGIC + JSON.stringify(archive)))
    },
    unzip_package: ({ data }) => {
      const text = new TextDecoder().decode(Uint8Array.from(bytesArg('unzip_package', 'data', data)))
      if (!text.startsWith(ARCHIVE_MAGIC)) throw '不是有效的 .tv 包：Not a zip archive'
      const archive = JSON.parse(text.slice(ARCHIVE_MAGIC.length))
      if (!archive.document?.length) throw '包内缺少 document.bin'
      return { document: archive.document, kind: archive.kind ?? '', snapshot: archive.snapshot, assets: archive.assets }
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
      if (!/^[0-9a-fA-F]{32}$/.test(String(md5))) throw '素材键不合法'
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
