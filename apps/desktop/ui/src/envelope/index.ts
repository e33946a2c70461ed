// The envelope and pass codes of this window: the web view's WebCrypto and the installation's key.
import { createFileEnvelope } from './fileEnvelope'
import { createPassCodes } from './passCodes'

/** The file envelope of this window. */
export const fileEnvelope = createFileEnvelope()
const envelope = fileEnvelope
const passCodes = createPassCodes()

export const { isEnvelope, wrapEnvelope, unwrapEnvelope, envelopeFileId, envelopeLabel } = envelope
export const { makePassCode, readPassCode } = passCodes

export { environmentLabel, environmentPassphrase } from './envelopeSettings'
export type { FileEnvelope } from './fileEnvelope'
export type { PassCode, PassCodeContent, PassCodes } from './passCodes'
