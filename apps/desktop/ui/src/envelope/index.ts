// The envelope and pass codes of this window: the web view's WebCrypto and the installation's key.
import { openWithCandidatesUsing, unwrapWithCandidatesUsing } from './candidates'
import { createFileEnvelope } from './fileEnvelope'
import { createPassCodes } from './passCodes'

/** The file envelope of this window. */
export const fileEnvelope = createFileEnvelope()
const envelope = fileEnvelope
const passCodes = createPassCodes()

export const { isEnvelope, wrapEnvelope, unwrapEnvelope, envelopeFileId, envelopeLabel } = envelope
export const { makePassCode, readPassCode } = passCodes

/** The package inside an envelope, trying each text as password and then as pass code; null when none opens it. */
export const unwrapWithCandidates = (data: Uint8Array, candidates: readonly (string | null | undefined)[]) =>
  unwrapWithCandidatesUsing(envelope, passCodes, data, candidates)

/** As unwrapWithCandidates, also telling which pass-code file id opened it (see OpenedEnvelope). */
export const openWithCandidates = (data: Uint8Array, candidates: readonly (string | null | undefined)[]) =>
  openWithCandidatesUsing(envelope, passCodes, data, candidates)

export { environmentLabel, environmentPassphrase } from './envelopeSettings'
export type { OpenedEnvelope } from './candidates'
export type { FileEnvelope } from './fileEnvelope'
export type { PassCode, PassCodeContent, PassCodes } from './passCodes'
