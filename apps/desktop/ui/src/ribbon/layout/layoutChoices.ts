// The Layout tab's reading of papers and margins, and the page-number tokens it inserts.
import { PAPERS } from '../../model/papers'

export type Orientation = 'P' | 'L'
export type PaperSizeName = 'A4' | 'A3'

export const orientationOf = (paper: string): Orientation => (paper.endsWith('P') ? 'P' : 'L')
export const sizeNameOf = (paper: string): PaperSizeName => (paper.startsWith('A3') ? 'A3' : 'A4')
export const paperKeyOf = (size: PaperSizeName, orientation: Orientation): string => `${size}${orientation}`

/** "<w> 厘米 × <h> 厘米" of the portrait paper. */
export function sizeDescription(size: PaperSizeName): string {
  const p = PAPERS[`${size}P`]
  return `${p.width / 10} 厘米 × ${p.height / 10} 厘米`
}

export const PAPER_CHOICES = (Object.keys(PAPERS) as (keyof typeof PAPERS)[]).map((key) => ({ value: key, label: PAPERS[key].label }))

/** A margin entry in mm: 15 when cleared, else a whole number from 5 to 50. */
export function marginEntry(entry: unknown): number {
  if (entry === '' || entry === null || entry === undefined) return 15
  const n = Number(entry)
  if (!Number.isFinite(n)) return 15
  return Math.min(50, Math.max(5, Math.round(n)))
}

export const TOKEN_FIELDS = [
  { label: '节号', value: 'sectionNo' },
  { label: '总页数', value: 'totalPages' },
  { label: '本节页数', value: 'sectionPages' },
  { label: '全文第几页', value: 'pageNo' },
  { label: '本节第几页', value: 'sectionPageNo' },
] as const

export const TOKEN_FORMATS = [
  { label: '1,2,3...', value: 'arabic' },
  { label: '一,二,三,...', value: 'chinese' },
  { label: '壹,贰,叁,...', value: 'financial' },
  { label: 'Ⅰ,Ⅱ,Ⅲ,...', value: 'roman' },
] as const

export const pageToken = (field: string, format: string): string => `{{quon:${field}:${format}}}`

/** Which groups the Layout tab shows. */
export function layoutGroups(isTemplate: boolean, headerFooterEditing: string | null): { design: boolean; headerFooter: boolean } {
  return { design: isTemplate, headerFooter: headerFooterEditing === 'header' || headerFooterEditing === 'footer' }
}
