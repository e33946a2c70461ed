// File names of tabs: the title shown for a path, and the rules of renaming a file.

export function fileNameOf(path: string): string {
  return path.split(/[\\/]/).pop() ?? ''
}

/** The file name without a ".tv" or ".tvx" ending (any case). */
export function titleOfFile(path: string): string {
  return fileNameOf(path).replace(/\.tvx?$/i, '')
}

export const FORBIDDEN_NAME_CHARS = ['\\', '/', ':', '*', '?', '"', '<', '>', '|']
export const FORBIDDEN_NAME_MESSAGE = '文件名不能包含 ' + FORBIDDEN_NAME_CHARS.join(' ')

export function isValidFileName(text: string): boolean {
  return text.length > 0 && !FORBIDDEN_NAME_CHARS.some((c) => text.includes(c))
}

/**
 * The new file name for a rename answer: used as typed when it has an ending of its own, else with
 * the old name's ".tv"/".tvx" ending as written. Null when nothing is to be renamed.
 */
export function renamedFileName(oldName: string, answer: string): string | null {
  const typed = answer.trim()
  if (!typed) return null
  const ending = /\.tvx?$/i.exec(oldName)?.[0] ?? ''
  const ownEnding = /\.[^.\s]+$/.test(typed)
  const next = ownEnding ? typed : typed + ending
  return next === oldName ? null : next
}
