// Installation settings the UI needs when it is built. They live in the host's build configuration,
// so one file holds every installation's values; a release build overrides each with an environment
// variable of the same name (as it passes -D<name>=... to CMake). The values are secrets: they are
// handed to the bundle as character codes and never printed.
import { readFileSync } from 'node:fs'
import { fileURLToPath } from 'node:url'

export const INSTALLATION_FILE = fileURLToPath(new URL('../host/config/installation.cmake', import.meta.url))

export const UI_SETTING_NAMES = [
  'TARNVALE_CODEC_KEY_LABEL',
  'TARNVALE_PASSCODE_KEY_TEXT',
  'TARNVALE_ENVELOPE_PASSPHRASE',
  'TARNVALE_ENVELOPE_LABEL',
] as const

export type UiSettingName = (typeof UI_SETTING_NAMES)[number]
export type UiSettings = Record<UiSettingName, string>

/** The quoted values of `set(NAME "value" ...)` lines; an absent setting is the empty text. */
export function parseInstallationSettings(text: string): UiSettings {
  const settings = {} as UiSettings
  for (const name of UI_SETTING_NAMES) {
    const match = new RegExp(`^\\s*set\\(\\s*${name}\\s+"((?:[^"\\\\]|\\\\.)*)"`, 'm').exec(text)
    settings[name] = match ? match[1].replace(/\\(.)/g, '$1') : ''
  }
  return settings
}

/** The settings of the configuration file, each replaced by an environment variable that is set. */
export function readUiSettings(env: Record<string, string | undefined> = process.env, file = INSTALLATION_FILE): UiSettings {
  const settings = parseInstallationSettings(readFileSync(file, 'utf8'))
  for (const name of UI_SETTING_NAMES) {
    const override = env[name]
    if (override !== undefined) settings[name] = override
  }
  return settings
}

/** Build-time constants `__<NAME>__`, each an array of the value's UTF-16 character codes. */
export function uiSettingDefines(settings: UiSettings = readUiSettings()): Record<string, string> {
  const defines: Record<string, string> = {}
  for (const name of UI_SETTING_NAMES) {
    defines[`__${name}__`] = JSON.stringify(Array.from({ length: settings[name].length }, (_, i) => settings[name].charCodeAt(i)))
  }
  return defines
}
