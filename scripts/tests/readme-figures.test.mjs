// The README holds no measured figures: they go to docs/performance.md, where each carries its command,
// commit, date and machine. A number with a unit of time, size, share or ratio outside the README's
// commands (indented or fenced blocks and `code` spans) fails this test.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { describe, test } from 'node:test'
import { fileURLToPath } from 'node:url'

const readme = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../README.md')

const UNITS = ['ms', 'µs', 's', 'sec', 'seconds?', 'min', 'minutes?', 'h', 'hours?', 'KB', 'kB', 'KiB', 'MB', 'MiB', 'GB', 'GiB', '%', '×', 'x']
const FIGURE = new RegExp(`(?<![\\w.])\\d[\\d,.]*\\s?(?:${UNITS.join('|')})(?![\\p{L}\\d])`, 'gu')

/** The prose of a Markdown text: fenced and indented blocks and inline code spans taken out. */
export function proseOf(markdown) {
  const kept = []
  let fenced = false
  let previousBlank = true
  let inIndented = false
  for (const line of markdown.split('\n')) {
    if (/^\s*(```|~~~)/.test(line)) {
      fenced = !fenced
      kept.push('')
      continue
    }
    const blank = line.trim() === ''
    // An indented block starts after a blank line and runs while its lines stay indented (or blank).
    inIndented = !fenced && (inIndented ? blank || /^( {4}|\t)/.test(line) : previousBlank && /^( {4}|\t)/.test(line))
    kept.push(fenced || inIndented ? '' : line.replace(/`[^`]*`/g, ''))
    previousBlank = blank
  }
  return kept.join('\n')
}

/** Each number with a unit in the prose, with its line. */
export function figuresIn(markdown) {
  return proseOf(markdown)
    .split('\n')
    .flatMap((line, index) => [...line.matchAll(FIGURE)].map((m) => `line ${index + 1}: ${m[0]}`))
}

describe('figures in the README', () => {
  test('are found in prose and ignored in commands', () => {
    const cases = [
      ['The whole run took 1241 s.', ['line 1: 1241 s']],
      ['a picture over 8192 × 8192 pixels', ['line 1: 8192 ×']],
      ['peak 24–25 MiB, then 1.2 GiB and 0.8 MB', ['line 1: 25 MiB', 'line 1: 1.2 GiB', 'line 1: 0.8 MB']],
      ['it rose by 19 % and 5%', ['line 1: 19 %', 'line 1: 5%']],
      ['a key press in 32 ms, 10x faster', ['line 1: 32 ms', 'line 1: 10x']],
      ['about 10 minutes on 8 cores', ['line 1: 10 minutes']],
      ['Debian 12, AC1012–AC1032, GTK 3, mode 0700, 0x1F, version 0.1.26', []],
      ['run `farm-bench 200 ms` to time it', []],
      ['Run it:\n\n    node bench.mjs 200   # 9.1 s\n\nthen read.', []],
      ['```\ntime: build 516s\n```\nand 3 s after', ['line 4: 3 s']],
    ]
    for (const [markdown, expected] of cases) assert.deepEqual(figuresIn(markdown), expected, markdown)
  })

  test('the README has none outside its commands', () => {
    assert.deepEqual(figuresIn(fs.readFileSync(readme, 'utf8')), [])
  })
})
