import type { BlockRecord, SectionRecord } from '../../model/types'
import { newUuid } from '../../model/ids'
import { deepCopy } from '../deepCopy'
import { change } from '../selection/editorCore'
import { confirmAction } from '../io/confirm'
import { isBodyBlock, isGroup, isHeaderFooter, removeAllEmptyGroups } from '../blocks/blockTree'
import { round1 } from '../blocks/sectionGeometry'
import {
  blockPages,
  bodyBlocksOnPages,
  isFloating,
  movingSet,
  readPageLists,
  shiftByPages,
  writePageLists,
  type PageLists,
} from './pageLists'
import { isSpecialSection, renumberSections, sectionLabel, sectionType } from './sectionKinds'
import type { SectionScope } from './sectionScope'
import { makeSectionEmpty } from './emptySection'

export interface StructureOperations {
  splitSection(section: number, at: number): void
  movePageToSection(from: number, seq: number, to: number, at: number): void
  mergeSectionIntoPage(from: number, to: number, at: number): void
  moveSection(from: number, to: number): void
  removeSectionAt(index: number): Promise<void>
  removeSection(): Promise<void>
  renameSection(index: number, name: string): void
}

const clampInt = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, Math.round(Number.isFinite(v) ? v : lo)))

/** Keys a split-off section takes over from the section it came from. */
const SPLIT_COPIED_KEYS = [
  'role', 'paper', 'margin', 'marginTop', 'marginRight', 'marginBottom', 'marginLeft',
  'header', 'footer', 'headerHeight', 'footerHeight',
] as const

export function createStructureOperations(scope: SectionScope): StructureOperations {
  const { core } = scope

  const removeSectionAt = async (index: number) => {
    const found = scope.section(index)
    if (!found) return
    const { doc, section } = found
    if (isSpecialSection(section)) return void scope.refuse('固定节 / 工序节不允许删除。')
    if (!core.isTemplate) return void scope.refuse('编写工艺规程时不允许删除节。')
    if (doc.pages.length <= 1) return void scope.refuse('至少保留一节！')
    const question = `确定删除「${sectionLabel(section, index)}」吗？该节上的块会一起删除。`
    if (!(await confirmAction(question, '删除节'))) return
    const at = doc.pages.indexOf(section)
    if (at < 0) return
    change(core, () => {
      doc.pages.splice(at, 1)
      renumberSections(doc)
    })
    const active = core.activeSection.value
    if (active >= doc.pages.length) core.activeSection.value = doc.pages.length - 1
    else if (at < active) core.activeSection.value = active - 1
    scope.resetTargets()
  }

  return {
    splitSection(index, at) {
      const found = scope.section(index)
      if (!found) return
      const { doc, section } = found
      if (isSpecialSection(section)) return void scope.refuse('固定节 / 工序节不允许拆分。')
      const n = scope.pageCount(index)
      if (n <= 1) return
      const k = clampInt(at, 1, n - 1)
      const metrics = scope.metrics(index)
      const onPage = blockPages(core.pages.value, index)
      change(core, () => {
        const moving = movingSet(section, bodyBlocksOnPages(section, onPage, (seq) => seq >= k))
        for (const b of moving) if (!isGroup(b)) shiftByPages(b, -k, metrics)
        const movingIds = new Set(moving.map((b) => b.id))
        const lists = readPageLists(section, n)
        const bandCopies = section.blocks
          .filter((b) => isHeaderFooter(b) && !isGroup(b))
          .map((b) => ({ ...deepCopy(b), id: newUuid(), parentId: null }))
        const created: SectionRecord = {
          id: newUuid(),
          no: index + 2,
          name: '',
          role: section.role,
          paper: section.paper,
          header: section.header,
          footer: section.footer,
          firstPageDifferent: false,
          blocks: [...moving, ...bandCopies],
          pageNames: lists.names.slice(k),
          pageIds: lists.ids.slice(k),
          pageProps: lists.props ? lists.props.slice(k) : [],
          props: [],
          ...(section.pageDataAddable ? { pageDataAddable: { ...section.pageDataAddable } } : {}),
          ...(core.isTemplate ? {} : { fillAdded: true }),
        }
        for (const key of SPLIT_COPIED_KEYS) if (section[key] !== undefined) (created as Record<string, unknown>)[key] = section[key]
        section.blocks = section.blocks.filter((b) => !movingIds.has(b.id))
        writePageLists(section, { names: lists.names.slice(0, k), ids: lists.ids.slice(0, k), props: lists.props ? lists.props.slice(0, k) : null })
        doc.pages.splice(index + 1, 0, created)
        renumberSections(doc)
      })
      core.activeSection.value = index + 1
      scope.resetTargets()
      scope.showPage(index + 1, 0)
    },

    movePageToSection(from, seq, to, at) {
      const source = scope.section(from)
      const target = scope.section(to)
      if (!source || !target || from === to) return
      if (source.section.role === 'cover' || target.section.role === 'cover') return void scope.refuse('封面固定单页，不能跨节移动页。')
      const fromType = sectionType(source.section)
      const toType = sectionType(target.section)
      if (fromType !== toType) {
        return void scope.refuse(`页面只能在同类型的节之间移动，不能从「${fromType || '未设置类型'}」移动到「${toType || '未设置类型'}」。`)
      }
      const n = scope.pageCount(from)
      if (n === 0 || seq < 0 || seq >= n) return
      const doc = source.doc
      const src = source.section
      const dst = target.section
      const targetN = scope.pageCount(to)
      const p = clampInt(at, 0, targetN)
      const srcMetrics = scope.metrics(from)
      const dstMetrics = scope.metrics(to)
      const srcPages = blockPages(core.pages.value, from)
      const dstPages = blockPages(core.pages.value, to)
      change(core, () => {
        const moving = movingSet(src, bodyBlocksOnPages(src, srcPages, (s) => s === seq))
        for (const b of bodyBlocksOnPages(dst, dstPages, (s) => s >= p)) shiftByPages(b, 1, dstMetrics)
        // Later pages of the source close the gap the moved page leaves.
        for (const b of bodyBlocksOnPages(src, srcPages, (s) => s > seq)) shiftByPages(b, -1, srcMetrics)
        for (const b of moving) {
          if (isGroup(b) || isHeaderFooter(b)) continue
          if (isFloating(b)) {
            const offset = b.y - seq * srcMetrics.pageH
            b.y = round1(Math.max(p * dstMetrics.pageH, p * dstMetrics.pageH + offset))
          } else {
            const offset = b.y - seq * (srcMetrics.contentH + 6)
            b.y = round1(Math.max(0, p * (dstMetrics.contentH + 6) + offset))
          }
        }
        const movingIds = new Set(moving.map((b) => b.id))
        src.blocks = src.blocks.filter((b) => !movingIds.has(b.id))
        dst.blocks.push(...moving)
        removeAllEmptyGroups(doc, src)

        const withProps = (Array.isArray(src.pageProps) && src.pageProps.length > 0) || (Array.isArray(dst.pageProps) && dst.pageProps.length > 0)
        const srcLists = readPageLists(src, n, withProps)
        const dstLists = readPageLists(dst, targetN, withProps)
        const pageId = srcLists.ids[seq]
        dstLists.names.splice(p, 0, srcLists.names[seq])
        dstLists.ids.splice(p, 0, pageId)
        dstLists.props?.splice(p, 0, srcLists.props?.[seq] ?? [])
        writePageLists(dst, dstLists)
        dst.empty = false
        if (src.pageDataAddable?.[pageId]) dst.pageDataAddable = { ...(dst.pageDataAddable ?? {}), [pageId]: true }
        srcLists.names.splice(seq, 1)
        srcLists.ids.splice(seq, 1)
        srcLists.props?.splice(seq, 1)
        writePageLists(src, srcLists)
        if (src.pageDataAddable) delete src.pageDataAddable[pageId]

        if (n === 1) {
          if (isSpecialSection(src)) makeSectionEmpty(src)
          else {
            doc.pages.splice(doc.pages.indexOf(src), 1)
            renumberSections(doc)
          }
        }
      })
      core.activeSection.value = doc.pages.indexOf(dst)
      scope.resetTargets()
      scope.showPage(doc.pages.indexOf(dst), p)
    },

    mergeSectionIntoPage(from, to, at) {
      const source = scope.section(from)
      const target = scope.section(to)
      if (!source || !target || from === to) return
      if (isSpecialSection(source.section) || isSpecialSection(target.section)) return void scope.refuse('固定节 / 工序节不允许合并。')
      const n = scope.pageCount(to)
      const m = scope.pageCount(from)
      if (n === 0 || m === 0) return
      const p = clampInt(at, 0, n)
      const { doc } = source
      const src = source.section
      const dst = target.section
      const metrics = scope.metrics(to)
      const shift = (b: BlockRecord, k: number) => {
        const step = isFloating(b) ? k * metrics.pageH : k * metrics.contentH + 6
        if (k > 0) b.y = round1(Math.max(0, b.y + step))
      }
      const dstPages = blockPages(core.pages.value, to)
      change(core, () => {
        for (const b of bodyBlocksOnPages(dst, dstPages, (s) => s >= p)) shift(b, m)
        for (const b of src.blocks) if (isBodyBlock(b)) shift(b, p)
        dst.blocks.push(...src.blocks)
        const withProps = (Array.isArray(src.pageProps) && src.pageProps.length > 0) || (Array.isArray(dst.pageProps) && dst.pageProps.length > 0)
        const a = readPageLists(dst, n, withProps)
        const b = readPageLists(src, m, withProps)
        const joined: PageLists = {
          names: [...a.names.slice(0, p), ...b.names, ...a.names.slice(p)],
          ids: [...a.ids.slice(0, p), ...b.ids, ...a.ids.slice(p)],
          props: a.props && b.props ? [...a.props.slice(0, p), ...b.props, ...a.props.slice(p)] : null,
        }
        writePageLists(dst, joined)
        if (src.pageDataAddable) dst.pageDataAddable = { ...(dst.pageDataAddable ?? {}), ...src.pageDataAddable }
        doc.pages.splice(doc.pages.indexOf(src), 1)
        renumberSections(doc)
      })
      core.activeSection.value = doc.pages.indexOf(dst)
      scope.resetTargets()
    },

    moveSection(from, to) {
      const found = scope.section(from)
      if (!found || !scope.section(to) || from === to) return
      const { doc, section } = found
      if (isSpecialSection(section)) return void scope.refuse('固定节 / 工序节不允许拖动重排。')
      if (!core.isTemplate && !(doc.sectionAddable !== false && section.fillAdded === true)) {
        return void scope.refuse('编写工艺规程时只能移动新增的节。')
      }
      const cover = doc.pages.findIndex((s) => s.role === 'cover')
      if (cover >= 0 && to <= cover) return void scope.refuse('不能插入封面之前。')
      change(core, () => {
        doc.pages.splice(from, 1)
        doc.pages.splice(to, 0, section)
        renumberSections(doc)
      })
      core.activeSection.value = to
      core.propsTarget.value = { type: 'doc' }
    },

    removeSectionAt,
    removeSection: () => removeSectionAt(core.activeSection.value),

    renameSection(index, name) {
      const found = scope.section(index)
      if (!found || !core.isTemplate || isSpecialSection(found.section)) return
      const trimmed = typeof name === 'string' ? name.trim() : ''
      if (found.section.name === trimmed) return
      change(core, () => (found.section.name = trimmed))
    },
  }
}

