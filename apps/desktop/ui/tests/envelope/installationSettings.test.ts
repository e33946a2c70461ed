import { describe, expect, it } from 'vitest'
import { parseInstallationSettings, readUiSettings, uiSettingDefines } from '../../build-settings'
import { installationKeyLabel } from '../../src/codec/transportKeyLabel'
import { environmentLabel, environmentPassphrase, passCodeKeyText } from '../../src/envelope/envelopeSettings'

describe('installation settings reach the bundle', () => {
  it('reads the quoted values of the build configuration, escapes included', () => {
    const text = [
      '# a comment: set(TARNVALE_ENVELOPE_LABEL "commented")',
      'set(TARNVALE_CODEC_KEY_LABEL "a \\"quoted\\" label" CACHE STRING "doc")',
      '  set( TARNVALE_ENVELOPE_LABEL  "生产环境" CACHE STRING "")',
      'set(TARNVALE_PASSCODE_KEY_TEXT "" CACHE STRING "")',
    ].join('\n')
    expect(parseInstallationSettings(text)).toEqual({
      TARNVALE_CODEC_KEY_LABEL: 'a "quoted" label',
      TARNVALE_PASSCODE_KEY_TEXT: '',
      TARNVALE_ENVELOPE_PASSPHRASE: '',
      TARNVALE_ENVELOPE_LABEL: '生产环境',
    })
  })

  it('lets an environment variable of the same name replace a value, the empty text included', () => {
    const settings = readUiSettings({ TARNVALE_ENVELOPE_LABEL: '', TARNVALE_CODEC_KEY_LABEL: 'release-label-15' })
    expect(settings.TARNVALE_ENVELOPE_LABEL).toBe('')
    expect(settings.TARNVALE_CODEC_KEY_LABEL).toBe('release-label-15')
  })

  it('hands each value to the code as character codes, which the modules join and trim', () => {
    const defines = uiSettingDefines({
      TARNVALE_CODEC_KEY_LABEL: 'ab',
      TARNVALE_PASSCODE_KEY_TEXT: '𝄞',
      TARNVALE_ENVELOPE_PASSPHRASE: '',
      TARNVALE_ENVELOPE_LABEL: 'x',
    })
    expect(defines.__TARNVALE_CODEC_KEY_LABEL__).toBe('[97,98]')
    expect(String.fromCharCode(...JSON.parse(defines.__TARNVALE_PASSCODE_KEY_TEXT__))).toBe('𝄞')
    expect(defines.__TARNVALE_ENVELOPE_PASSPHRASE__).toBe('[]')

    const configured = readUiSettings({})
    expect(installationKeyLabel()).toBe(configured.TARNVALE_CODEC_KEY_LABEL)
    expect(passCodeKeyText()).toBe(configured.TARNVALE_PASSCODE_KEY_TEXT.trim())
    expect(environmentPassphrase()).toBe(configured.TARNVALE_ENVELOPE_PASSPHRASE.trim())
    expect(environmentLabel()).toBe(configured.TARNVALE_ENVELOPE_LABEL.trim())
    expect(installationKeyLabel()).not.toBe('')
    expect(passCodeKeyText()).not.toBe('')
  })
})
