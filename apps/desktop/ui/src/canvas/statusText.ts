// The status text at the left of the zoom bar: section, page and the number of blocks on the page.

export interface StatusPage {
  pageNo: number
  section: number
  blocks: { block: { id: string } }[]
}

export function canvasStatusText(
  active: StatusPage | null,
  pages: readonly StatusPage[],
  sectionCount: number,
  isTemplate: boolean,
): string {
  if (!active) return '当前：0 个图元'
  const parts: string[] = []
  const singleTemplatePage = isTemplate && pages.length <= 1 && new Set(pages.map((p) => p.section)).size <= 1
  if (sectionCount > 1 && !singleTemplatePage) parts.push(`第${active.section + 1}节`)
  if (pages.filter((p) => p.section === active.section).length > 1) parts.push(`第 ${active.pageNo} 页`)
  parts.push(`${new Set(active.blocks.map((b) => b.block.id)).size} 个图元`)
  return '当前：' + parts.join(' · ')
}
