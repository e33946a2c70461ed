import fs from 'node:fs'
import path from 'node:path'
import { fileURLToPath } from 'node:url'

const here = path.dirname(fileURLToPath(import.meta.url))

/** The shared drawing corpus (TARNVALE_CORPUS, else ../shared/corpus beside the repository), or null. */
export const corpusDir: string | null = (() => {
  const dir = process.env.TARNVALE_CORPUS ?? path.resolve(here, '../../../../../shared/corpus')
  return fs.existsSync(path.join(dir, 'MANIFEST.tsv')) ? dir : null
})()

export interface CorpusEntry {
  file: string
  version: string
  codepage: string
  referenceDxf: string
}

/** The manifest's rows (empty without a corpus). */
export function corpusEntries(): CorpusEntry[] {
  if (!corpusDir) return []
  const [head, ...rows] = fs.readFileSync(path.join(corpusDir, 'MANIFEST.tsv'), 'utf8').trim().split('\n')
  const columns = head.split('\t')
  return rows.map((row) => {
    const cells = row.split('\t')
    const cell = (name: string) => cells[columns.indexOf(name)] ?? ''
    return { file: cell('file'), version: cell('version'), codepage: cell('codepage'), referenceDxf: cell('reference_dxf') }
  })
}

/** Absolute paths of the corpus's reference DXFs ("*.ref.dxf"). */
export function referenceDxfs(): string[] {
  if (!corpusDir) return []
  return corpusEntries()
    .map((e) => e.referenceDxf)
    .filter((f) => f.endsWith('.ref.dxf'))
    .map((f) => path.join(corpusDir!, f))
    .filter((f) => fs.existsSync(f))
}
