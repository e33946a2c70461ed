import { describe, expect, it } from 'vitest'
import { normaliseDocument } from '../../src/model/documentNormalise'
import type { PageRecord } from '../../src/layout/pagination/pageRecord'
import {
  docPanelPaper, documentPageNumber, fixedSectionType, hasFixedRole, isCoverSection, marginFieldValue, marginsText, pageName,
  sectionPaperText, templateTypeTag,
} from '../../src/props/sectionRules'

const doc = (extra: Record<string, unknown>, first: Record<string, unknown> = {}) =>
  normaliseDocument({ title: 't', paper: 'A3P', pages: [{ role: 'content', blocks: [], ...first }], ...extra })

describe('the document panel', () => {
  it.each([
    ['a typed template shows its first section paper', true, { templateType: '工序' }, { paper: 'A4P' }, 'A4P'],
    ['a whole template shows the document paper', true, { templateType: '全文' }, { paper: 'A4P' }, 'A3P'],
    ['a document shows the document paper', false, { templateType: '工序' }, { paper: 'A4P' }, 'A3P'],
    ['without any paper A4 landscape', true, { paper: '' }, {}, 'A4L'],
  ])('%s', (_, template, extra, first, paper) => {
    expect(docPanelPaper(doc(extra, first), template)).toBe(paper)
  })

  it('tags the template with its type, else "自定义"', () => {
    expect(templateTypeTag(doc({ templateType: '检验记录' }))).toEqual({ text: '检验记录', typed: true })
    expect(templateTypeTag(doc({}, { templateType: ' 工序 ' }))).toEqual({ text: '工序', typed: true })
    expect(templateTypeTag(doc({}))).toEqual({ text: '自定义', typed: false })
  })
})

describe('section facts', () => {
  const s = (keys: Record<string, unknown>) => doc({}, keys).pages[0]
  it.each([
    ['a process section', { processId: 'P-10' }, '工序', true, false],
    ['a cover', { role: 'cover' }, '封面', true, true],
    ['a section typed as cover', { templateType: '封面' }, '封面', false, true],
    ['a plain content section', {}, '', false, false],
  ])('%s: type %j, fixed role %s, cover %s', (_, keys, type, fixed, cover) => {
    const section = s(keys)
    expect([fixedSectionType(section), hasFixedRole(section), isCoverSection(section)]).toEqual([type, fixed, cover])
  })

  it('reads margins and paper in a document', () => {
    const d = doc({}, { marginTop: 20 })
    expect(marginsText(d.pages[0])).toBe('上 20 · 下 15 · 左 15 · 右 15 mm')
    expect(sectionPaperText(d, d.pages[0])).toBe('继承（A3 纵向）')
    expect(sectionPaperText(d, { ...d.pages[0], paper: 'A4L' })).toBe('A4 横向')
  })

  it('names pages and numbers them; a page pagination does not have gets "—"', () => {
    const section = s({ pageNames: [' 首页 ', ''] })
    expect([pageName(section, 0), pageName(section, 1)]).toEqual(['首页', '第2页'])
    const pages = [{ section: 0, seq: 0, pageNo: 3 }] as PageRecord[]
    expect([documentPageNumber(pages, 0, 0), documentPageNumber(pages, 0, 4)]).toEqual(['第 3 页', '—'])
  })

  it('a cleared margin field stands for 15 mm', () => {
    expect([marginFieldValue(''), marginFieldValue('22'), marginFieldValue('x')]).toEqual([15, 22, 15])
  })
})
