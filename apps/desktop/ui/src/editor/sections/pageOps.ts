import { newUuid } from '../../model/ids'
import { change } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { confirmAction } from '../io/confirm'
import { isHeaderFooter, removeAllEmptyGroups } from '../blocks/blockTree'
import { blockPages, bodyBlocksOnPages, isFloating, readPageLists, shiftByPages, writePageLists } from './pageLists'
import { renumberSections, sectionLabel } from './sectionKinds'
import type { SectionScope } from './sectionScope'
import { makeSectionEmpty } from './emptySection'

export interface PageOperations {
  addSection(): void
  appendPage(section: number): void
  insertBlankPage(section: number, at: number): void
  insertBlankPageActive(): void
  removePage(section: number, seq: number): Promise<void>
  movePage(section: number, from: number, to: number): void
  renamePage(section: number, seq: number, name: string): void
}

const clampInt = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, Math.round(Number.isFinite(v) ? v : lo)))

export function createPageOperations(scope: SectionScope): PageOperations {
  const { core } = scope

  /** The checks shared by inserting and appending a page; true when adding is refused. */
  const pageAddRefused = (index: number): boolean => {
    const section = scope.section(index)!.section
    if (section.role === 'cover') return scope.refuse('封面固定单页，不能加页。')
    if (core.isTemplate) return false
    const mode = section.addPageMode ?? 'template'
    if (mode === 'none') return scope.refuse('本节不允许加页。')
    if (mode === 'template') return scope.refuse('本节只允许从模板加页。')
    return false
  }

  const appendPage = (index: number) => {
    const found = scope.section(index)
    if (!found || pageAddRefused(index)) return
    const { section } = found
    const n = scope.pageCount(index)
    change(core, () => {
      section.empty = false
      if (n === 0) {
        section.pageNames = ['']
        section.pageIds = [newUuid()]
        section.pageProps = []
        return
      }
      const lists = readPageLists(section, n)
      lists.names.push('')
      lists.ids.push(newUuid())
      lists.props?.push([])
      writePageLists(section, lists)
    })
    core.propsTarget.value = { type: 'page', section: index, seq: n }
    scope.showPage(index, n)
  }

  const insertBlankPage = (index: number, at: number) => {
    const found = scope.section(index)
    if (!found) return
    const n = scope.pageCount(index)
    if (n === 0) return appendPage(index)
    if (pageAddRefused(index)) return
    const { section } = found
    const k = clampInt(at, 0, n - 1)
    const metrics = scope.metrics(index)
    const onPage = blockPages(core.pages.value, index)
    change(core, () => {
      for (const b of bodyBlocksOnPages(section, onPage, (seq) => seq >= k)) shiftByPages(b, 1, metrics)
      const lists = readPageLists(section, n)
      lists.names.splice(k, 0, '')
      lists.ids.splice(k, 0, newUuid())
      lists.props?.splice(k, 0, [])
      writePageLists(section, lists)
    })
    core.propsTarget.value = { type: 'page', section: index, seq: k }
    scope.showPage(index, k)
  }

  return {
    addSection() {
      const doc = core.doc.value
      if (!doc) return
      if (!core.isTemplate && doc.sectionAddable === false) {
        scope.refuse('模板里未允许新增节。')
        return
      }
      // Before the sign-off section, which stays last (loading would move it back there otherwise).
      const sign = doc.pages.findIndex((s) => s.role === 'sign')
      const at = sign >= 0 ? sign : doc.pages.length
      const section = {
        no: at + 1,
        name: '',
        role: 'content',
        paper: '',
        header: '',
        footer: '',
        blocks: [],
        pageNames: [''],
        pageIds: [newUuid()],
        pageProps: [],
        props: [],
        id: newUuid(),
        ...(core.isTemplate ? {} : { fillAdded: true }),
      }
      change(core, () => {
        doc.pages.splice(at, 0, section)
        renumberSections(doc)
      })
      core.activeSection.value = at
      selectBlocks(core, null, [])
      scope.showPage(at, 0)
    },
    appendPage,
    insertBlankPage,
    insertBlankPageActive() {
      const current = core.currentPage.value
      const index = core.activeSection.value
      insertBlankPage(index, current && current.section === index ? current.seq : 0)
    },
    async removePage(index, seq) {
      const found = scope.section(index)
      const n = scope.pageCount(index)
      if (!found || n === 0) return
      const { section } = found
      const label = sectionLabel(section, index)
      const isCover = section.role === 'cover'
      if (n === 1) {
        const question = isCover
          ? `确定清空「${label}」的内容吗？封面固定保留一页。`
          : `确定删除「${label}」的最后一页吗？删除后本节保留为空节。`
        if (!(await confirmAction(question, isCover ? '清空封面' : '删除页'))) return
        if (scope.section(index)?.section !== section) return
        change(core, () => {
          if (isCover) {
            section.blocks = []
            section.empty = false
            section.pageNames = ['']
            section.pageIds = [newUuid()]
            section.pageProps = []
          } else {
            makeSectionEmpty(section)
          }
        })
        selectBlocks(core, null, [])
        if (isCover) {
          core.propsTarget.value = { type: 'page', section: index, seq: 0 }
        } else {
          core.propsTarget.value = { type: 'section', index }
          const first = core.pages.value.find((p) => p.section === index)
          if (first) scope.showPage(index, first.seq)
        }
        return
      }
      const k = clampInt(seq, 0, n - 1)
      const pageName = (section.pageNames?.[k] ?? '').trim() || `第${k + 1}页`
      if (!(await confirmAction(`确定删除「${label}」的「${pageName}」吗？该页上的图元会一起删除。`, '删除页'))) return
      if (scope.section(index)?.section !== section) return
      const metrics = scope.metrics(index)
      const onPage = blockPages(core.pages.value, index)
      const doomed = new Set(bodyBlocksOnPages(section, onPage, (p) => p === k).map((b) => b.id))
      change(core, () => {
        for (const b of bodyBlocksOnPages(section, onPage, (p) => p > k)) shiftByPages(b, -1, metrics)
        section.blocks = section.blocks.filter((b) => !doomed.has(b.id))
        removeAllEmptyGroups(core.doc.value!, section)
        const lists = readPageLists(section, n)
        lists.names.splice(k, 1)
        lists.ids.splice(k, 1)
        lists.props?.splice(k, 1)
        writePageLists(section, lists)
      })
      const ids = core.additional.value.filter((id) => !doomed.has(id))
      const primary = core.primary.value && !doomed.has(core.primary.value.id) ? core.primary.value : null
      selectBlocks(core, primary, ids)
      const next = Math.min(k, n - 2)
      core.propsTarget.value = { type: 'page', section: index, seq: next }
      scope.showPage(index, next)
    },
    movePage(index, from, to) {
      const found = scope.section(index)
      const n = scope.pageCount(index)
      if (!found || n < 2) return
      const a = clampInt(from, 0, n - 1)
      const b = clampInt(to, 0, n - 1)
      if (a === b) return
      const { section } = found
      const pages = core.pages.value.filter((p) => p.section === index)
      const onPage = blockPages(core.pages.value, index)
      // Old page -> new page: the moved page goes to b, the pages between close the gap.
      const order = Array.from({ length: n }, (_, i) => i)
      order.splice(b, 0, order.splice(a, 1)[0])
      const newIndexOf = new Map(order.map((old, i) => [old, i]))
      change(core, () => {
        for (const block of bodyBlocksOnPages(section, onPage, () => true)) {
          const old = onPage.get(block.id)!
          const page = pages[old]
          const height = isFloating(block) ? page.h : Math.max(1, page.h - page.marginTop - page.marginBottom)
          block.y = Math.round(Math.max(0, block.y + (newIndexOf.get(old)! - old) * height) * 10) / 10
        }
        const lists = readPageLists(section, n)
        const reorder = <T>(list: T[]) => order.map((old) => list[old])
        writePageLists(section, { names: reorder(lists.names), ids: reorder(lists.ids), props: lists.props ? reorder(lists.props) : null })
      })
      core.activeSection.value = index
      scope.showPage(index, b)
      core.propsTarget.value = { type: 'doc' }
    },
    renamePage(index, seq, name) {
      const found = scope.section(index)
      if (!found || !Number.isInteger(seq) || seq < 0) return
      const { section } = found
      const trimmed = typeof name === 'string' ? name.trim() : ''
      const names = Array.from({ length: Math.max(seq + 1, section.pageNames.length) }, (_, i) => section.pageNames[i] ?? '')
      if (names[seq] === trimmed) {
        section.pageNames = names
        return
      }
      change(core, () => {
        names[seq] = trimmed
        section.pageNames = names
        const ids = Array.isArray(section.pageIds) ? section.pageIds : []
        if (ids.length < seq + 1) section.pageIds = [...ids, ...Array.from({ length: seq + 1 - ids.length }, () => newUuid())]
      })
    },
  }
}
