// The envelope and pass codes of this window: the web view's WebCrypto and the installation's key.
import { createFileEnvelope } from './fileEnvelope'
import { createPassCodes } from './passCodes'

/**
 * The file envelope in the page's own code. The host seals and opens the document files; this one is
 * the format's second implementation, which the tests hold the host's files against.
 */
export const fileEnvelope = createFileEnvelope()
const passCodes = createPassCodes()

export const { makePassCode, readPassCode } = passCodes

export { environmentLabel, environmentPassphrase } from './envelopeSettings'
export type { FileEnvelope } from './fileEnvelope'
export type { PassCode, PassCodeContent, PassCodes } from './passCodes'
