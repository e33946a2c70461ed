import { readFileSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import { CODE_FITS_BUT_FAILS, DAMAGED_ENVELOPE } from '../../src/files/documentFiles'
import { NeedsPasswordError } from '../../src/files/needsPasswordError'
import { normaliseDocument } from '../../src/model/documentNormalise'
import { createFakeHost, fakeArchive } from './fakeHost'
import { envelope, fileRoad, passCodes, sampleDocument, transport } from './fileRoad'

const text = (bytes: Uint8Array) => new TextDecoder().decode(bytes)
const copy = <T>(value: T): T => structuredClone(value)

/** A bare package made by hand, as another program version may have written it. */
async function packageBytes(doc: object, kind: string, snapshot: Uint8Array | null = null) {
  const document = await transport.encode(doc, '')
  return fakeArchive({ document: Array.from(document), kind, snapshot: snapshot && Array.from(snapshot), assets: [] })
}
const saveCall = (road: ReturnType<typeof fileRoad>) => road.host.calls.find((c) => c.name === 'save_document_file')!

describe('writing and reading a document file', () => {
  it('saves a document with its assets and opens it again equal, its assets put back', async () => {
    const road = fileRoad({ label: '测试环境' })
    const doc = sampleDocument(road.host)
    const snapshot = { refs: { vars: { a: 1 }, refs: {} }, shared: [] }
    const result = await road.service.writeDocumentFile('/w/底座.tv', doc, 'doc', snapshot)
    expect(result.missingAssets).toEqual([])
    expect(doc.id).toMatch(/^[0-9a-f]{32}$/)

    const file = road.host.files.get('/w/底座.tv')!
    expect(text(file.subarray(0, 8))).toBe('QUONENC4')
    expect(envelope.envelopeFileId(file)).toBe(doc.id)
    expect(envelope.envelopeLabel(file)).toBe('测试环境')
    // The host reads the assets from its store: only their keys cross, with the password to seal with.
    const save = saveCall(road)
    const [drawing, , image] = [doc.pages[0].blocks[0].drawing!, null, doc.pages[1].blocks[1].image!]
    expect(save.args.assets).toEqual([drawing.md5, drawing.imageMd5, image.md5])
    expect(save.args.kind).toBe('doc')
    expect(save.args.password).toBe(await road.service.savePassword())
    expect(road.host.callNames()).not.toContain('asset_read')

    const stored = new Map(road.host.assets)
    road.host.assets.clear()
    const opened = await road.service.readDocumentFile('/w/底座.tv')
    expect(opened.doc).toEqual(normaliseDocument(copy(doc)))
    expect(opened.kind).toBe('doc')
    expect(opened.snapshot).toEqual(snapshot)
    expect(road.host.assets).toEqual(stored)
    expect(road.warnings).toEqual([])
  })

  it('keeps a given id and writes version 3 when no label is set', async () => {
    const road = fileRoad()
    const doc = sampleDocument(road.host, { id: 'ab'.repeat(16) })
    await road.service.writeDocumentFile('/w/a.tvx', doc, 'template', null)
    const file = road.host.files.get('/w/a.tvx')!
    expect(text(file.subarray(0, 8))).toBe('QUONENC3')
    expect(envelope.envelopeFileId(file)).toBe('ab'.repeat(16))
    expect(saveCall(road).args.snapshot).toBeNull()
    expect((await road.service.readDocumentFile('/w/a.tvx')).snapshot).toBeNull()
  })

  it('writes with the environment passphrase when one is set, else with the local package key', async () => {
    const withPassphrase = fileRoad({ passphrase: 'env-pass' })
    await withPassphrase.service.writeDocumentFile('/w/a.tv', sampleDocument(withPassphrase.host), 'doc', null)
    expect(await envelope.unwrapEnvelope(withPassphrase.host.files.get('/w/a.tv')!, 'env-pass')).not.toBeNull()
    expect(withPassphrase.host.callNames()).not.toContain('local_secret')

    const withKey = fileRoad()
    await withKey.service.writeDocumentFile('/w/a.tv', sampleDocument(withKey.host), 'doc', null)
    await withKey.service.writeDocumentFile('/w/b.tv', sampleDocument(withKey.host), 'doc', null)
    expect(await envelope.unwrapEnvelope(withKey.host.files.get('/w/b.tv')!, await withKey.service.savePassword())).not.toBeNull()
    expect(withKey.host.callNames().filter((n) => n === 'local_secret')).toHaveLength(1)
  })

  it('fails a save with the host sentence when the local package key cannot be had, and asks again later', async () => {
    const road = fileRoad()
    road.host.failures.set('local_secret', '无法写入包密钥：Permission denied')
    await expect(road.service.writeDocumentFile('/w/a.tv', sampleDocument(road.host), 'doc', null)).rejects.toBe(
      '无法写入包密钥：Permission denied',
    )
    expect(road.host.files.has('/w/a.tv')).toBe(false)
    road.host.failures.clear()
    await road.service.writeDocumentFile('/w/a.tv', sampleDocument(road.host), 'doc', null)
    expect(road.host.files.has('/w/a.tv')).toBe(true)
  })

  it('refuses to seal a file with an empty password', async () => {
    const road = fileRoad()
    road.host.setLocalSecret('  ')
    await expect(road.service.writeDocumentFile('/w/a.tv', sampleDocument(road.host), 'doc', null)).rejects.toThrow(
      '保存失败：本机文件密钥为空',
    )
    expect(road.host.files.has('/w/a.tv')).toBe(false)
  })

  it('saves a document whose asset cannot be read, and names that asset in a warning', async () => {
    const road = fileRoad()
    const doc = sampleDocument(road.host)
    const image = doc.pages[1].blocks[1].image!.md5
    const preview = doc.pages[0].blocks[0].drawing!.imageMd5
    road.host.assets.delete(image)
    road.host.assets.delete(preview)
    const result = await road.service.writeDocumentFile('/w/a.tv', doc, 'doc', null)
    expect(result.missingAssets).toEqual([preview, image])
    expect(road.warnings).toHaveLength(1)
    expect(road.warnings[0]).toContain(preview)
    expect(road.warnings[0]).toContain(image)
    road.host.assets.clear()
    await road.service.readDocumentFile('/w/a.tv')
    expect([...road.host.assets.keys()]).toEqual([doc.pages[0].blocks[0].drawing!.md5])
  })
})

describe('reference drawings of the snapshot', () => {
  it('are packed, so a document saved, reopened and saved again still carries them', async () => {
    const road = fileRoad()
    const doc = sampleDocument(road.host)
    const referenced = road.host.putAsset(new TextEncoder().encode('AC1027 referenced drawing'))
    const shared = doc.pages[0].blocks[0].drawing!.md5
    const snapshot = {
      refs: { vars: {}, refs: { r1: { resolved: true, md5: referenced, name: '外购件.dwg' }, r2: { resolved: true, md5: shared }, r3: { resolved: false } } },
    }
    await road.service.writeDocumentFile('/w/a.tv', doc, 'doc', snapshot)

    road.host.assets.clear()
    const opened = await road.service.readDocumentFile('/w/a.tv')
    expect(road.host.assets.has(referenced)).toBe(true)
    road.host.calls.length = 0
    await road.service.writeDocumentFile('/w/b.tv', opened.doc, 'doc', opened.snapshot)
    const zipped = saveCall(road).args.assets
    // Each key once: the drawing the document itself shows is not packed a second time.
    expect(zipped).toEqual([shared, doc.pages[0].blocks[0].drawing!.imageMd5, doc.pages[1].blocks[1].image!.md5, referenced])
    road.host.assets.clear()
    await road.service.readDocumentFile('/w/b.tv')
    expect(road.host.assets.has(referenced)).toBe(true)
  })
})

describe('opening files', () => {
  it.each([
    ['a ".TVX" name, whatever the package says', '/w/A.TVX', 'doc', {}, 'template'],
    ['a package kind "template"', '/w/a.tv', 'template', {}, 'template'],
    ['no package kind but a template type', '/w/a.tv', '', { templateType: '全文' }, 'template'],
    ['no package kind, no template type', '/w/a.tv', '', {}, 'doc'],
    ['an unknown package kind', '/w/a.tv', 'other', {}, 'doc'],
  ])('gives the kind of %s', async (_what, path, packageKind, extra, kind) => {
    const road = fileRoad()
    road.host.files.set(path, await packageBytes({ title: 't', pages: [], ...extra }, packageKind))
    expect((await road.service.readDocumentFile(path)).kind).toBe(kind)
  })

  it.each([
    ['no snapshot', null],
    ['a snapshot that is not JSON', new TextEncoder().encode('{not json')],
    ['a snapshot that is not UTF-8', Uint8Array.from([0xff, 0xfe, 0x7b])],
  ])('opens a bare package with %s and snapshot null', async (_what, snapshot) => {
    const road = fileRoad()
    road.host.files.set('/w/a.tv', await packageBytes({ title: '裸包', pages: [] }, 'doc', snapshot))
    const opened = await road.service.readDocumentFile('/w/a.tv')
    expect(opened.doc.title).toBe('裸包')
    expect(opened.snapshot).toBeNull()
  })

  it('asks for a pass code for a file of another installation, naming its environment, and opens with the code', async () => {
    const road = fileRoad({ passphrase: 'our-pass' })
    const doc = sampleDocument(road.host, { id: 'cd'.repeat(16) })
    const other = fileRoad({ label: '生产环境', host: createFakeHost({ localSecret: 'their-local-package-key-0123456789abcdef==' }) })
    await other.service.writeDocumentFile('/w/their.tv', copy(doc), 'doc', null)
    road.host.files.set('/w/their.tv', other.host.files.get('/w/their.tv')!)

    const error = await road.service.readDocumentFile('/w/their.tv').catch((e: unknown) => e)
    expect(error).toBeInstanceOf(NeedsPasswordError)
    expect((error as Error).name).toBe('NeedsPasswordError')
    expect((error as Error).message).toBe('这份文件由「生产环境」环境导出，请在那个环境打开文件后点「复制动态口令」再粘贴')

    const { code } = await passCodes.makePassCode(await other.service.savePassword(), { fileId: doc.id })
    const opened = await road.service.readDocumentFile('/w/their.tv', code)
    expect(opened.doc).toEqual(normaliseDocument(copy(doc)))
  })

  it('gives the general pass-code message for an unlabelled file and refuses a code of another file', async () => {
    const other = fileRoad({ host: createFakeHost({ localSecret: 'their-local-package-key-0123456789abcdef==' }) })
    await other.service.writeDocumentFile('/w/their.tv', sampleDocument(other.host, { id: 'ef'.repeat(16) }), 'doc', null)
    const road = fileRoad()
    road.host.files.set('/w/their.tv', other.host.files.get('/w/their.tv')!)
    const { code } = await passCodes.makePassCode(await other.service.savePassword(), { fileId: 'another-file' })
    await expect(road.service.readDocumentFile('/w/their.tv', code)).rejects.toThrow(
      new NeedsPasswordError('该文件由其他环境加密导出，需要动态口令'),
    )
  })

  it('skips an asset the store refuses with a warning naming it, and still opens the document', async () => {
    const road = fileRoad()
    const document = await transport.encode({ title: 'x', pages: [] }, '')
    const good = { md5: 'a'.repeat(32), data: [1, 2, 3] }
    const bad = { md5: '../../escape', data: [4] }
    road.host.files.set('/w/a.tv', fakeArchive({ document: Array.from(document), kind: 'doc', snapshot: null, assets: [bad, good] }))
    const opened = await road.service.readDocumentFile('/w/a.tv')
    expect(opened.doc.title).toBe('x')
    expect(opened.skippedAssets).toEqual(['../../escape'])
    expect(road.host.assets.get('a'.repeat(32))).toEqual(Uint8Array.from([1, 2, 3]))
    expect(road.warnings).toHaveLength(1)
    expect(road.warnings[0]).toContain('../../escape')
    expect(road.warnings[0]).toBe('以下素材未能放入素材库，已跳过：../../escape（资源标识不合法）')
  })

  it.each([
    ['a missing file', () => undefined, '读取文件失败：No such file or directory'],
    ['bytes that are no package', () => new TextEncoder().encode('hello'), '不是有效的 .tv 包：Not a zip archive'],
  ])('throws the host sentence unchanged for %s', async (_what, bytes, message) => {
    const road = fileRoad()
    const data = bytes()
    if (data) road.host.files.set('/w/a.tv', data)
    await expect(road.service.readDocumentFile('/w/a.tv')).rejects.toBe(message)
  })

  it.each([
    ['the magic alone', () => 8, 'damaged'],
    ['the header alone', (h: number) => h, 'damaged'],
    ['one byte short of salt, IV and tag', (h: number) => h + 43, 'damaged'],
    ['salt, IV and tag but no content', (h: number) => h + 44, 'pass code'],
    ['all but its last byte', (_h: number, length: number) => length - 1, 'pass code'],
  ])('a file of this installation cut to %s is %s', async (_what, cut, outcome) => {
    const road = fileRoad({ label: '车间环境' })
    await road.service.writeDocumentFile('/w/a.tv', sampleDocument(road.host, { id: 'ab'.repeat(16) }), 'doc', null)
    const whole = road.host.files.get('/w/a.tv')!
    const header = 8 + 1 + 32 + 1 + new TextEncoder().encode('车间环境').length
    road.host.files.set('/w/a.tv', whole.subarray(0, cut(header, whole.length)))
    const error = await road.service.readDocumentFile('/w/a.tv').catch((e: unknown) => e)
    // Only a file too short to hold what any password unseals is known to be damaged; a longer one
    // may be sealed under another installation's key, so the pass code is asked for.
    if (outcome === 'damaged') expect(error).toEqual(new Error(DAMAGED_ENVELOPE))
    else expect(error).toBeInstanceOf(NeedsPasswordError)
    // No password is tried on a file too short to hold its sealed part.
    expect(road.host.triedPasswords.length > 0).toBe(outcome !== 'damaged')
  })

  // One byte of the sealed part flipped (in the salt, the tag, the ciphertext), or the whole sealed
  // part of another file behind this file's header.
  it.each([
    ['its salt', 0],
    ['its tag', 16 + 12 + 3],
    ['its ciphertext', 200],
    ['its last byte', -1],
  ])('a file of this environment with a byte of %s flipped is named damaged, and no code is asked for', async (_what, at) => {
    const road = fileRoad({ label: '车间环境', passphrase: 'env-pass' })
    await road.service.writeDocumentFile('/w/a.tv', sampleDocument(road.host, { id: 'ab'.repeat(16) }), 'doc', null)
    const file = Uint8Array.from(road.host.files.get('/w/a.tv')!)
    const header = 8 + 1 + 32 + 1 + new TextEncoder().encode('车间环境').length
    const where = at < 0 ? file.length + at : header + at
    file[where] ^= 0x01
    road.host.files.set('/w/a.tv', file)
    await expect(road.service.readDocumentFile('/w/a.tv')).rejects.toEqual(new Error(DAMAGED_ENVELOPE))
    // A code pasted all the same changes nothing.
    const { code } = await passCodes.makePassCode('env-pass', { fileId: 'ab'.repeat(16) })
    await expect(road.service.readDocumentFile('/w/a.tv', code)).rejects.toEqual(new Error(DAMAGED_ENVELOPE))
  })

  it.each<[string, { label?: string; passphrase?: string }]>([
    ['another environment', { label: '总部环境', passphrase: 'their-pass' }],
    ['no environment', { passphrase: 'their-pass' }],
    ['this environment\'s label on a machine without a passphrase', { label: '车间环境' }],
  ])('a file of %s that this one cannot open still asks for its pass code', async (_what, writer) => {
    const theirs = fileRoad({ ...writer, host: createFakeHost({ localSecret: 'their-local-key' }) })
    await theirs.service.writeDocumentFile('/w/a.tv', sampleDocument(theirs.host), 'doc', null)
    const road = fileRoad({ label: '车间环境', passphrase: writer.label === '车间环境' ? '' : 'env-pass' })
    road.host.files.set('/w/a.tv', theirs.host.files.get('/w/a.tv')!)
    await expect(road.service.readDocumentFile('/w/a.tv')).rejects.toBeInstanceOf(NeedsPasswordError)
  })

  it('a valid pass code made for the file that still does not open it says the file may be damaged', async () => {
    const theirs = fileRoad({ label: '总部环境', passphrase: 'their-pass' })
    await theirs.service.writeDocumentFile('/w/a.tv', sampleDocument(theirs.host, { id: 'cd'.repeat(16) }), 'doc', null)
    const file = Uint8Array.from(theirs.host.files.get('/w/a.tv')!)
    const { code } = await passCodes.makePassCode('their-pass', { fileId: 'cd'.repeat(16) })
    const road = fileRoad({ label: '车间环境', passphrase: 'env-pass' })
    road.host.files.set('/w/a.tv', file)
    expect((await road.service.readDocumentFile('/w/a.tv', code)).doc.id).toBe('cd'.repeat(16))
    file[file.length - 1] ^= 0x01
    await expect(road.service.readDocumentFile('/w/a.tv', code)).rejects.toEqual(new Error(CODE_FITS_BUT_FAILS))
    // A code made for another file, or the wrong text, still asks again.
    const other = await passCodes.makePassCode('their-pass', { fileId: 'ef'.repeat(16) })
    await expect(road.service.readDocumentFile('/w/a.tv', other.code)).rejects.toBeInstanceOf(NeedsPasswordError)
    await expect(road.service.readDocumentFile('/w/a.tv', 'TV1-NOTACODE')).rejects.toBeInstanceOf(NeedsPasswordError)
  })

  it('throws the codec message for a package whose payload is no transport record', async () => {
    const road = fileRoad()
    road.host.files.set('/w/a.tv', fakeArchive({ document: [1, 2, 3], kind: 'doc', snapshot: null, assets: [] }))
    await expect(road.service.readDocumentFile('/w/a.tv')).rejects.toThrow('quonTransport: 载荷过短，无法解密')
  })
})

describe('a pass code opens only the document it was made for', () => {
  const THEIR_KEY = 'their-local-package-key-0123456789abcdef=='
  const theirHost = () => createFakeHost({ localSecret: THEIR_KEY })

  /** Files A and B written by another installation, and a pass code made there for A. */
  async function twoFilesAndACodeForA() {
    const theirs = fileRoad({ label: '车间环境', host: theirHost() })
    const a = sampleDocument(theirs.host, { id: 'aa'.repeat(16), title: 'A' })
    const b = sampleDocument(theirs.host, { id: 'bb'.repeat(16), title: 'B' })
    await theirs.service.writeDocumentFile('/w/a.tv', a, 'doc', null)
    await theirs.service.writeDocumentFile('/w/b.tv', b, 'doc', null)
    const { code } = await passCodes.makePassCode(THEIR_KEY, { fileId: envelope.envelopeFileId(theirs.host.files.get('/w/a.tv')!) })
    return { a: theirs.host.files.get('/w/a.tv')!, b: theirs.host.files.get('/w/b.tv')!, code }
  }

  /** B's sealed part behind another header: A's id in place of B's, or the bare version-2 magic. */
  function withHeader(file: Uint8Array, header: Uint8Array) {
    const idLength = file[8]
    const labelLength = file[9 + idLength]
    const sealed = file.subarray(10 + idLength + labelLength)
    return Uint8Array.from([...header, ...sealed])
  }
  const v4Header = (id: string, label: string) => {
    const bytes = (t: string) => [...new TextEncoder().encode(t)]
    return Uint8Array.from([...bytes('QUONENC4'), id.length, ...bytes(id), bytes(label).length, ...bytes(label)])
  }

  it.each([
    ['file A itself', (f: { a: Uint8Array }) => f.a, 'A'],
    ['file B with its header id edited to A\'s', (f: { b: Uint8Array }) => withHeader(f.b, v4Header('aa'.repeat(16), '车间环境')), null],
    ['file B with its header cut to version 2', (f: { b: Uint8Array }) => withHeader(f.b, new TextEncoder().encode('QUONENC2')), null],
  ])('the code made for A on %s', async (_what, pick, opensAs) => {
    const files = await twoFilesAndACodeForA()
    const road = fileRoad()
    road.host.files.set('/w/x.tv', pick(files as never))
    const reading = road.service.readDocumentFile('/w/x.tv', files.code)
    if (opensAs) {
      expect((await reading).doc.title).toBe(opensAs)
    } else {
      const error = await reading.catch((e: unknown) => e)
      expect(error).toBeInstanceOf(NeedsPasswordError)
      expect(road.host.assets.size).toBe(0)  // nothing of B reached the asset store
    }
  })

  it('a document id longer than the header holds is compared as the header cuts it', async () => {
    const theirs = fileRoad({ host: theirHost() })
    const id = '工'.repeat(41) // 123 bytes: the header keeps 120, ending inside the 41st character
    await theirs.service.writeDocumentFile('/w/long.tv', sampleDocument(theirs.host, { id }), 'doc', null)
    const file = theirs.host.files.get('/w/long.tv')!
    const { code } = await passCodes.makePassCode(THEIR_KEY, { fileId: envelope.envelopeFileId(file) })
    const road = fileRoad()
    road.host.files.set('/w/long.tv', file)
    expect((await road.service.readDocumentFile('/w/long.tv', code)).doc.id).toBe(id)
  })

  const fixtures = JSON.parse(readFileSync(new URL('./fixtures/envelopes-v2-v4.json', import.meta.url), 'utf8')) as {
    password: string
    files: Record<'v2' | 'v3' | 'v4', string>
  }
  it.each(['v2', 'v3', 'v4'] as const)('an envelope of %s written before the binding still opens, by key and by pass code', async (version) => {
    const file = Uint8Array.from(Buffer.from(fixtures.files[version], 'base64'))
    expect(text(file.subarray(0, 8))).toBe(`QUONENC${version.slice(1)}`)
    const writer = fileRoad({ host: createFakeHost({ localSecret: fixtures.password }) })
    writer.host.files.set('/w/old.tv', file)
    expect((await writer.service.readDocumentFile('/w/old.tv')).doc.title).toBe(`版本 ${version.slice(1)} 的文件`)

    // In another installation: the code the writer copies for this file (bound when the header names an id).
    const { code } = await passCodes.makePassCode(fixtures.password, { fileId: await writer.service.fileIdOfFile('/w/old.tv') })
    const road = fileRoad()
    road.host.files.set('/w/old.tv', file)
    await expect(road.service.readDocumentFile('/w/old.tv')).rejects.toBeInstanceOf(NeedsPasswordError)
    expect((await road.service.readDocumentFile('/w/old.tv', code)).doc.title).toBe(`版本 ${version.slice(1)} 的文件`)
  })
})

describe('passwords and pass codes offered to the host', () => {
  const THEIR_KEY = 'their-local-package-key-0123456789abcdef=='

  /** A file of another installation with the given header id (null: a version-2 header). */
  async function theirFile(id: string | null) {
    const theirs = fileRoad({ host: createFakeHost({ localSecret: THEIR_KEY }) })
    await theirs.service.writeDocumentFile('/w/a.tv', sampleDocument(theirs.host, { id: id ?? 'ab'.repeat(16), title: '他们的' }), 'doc', null)
    const file = theirs.host.files.get('/w/a.tv')!
    if (id !== null) return file
    return Uint8Array.from([...new TextEncoder().encode('QUONENC2'), ...file.subarray(9 + file[8])])
  }

  it('offers each text once, trimmed, as a password, and a pass code among them only after they all fail', async () => {
    const road = fileRoad({ passphrase: 'env-pass' })
    road.host.files.set('/w/a.tv', await theirFile('ab'.repeat(16)))
    const { code } = await passCodes.makePassCode(THEIR_KEY, { fileId: 'ab'.repeat(16) })
    expect((await road.service.readDocumentFile('/w/a.tv', `\n${code}\n`)).doc.title).toBe('他们的')
    const local = (await road.host.invoke<string>('local_secret')).trim()
    // The code's password twice: once held to the document inside, once to store the assets.
    expect(road.host.triedPasswords).toEqual(['env-pass', local, code, THEIR_KEY, THEIR_KEY])
    const opens = road.host.calls.filter((c) => c.name === 'open_document_file').map((c) => c.args.storeAssets)
    expect(opens).toEqual([true, false, true])
  })

  it.each<[string, string | null, string | null, { lifetimeSeconds?: number }, boolean]>([
    ['a bound code on its own file', 'ab'.repeat(16), 'ab'.repeat(16), {}, true],
    ['a bound code on another file', 'ab'.repeat(16), 'cd'.repeat(16), {}, false],
    ['a bound code on a file whose header has no id, another document inside', null, 'cd'.repeat(16), {}, false],
    ['a bound code on a file whose header has no id, its document inside', null, 'ab'.repeat(16), {}, true],
    ['an unbound code on a file with an id', 'ab'.repeat(16), null, {}, false],
    ['an unbound code on a file without an id', null, null, {}, true],
    ['an expired code', 'ab'.repeat(16), 'ab'.repeat(16), { lifetimeSeconds: -60 }, false],
  ])('%s: opens %s', async (_what, headerId, codeId, options, opens) => {
    const road = fileRoad()
    road.host.files.set('/w/a.tv', await theirFile(headerId))
    const { code } = await passCodes.makePassCode(THEIR_KEY, { fileId: codeId, ...options })
    const reading = road.service.readDocumentFile('/w/a.tv', code)
    if (opens) {
      expect((await reading).doc.title).toBe('他们的')
      expect(road.host.assets.size).toBe(3)
    } else {
      await expect(reading).rejects.toBeInstanceOf(NeedsPasswordError)
      expect(road.host.assets.size).toBe(0)
    }
  })
})
