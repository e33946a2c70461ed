// The editor lays out each section of its document in a computed of its own: a change inside one
// section lays out that section again and keeps the others' pages, page objects and all, so a
// key press in a 200-page document lays out ten pages, not 200. Of the section laid out again,
// a page that came out as it was (the same blocks, unchanged, in the same places) keeps its old
// object too (unless the section shows fields), so the canvas repaints only the pages that changed. A section's layout follows
// everything in the section (also what does not move a block, such as its colour, since the
// pages are repainted from it), the document properties the layout reads and, through the
// editor's field scope, the fields it shows.
import { computed, isReactive, shallowRef, toRaw, type ComputedRef } from 'vue'
import type { BlockRecord, DocumentRecord, SectionRecord } from '../../model/types'
import type { LaidOutBlock, PageRecord } from '../../layout/pagination/pageRecord'
import { layoutSection, ownPageOf, relayoutSection, type SectionLayout } from '../../layout/pagination/paginate'
import { onMeasurerChange } from '../../layout/textMeasurer'
import { fieldReadCount } from '../../fields/fieldReads'

// Another measurer measures every text anew.
const measurer = shallowRef(0)
onMeasurerChange(() => measurer.value++)

/** Reads every property of a reactive value, so that the computed running now follows all of it. */
export function readDeep(value: unknown, seen = new Set<unknown>()): void {
  if (value === null || typeof value !== 'object' || seen.has(value)) return
  seen.add(value)
  if (Array.isArray(value)) {
    for (let i = 0; i < value.length; i++) readDeep(value[i], seen)
    return
  }
  for (const key of Object.keys(value)) readDeep((value as Record<string, unknown>)[key], seen)
}

let lastRevision = 0

/**
 * A revision counter per reactive object: a number that changes whenever what `read` reads of it
 * changes (a plain object gets a new number each time).
 */
function revisionCounter<T extends object>(read: (value: T) => void): (value: T) => number {
  const kept = new WeakMap<object, ComputedRef<number>>()
  return (value) => {
    if (!isReactive(value)) return ++lastRevision
    const raw = toRaw(value)
    let revision = kept.get(raw)
    if (!revision) {
      revision = computed(() => {
        read(value)
        return ++lastRevision
      })
      kept.set(raw, revision)
    }
    return revision.value
  }
}

/** A number that changes whenever anything in the block changes. */
export const blockRevision = revisionCounter<BlockRecord>((block) => readDeep(block))

/**
 * A number that changes whenever anything in the section changes: its own properties, read in
 * full, and its blocks by their revisions, so a key press reads the block typed in alone.
 */
export const sectionRevision = revisionCounter<SectionRecord>((section) => {
  const own = section as unknown as Record<string, unknown>
  for (const key of Object.keys(own)) {
    if (key !== 'blocks') readDeep(own[key])
    else if (Array.isArray(section.blocks)) for (const block of section.blocks) blockRevision(block)
    else readDeep(own[key])
  }
})

/** A number that changes whenever the section's own properties (all but its blocks) change. */
const sectionOwnRevision = revisionCounter<SectionRecord>((section) => {
  const own = section as unknown as Record<string, unknown>
  for (const key of Object.keys(own)) if (key !== 'blocks' || !Array.isArray(section.blocks)) readDeep(own[key])
})

/** A number that changes whenever the document's own properties (all but its sections) change. */
const ownRevision = revisionCounter<DocumentRecord>((doc) => {
  const own = doc as unknown as Record<string, unknown>
  for (const key of Object.keys(own)) if (key !== 'pages') readDeep(own[key])
})

/**
 * A text that changes whenever anything in the document changes: its own properties and each of
 * its sections by their revisions, so a change in one section reads that section alone.
 */
export function documentRevision(doc: DocumentRecord): string {
  const sections = Array.isArray(doc.pages) ? doc.pages : []
  return `${ownRevision(doc)}:${sections.map(sectionRevision).join(',')}`
}

// The revisions of the blocks a page was laid out from.
const pageBlockRevisions = new WeakMap<PageRecord, number[]>()

const laidBlocks = (page: PageRecord): LaidOutBlock[] => [...page.blocks, ...page.headerFooterBlocks]

function noteRevisions(page: PageRecord): void {
  pageBlockRevisions.set(page, laidBlocks(page).map((lb) => blockRevision(lb.block)))
}

const PAGE_FIELDS = ['section', 'seq', 'pageNo', 'paper', 'w', 'h', 'marginTop', 'marginRight', 'marginBottom', 'marginLeft', 'headerH', 'footerH', 'header', 'footer'] as const

function sameLaid(a: LaidOutBlock, b: LaidOutBlock): boolean {
  return (
    a.block === b.block &&
    a.x === b.x &&
    a.y === b.y &&
    a.w === b.w &&
    a.h === b.h &&
    a.pageRef === b.pageRef &&
    a.displayText === b.displayText &&
    JSON.stringify(a.tableSlice ?? null) === JSON.stringify(b.tableSlice ?? null)
  )
}

/**
 * The blocks of `next` that differ from `before` while the page as a whole is laid out the same
 * (same page, same blocks in the same places), or null when it is laid out otherwise. A block
 * differs when something in it changed since `before` was laid out.
 */
export function changedBlocks(before: PageRecord, next: PageRecord): string[] | null {
  if (PAGE_FIELDS.some((key) => before[key] !== next[key])) return null
  const a = laidBlocks(before)
  const b = laidBlocks(next)
  if (a.length !== b.length || a.some((lb, i) => !sameLaid(lb, b[i]))) return null
  const was = pageBlockRevisions.get(ownPageOf(before))
  const now = pageBlockRevisions.get(ownPageOf(next))
  if (!was || !now) return null
  return b.filter((_, i) => was[i] !== now[i]).map((lb) => lb.block.id)
}

/** What a section's last layout was made from. */
interface LaidFrom {
  measurer: number
  doc: number
  section: number
  /** Per block, its revision. */
  blocks: number[]
  /** The layout showed fields: the next one follows them only when laid out in full. */
  fields: boolean
}

interface Kept {
  doc: DocumentRecord
  index: number
  layout: ComputedRef<SectionLayout>
  from: LaidFrom | null
}

/** The blocks whose revisions differ between two layouts' inputs, or null when more than blocks changed. */
function changedSince(was: LaidFrom | null, now: LaidFrom): Set<number> | null {
  if (!was || was.fields || was.measurer !== now.measurer || was.doc !== now.doc || was.section !== now.section || was.blocks.length !== now.blocks.length) return null
  const changed = new Set<number>()
  now.blocks.forEach((revision, i) => revision !== was.blocks[i] && changed.add(i))
  return changed
}

const kept = new WeakMap<object, Kept>()

/**
 * The layout of a section of a reactive document, kept until something it depends on changes (a
 * section that moved to another index is laid out anew: its index is in its pages). Where only
 * blocks of the section changed since its last layout, that layout is continued from the first
 * of them (the pages before are not laid out again), unless it showed fields, which a block may
 * show without changing. Pages that come out of a new layout exactly as before keep their
 * objects. A plain document is laid out every time, since nothing tells when it changes.
 */
export function keptSectionLayout(doc: DocumentRecord, section: SectionRecord, index: number): SectionLayout {
  if (!isReactive(section)) return layoutSection(doc, section, index)
  const raw = toRaw(section)
  let entry = kept.get(raw)
  if (!entry || entry.doc !== doc || entry.index !== index) {
    const made: Kept = {
      doc,
      index,
      from: null,
      layout: computed<SectionLayout>((previous) => {
        sectionRevision(section)
        const blocks = Array.isArray(section.blocks) ? section.blocks : []
        const from: LaidFrom = { measurer: measurer.value, doc: ownRevision(doc), section: sectionOwnRevision(section), blocks: blocks.map(blockRevision), fields: false }
        const changed = previous ? changedSince(made.from, from) : null
        let reads = fieldReadCount()
        let next = changed ? relayoutSection(previous!, doc, section, index, changed) : layoutSection(doc, section, index)
        // The blocks laid out again showed fields: laid out in full, so that this layout follows
        // every field the section shows.
        if (changed && fieldReadCount() !== reads) {
          reads = fieldReadCount()
          next = layoutSection(doc, section, index)
        }
        from.fields = fieldReadCount() !== reads
        made.from = from
        next.pages.forEach(noteRevisions)
        // A page showing fields may look otherwise with the same blocks in the same places.
        if (!previous || fieldReadCount() !== reads) return next
        const pages = next.pages.map((page, i) => {
          const old = previous.pages[i]
          return old && changedBlocks(old, page)?.length === 0 ? old : page
        })
        return { ...next, pages }
      }),
    }
    entry = made
    kept.set(raw, entry)
  }
  return entry.layout.value
}
