import type { DocumentRecord, PaperKey, SectionRecord } from './types'

export interface PaperSize {
  /** mm */
  width: number
  /** mm */
  height: number
  label: string
}

export const PAPERS: Readonly<Record<PaperKey, Readonly<PaperSize>>> = Object.freeze({
  A4L: Object.freeze({ width: 297, height: 210, label: 'A4 横向' }),
  A4P: Object.freeze({ width: 210, height: 297, label: 'A4 纵向' }),
  A3L: Object.freeze({ width: 420, height: 297, label: 'A3 横向' }),
  A3P: Object.freeze({ width: 297, height: 420, label: 'A3 纵向' }),
})

export const DEFAULT_PAPER: PaperKey = 'A4L'

export function isPaperKey(key: unknown): key is PaperKey {
  return typeof key === 'string' && Object.prototype.hasOwnProperty.call(PAPERS, key)
}

/** Size of a paper key; a key outside the paper table has the size of the default paper. */
export function paperSize(key: string | null | undefined): Readonly<PaperSize> {
  return isPaperKey(key) ? PAPERS[key] : PAPERS[DEFAULT_PAPER]
}

/** The section's own paper, else the document's, else the default paper. */
export function sectionPaper(
  doc: Partial<Pick<DocumentRecord, 'paper'>> | null | undefined,
  section: Partial<Pick<SectionRecord, 'paper'>> | null | undefined,
): string {
  const own = section?.paper
  if (typeof own === 'string' && own !== '') return own
  const docPaper = doc?.paper
  if (typeof docPaper === 'string' && docPaper !== '') return docPaper
  return DEFAULT_PAPER
}
