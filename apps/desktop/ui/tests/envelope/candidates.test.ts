import { describe, expect, it } from 'vitest'
import { openWithCandidatesUsing, unwrapWithCandidatesUsing } from '../../src/envelope/candidates'
import { createFileEnvelope } from '../../src/envelope/fileEnvelope'
import { createPassCodes } from '../../src/envelope/passCodes'
import { countingCrypto } from '../codec/cryptoFixture'

const T0 = 1_765_000_000
const now = { ms: T0 * 1000 }
const envelope = createFileEnvelope(() => countingCrypto(1))
const passCodes = createPassCodes({ keyText: () => 'eighteen-ascii-key', crypto: () => countingCrypto(2), now: () => now.ms })
const pkg = new Uint8Array([80, 75, 3, 4, 1, 2, 3])

/** Unwraps through the envelope, recording every password tried. */
async function open(data: Uint8Array, candidates: (string | null | undefined)[]) {
  const tried: string[] = []
  const recording = {
    envelopeFileId: envelope.envelopeFileId,
    unwrapEnvelope: (bytes: Uint8Array, password: string) => (tried.push(password), envelope.unwrapEnvelope(bytes, password)),
  }
  return { result: await unwrapWithCandidatesUsing(recording, passCodes, data, candidates), tried }
}

describe('unwrapWithCandidates', () => {
  it('tries each text trimmed, once, as a password before reading it as a pass code', async () => {
    const file = await envelope.wrapEnvelope(pkg, 'secret', 'doc-1', null)
    const { result, tried } = await open(file, ['', null, ' wrong ', 'wrong', undefined, ' secret'])
    expect(result).toEqual(pkg)
    expect(tried).toEqual(['wrong', 'secret'])
  })

  it('opens with a pass code after the passwords fail, trying its password once', async () => {
    const file = await envelope.wrapEnvelope(pkg, 'other-key', 'doc-1', 'env')
    const { code } = await passCodes.makePassCode('other-key', { fileId: 'doc-1' })
    const { result, tried } = await open(file, ['env-pass', 'local-key', `\n${code}\n`])
    expect(result).toEqual(pkg)
    expect(tried).toEqual(['env-pass', 'local-key', code, 'other-key'])
  })

  const scenarios: [string, string | null, { bound: string | null; expired?: boolean }, boolean][] = [
    ['a bound code on its own file', 'doc-1', { bound: 'doc-1' }, true],
    ['a bound code on another file', 'doc-1', { bound: 'doc-2' }, false],
    ['a bound code on a file without id', null, { bound: 'doc-2' }, true],
    ['an unbound code on a file with an id', 'doc-1', { bound: null }, false],
    ['an unbound code on a file without id', null, { bound: null }, true],
    ['an expired code', 'doc-1', { bound: 'doc-1', expired: true }, false],
  ]
  it.each(scenarios)('%s: opens %#', async (_what, fileId, codeOf, opens) => {
    now.ms = T0 * 1000
    const file = await envelope.wrapEnvelope(pkg, 'pw-of-file', fileId, null)
    const { code } = await passCodes.makePassCode('pw-of-file', { fileId: codeOf.bound, lifetimeSeconds: 60 })
    if (codeOf.expired) now.ms = (T0 + 66) * 1000
    const { result } = await open(file, [code])
    now.ms = T0 * 1000
    expect(result).toEqual(opens ? pkg : null)
  })

  it('tells the file id of the pass code that opened the file, and null for a password or an unbound code', async () => {
    const bound = await envelope.wrapEnvelope(pkg, 'pw', 'doc-1', null)
    const bare = await envelope.wrapEnvelope(pkg, 'pw', null, null)
    const boundCode = (await passCodes.makePassCode('pw', { fileId: 'doc-1' })).code
    const unboundCode = (await passCodes.makePassCode('pw')).code
    const idOf = async (file: Uint8Array, candidate: string) =>
      (await openWithCandidatesUsing(envelope, passCodes, file, [candidate]))?.passCodeFileId
    expect(await idOf(bound, 'pw')).toBeNull()
    expect(await idOf(bound, boundCode)).toBe('doc-1')
    expect(await idOf(bare, boundCode)).toBe('doc-1')
    expect(await idOf(bare, unboundCode)).toBeNull()
  })

  it('gives null when no candidate opens the file', async () => {
    const file = await envelope.wrapEnvelope(pkg, 'pw', null, null)
    expect((await open(file, [])).result).toBeNull()
    expect((await open(file, ['a', 'b'])).result).toBeNull()
  })
})
