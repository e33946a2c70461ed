/** Column letters of a 0-based column index: 0 → A, 25 → Z, 26 → AA (bijective base 26). */
export function columnLetters(index: number): string {
  let n = Math.floor(index) + 1
  let letters = ''
  while (n > 0) {
    const digit = (n - 1) % 26
    letters = String.fromCharCode(65 + digit) + letters
    n = Math.floor((n - 1) / 26)
  }
  return letters
}

/**
 * The 0-based column of a cell reference such as "C7" or "ab12" (letters case-insensitive),
 * or undefined when it starts with no letters. Only the leading letters count.
 */
export function columnFromReference(reference: string, maxLetters = 3): number | undefined {
  const match = /^[A-Za-z]+/.exec(reference.trim())
  if (!match) return undefined
  // Longer runs of letters are far beyond any sheet; report them as such without overflowing.
  if (match[0].length > maxLetters) return Number.POSITIVE_INFINITY
  let column = 0
  for (const letter of match[0].toUpperCase()) column = column * 26 + (letter.charCodeAt(0) - 64)
  return column - 1
}
