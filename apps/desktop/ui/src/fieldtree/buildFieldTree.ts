// The data field tree of one document: its own fields, its attribute values
// and definitions, and below it the sections, their pages and blocks.
import { bindKey } from '../binding/bindRegistry'
import { attrTypeLabel, isChoiceType, isMultiChoiceType, type DocAttrDef } from '../docattrs/attrDefinitions'
import { paginate } from '../layout/pagination'
import type { PageRecord } from '../layout/pagination/pageRecord'
import type { AttributeValue, BlockRecord, DocumentRecord, SectionRecord } from '../model/types'
import { contentFields } from './contentFields'
import { BLOCK_KIND_LABELS, type FieldNode, type TreeField } from './fieldNode'

export interface FieldTreeOptions {
  /** The page in question; null for no page; absent: every page numbers itself. */
  pageNoOf?: { section: number; seq: number } | null
  /** The global attribute definitions. */
  defs?: readonly DocAttrDef[]
  /**
   * The document's laid-out pages when the caller has them (the editor does):
   * the tree then reuses them instead of laying the document out once more.
   */
  pages?: readonly PageRecord[]
  /**
   * The data tab's source tree: fields without owner, editable flag or options; sections
   * without process fields and "节总页数"; pages with only their name and values.
   */
  panel?: boolean
  /**
   * A number that changes whenever anything in a section changes (the editor's section
   * revisions): a section whose revision, pages and place in the tree are the same as when its
   * node was built last keeps that node, so an edit builds the nodes of its own section only.
   */
  sectionRevision?: (section: SectionRecord) => number
}

interface KeptSection {
  revision: number
  place: string
  pages: readonly PageRecord[]
  node: FieldNode
}

// Nodes are never changed once built, so a kept one can stand in several trees.
const keptSections = new WeakMap<SectionRecord, KeptSection>()
const samePages = (a: readonly PageRecord[], b: readonly PageRecord[]) => a.length === b.length && a.every((page, i) => page === b[i])

const trimmed = (v: unknown) => (typeof v === 'string' ? v.trim() : '')

/** True for a section of one process step. */
export function isProcessSection(section: SectionRecord, doc: DocumentRecord): boolean {
  return trimmed(section.templateType) === '工序' || trimmed(section.processId) !== '' || trimmed(doc.templateType) === '工序' || trimmed(section.name) === '工序'
}

function localDateTime(text: string): string {
  if (!text) return '—'
  const when = new Date(text)
  if (Number.isNaN(when.getTime())) return text
  return when.toLocaleString('zh-CN', { hour12: false })
}

interface FieldDescription {
  name: string
  value: string
  typeKey?: string
  type?: string
  editable?: boolean
  options?: string[]
  multiple?: boolean
  source?: string
}

class TreeBuilder {
  constructor(private readonly bare = false) {}

  node(key: string, label: string, parentPath: string | null, kind: FieldNode['kind'], ownerKind: string, ownerRef: string): FieldNode {
    return { key, label, path: parentPath === null ? label : `${parentPath} / ${label}`, kind, ownerKind, ownerRef, items: [], children: [] }
  }

  add(node: FieldNode, described: FieldDescription): void {
    const typeKey = described.typeKey || 'text'
    const field: TreeField = {
      ref: `${node.key} / ${described.name}`,
      label: `${node.path} / ${described.name}`,
      name: described.name,
      value: described.value,
      source: described.source ?? '',
      ownerKind: node.ownerKind,
      ownerRef: node.ownerRef,
      type: described.type ?? attrTypeLabel(typeKey),
      typeKey,
      owner: node.path,
    }
    if (this.bare) {
      delete field.ownerKind
      delete field.ownerRef
      node.items.push(field)
      return
    }
    if (described.editable !== undefined) field.editable = described.editable
    if (described.options && described.options.length > 0) {
      field.options = [...described.options]
      field.multiple = described.multiple === true
    }
    node.items.push(field)
  }

  /** Attribute values of an owner, typed by themselves. */
  addValues(node: FieldNode, values: readonly AttributeValue[] | undefined): void {
    for (const v of values ?? []) {
      const name = trimmed(v?.name)
      if (!name) continue
      this.add(node, {
        name,
        value: v.value ?? '',
        typeKey: v.type || 'text',
        editable: (v as { editable?: unknown }).editable !== false,
        options: isChoiceType(v.type) || v.options ? v.options : undefined,
        multiple: v.multiple === true || isMultiChoiceType(v.type),
        source: v.source,
      })
    }
  }
}

const blockName = (block: BlockRecord) => trimmed(block.name)

/** Builds the tree of a document under the given document key and label. */
export function buildFieldTree(doc: DocumentRecord, docKey: string, docLabel: string, options: FieldTreeOptions = {}): FieldNode {
  const pageNoOf = options.pageNoOf
  const defs = options.defs ?? []
  const pages = options.pages ?? paginate(doc).pages
  const panel = options.panel === true
  const b = new TreeBuilder(panel)

  const bySection = new Map<number, PageRecord[]>()
  for (const page of pages) {
    const list = bySection.get(page.section) ?? []
    list.push(page)
    bySection.set(page.section, list)
  }

  const root = b.node(`${docKey}::doc`, docLabel, null, 'doc', 'doc', '')
  b.add(root, { name: '名称', value: doc.title ?? '' })
  b.add(root, { name: '作者', value: doc.updatedBy ?? '', type: '人员' })
  b.add(root, { name: '更新时间', value: localDateTime(doc.updatedAt ?? ''), typeKey: 'date' })
  b.add(root, { name: '版本号', value: String(doc.version || 0), typeKey: 'number' })
  b.add(root, { name: '总节数', value: String(doc.pages.length), typeKey: 'number' })
  b.add(root, { name: '总页数', value: String(pages.length), typeKey: 'number' })

  const defByName = new Map(defs.filter((d) => trimmed(d.name)).map((d) => [d.name.trim(), d]))
  const present = new Set<string>()
  for (const v of doc.props ?? []) {
    const name = trimmed(v?.name)
    if (!name) continue
    const def = defByName.get(name)
    if (def && def.editable === false) continue
    present.add(name)
    const type = def ? def.type : v.type
    const choiceOptions = def ? (isChoiceType(def.type) && def.options.length > 0 ? def.options : undefined) : v.options
    b.add(root, {
      name,
      value: v.value ?? '',
      typeKey: type || 'text',
      editable: (v as { editable?: unknown }).editable !== false,
      options: choiceOptions,
      multiple: def ? def.multiple : v.multiple === true,
      source: v.source,
    })
  }
  for (const def of defByName.values()) {
    if (def.editable !== false && present.has(def.name.trim())) continue
    b.add(root, {
      name: def.name.trim(),
      value: def.preset ?? '',
      typeKey: def.type || 'text',
      editable: def.editable !== false,
      options: isChoiceType(def.type) && def.options.length > 0 ? def.options : undefined,
      multiple: def.multiple,
    })
  }

  const revisionOf = options.sectionRevision
  // What a section's node reads of the document besides the section itself.
  const around = revisionOf ? JSON.stringify([docKey, root.path, pageNoOf ?? null, pageNoOf === undefined, panel, doc.templateType ?? null, doc.processes ?? null]) : ''
  doc.pages.forEach((section, p) => {
    const sectionPages = bySection.get(p) ?? []
    if (!revisionOf) {
      root.children.push(sectionNode(b, doc, section, p, docKey, root.path, sectionPages, pageNoOf, panel))
      return
    }
    const revision = revisionOf(section)
    const place = `${p}|${around}`
    const known = keptSections.get(section)
    if (known && known.revision === revision && known.place === place && samePages(known.pages, sectionPages)) {
      root.children.push(known.node)
      return
    }
    const node = sectionNode(b, doc, section, p, docKey, root.path, sectionPages, pageNoOf, panel)
    keptSections.set(section, { revision, place, pages: sectionPages, node })
    root.children.push(node)
  })
  return root
}

function sectionNode(
  b: TreeBuilder,
  doc: DocumentRecord,
  section: SectionRecord,
  p: number,
  docKey: string,
  rootPath: string,
  sectionPages: readonly PageRecord[],
  pageNoOf: FieldTreeOptions['pageNoOf'],
  panel: boolean,
): FieldNode {
  const label = trimmed(section.name) || `第${p + 1}节`
  const key = `${docKey}::s${section.id || p}`
  const node = b.node(key, label, rootPath, 'section', 'section', String(p))
  b.add(node, { name: '节名称', value: label })
  if (!panel && isProcessSection(section, doc)) {
    const entry = (doc.processes ?? []).find((e) => e && section.processId && e.id === section.processId)
    b.add(node, { name: '工序号', value: entry ? String(entry.no ?? '') : '' })
    b.add(node, { name: '工序名称', value: entry ? String(entry.name ?? '') : '' })
  }
  b.addValues(node, section.props)
  const total = Math.max(sectionPages.length, section.pageNames?.length ?? 0, section.pageProps?.length ?? 0)
  if (!panel) b.add(node, { name: '节总页数', value: String(total), typeKey: 'number' })
  if (pageNoOf === undefined) b.add(node, { name: '节内页码', value: '1', typeKey: 'number' })
  else if (pageNoOf && pageNoOf.section === p) b.add(node, { name: '节内页码', value: String(pageNoOf.seq + 1), typeKey: 'number' })

  const byId = new Map(section.blocks.map((block, i) => [block.id, { block, position: i + 1 }]))
  const cache = new Map<string, FieldNode>()
  const placed = new Set<string>()
  const blockNode = (block: BlockRecord, prefix: string, parentPath: string): FieldNode => {
    const cacheKey = `${prefix}|${block.id}`
    const cached = cache.get(cacheKey)
    if (cached) return cached
    const kind = block.kind || 'text'
    const position = byId.get(block.id)?.position ?? 0
    const name = blockName(block)
    const made = b.node(`${key}::${prefix}b${block.id}`, name || `${BLOCK_KIND_LABELS[kind] ?? kind}${position}`, parentPath, 'block', 'block', block.id)
    made.blockKind = kind
    made.blockKey = bindKey(docKey, block.id)
    made.block = block
    made.unnamed = !name
    b.add(made, { name: '名称', value: name })
    if (kind === 'group') {
      const members = section.blocks.filter((m) => m.parentId === block.id).length
      b.add(made, { name: '成员数', value: String(members), typeKey: 'number' })
    } else {
      b.add(made, { name: '类型', value: BLOCK_KIND_LABELS[kind] ?? kind })
    }
    for (const field of contentFields(block)) b.add(made, { name: field.name, value: field.value })
    b.addValues(made, block.props as AttributeValue[] | undefined)
    cache.set(cacheKey, made)
    placed.add(block.id)
    return made
  }

  for (const area of ['header', 'footer'] as const) {
    const blocks = section.blocks.filter((block) => block.headerFooterArea === area)
    if (blocks.length === 0) continue
    const group = b.node(`${key}::${area}`, area === 'header' ? '页眉' : '页脚', node.path, 'block', 'block', '')
    group.area = area
    for (const block of blocks) group.children.push(blockNode(block, '', group.path))
    node.children.push(group)
  }

  for (let r = 0; r < total; r++) {
    const pageId = section.pageIds?.[r] || ''
    const pageLabel = trimmed(section.pageNames?.[r]) || `第${r + 1}页`
    const page = b.node(`${key}::p${pageId || r}`, pageLabel, node.path, 'page', 'page', `${p}:${r}`)
    b.add(page, { name: '页名称', value: pageLabel })
    if (pageNoOf === undefined && !panel) b.add(page, { name: '节内页码', value: String(r + 1), typeKey: 'number' })
    b.addValues(page, section.pageProps?.[r])
    const laidOut = sectionPages.find((rec) => rec.seq === r)
    const prefix = `p${pageId || r}g`
    for (const item of laidOut?.blocks ?? []) {
      const own = byId.get(item.block.id)?.block
      if (!own || own.headerFooterArea) continue
      // The enclosing groups, outermost first, each nested in the one before.
      const chain: BlockRecord[] = []
      const seen = new Set<string>()
      for (let parent = own.parentId ? byId.get(own.parentId)?.block : undefined; parent && parent.kind === 'group' && !seen.has(parent.id); parent = parent.parentId ? byId.get(parent.parentId)?.block : undefined) {
        seen.add(parent.id)
        chain.unshift(parent)
      }
      let holder = page
      for (const group of chain) {
        const groupNode = blockNode(group, prefix, holder.path)
        if (!holder.children.includes(groupNode)) holder.children.push(groupNode)
        holder = groupNode
      }
      const leaf = blockNode(own, '', holder.path)
      if (!holder.children.includes(leaf)) holder.children.push(leaf)
    }
    node.children.push(page)
  }

  for (const block of section.blocks) if (!placed.has(block.id)) node.children.push(blockNode(block, '', node.path))
  return node
}

/** Every field of the trees, depth first, a node's own before its children's. */
export function flattenFields(roots: readonly FieldNode[]): TreeField[] {
  const out: TreeField[] = []
  const visit = (node: FieldNode) => {
    out.push(...node.items)
    node.children.forEach(visit)
  }
  roots.forEach(visit)
  return out
}

/** The block nodes that carry a block, as bind registry entries. */
export function bindableBlocks(roots: readonly FieldNode[]): { key: string; path: string; block: BlockRecord }[] {
  const out: { key: string; path: string; block: BlockRecord }[] = []
  const seen = new Set<string>()
  const visit = (node: FieldNode) => {
    if (node.kind === 'block' && !node.area && node.block && node.blockKey && !seen.has(node.blockKey)) {
      seen.add(node.blockKey)
      out.push({ key: node.blockKey, path: node.path, block: node.block })
    }
    node.children.forEach(visit)
  }
  roots.forEach(visit)
  return out
}
