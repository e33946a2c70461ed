// The transport key label is an installation setting (build-settings.ts): the bundle carries it as
// character codes, and it is joined into text only while a key is derived.

declare const __TARNVALE_CODEC_KEY_LABEL__: readonly number[] | undefined

const LABEL_CODES: readonly number[] =
  typeof __TARNVALE_CODEC_KEY_LABEL__ === 'undefined' ? [] : __TARNVALE_CODEC_KEY_LABEL__

/** The installation's transport key label. */
export function installationKeyLabel(): string {
  return String.fromCharCode(...LABEL_CODES)
}
