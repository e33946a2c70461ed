// Installation settings of the envelope and the pass codes (build-settings.ts). The bundle carries
// them as character codes; each is trimmed, and the empty text means "not set".

declare const __TARNVALE_PASSCODE_KEY_TEXT__: readonly number[] | undefined
declare const __TARNVALE_ENVELOPE_PASSPHRASE__: readonly number[] | undefined
declare const __TARNVALE_ENVELOPE_LABEL__: readonly number[] | undefined

const KEY_TEXT = typeof __TARNVALE_PASSCODE_KEY_TEXT__ === 'undefined' ? [] : __TARNVALE_PASSCODE_KEY_TEXT__
const PASSPHRASE = typeof __TARNVALE_ENVELOPE_PASSPHRASE__ === 'undefined' ? [] : __TARNVALE_ENVELOPE_PASSPHRASE__
const LABEL = typeof __TARNVALE_ENVELOPE_LABEL__ === 'undefined' ? [] : __TARNVALE_ENVELOPE_LABEL__

const text = (codes: readonly number[]) => String.fromCharCode(...codes).trim()

/** The text whose SHA-256 is the key of every pass code. */
export const passCodeKeyText = () => text(KEY_TEXT)
/** The password of every file this installation writes, or the empty text. */
export const environmentPassphrase = () => text(PASSPHRASE)
/** The name of this installation's environment, written into its files, or the empty text. */
export const environmentLabel = () => text(LABEL)
