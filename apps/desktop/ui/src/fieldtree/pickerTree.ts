// The tree the data source picker shows: unnamed blocks without kept children
// dropped, pages and header/footer groups without anything to offer dropped.
import type { FieldNode, TreeField } from './fieldNode'
import { BLOCK_KIND_LABELS } from './fieldNode'

const PAGE_OWN = new Set(['页名称', '节内页码'])

export function passesTypes(field: TreeField, allowTypes: readonly string[]): boolean {
  return allowTypes.length === 0 || allowTypes.includes(field.typeKey)
}

/** A pruned copy of the node, or null when it is dropped. */
export function prunePickerTree(node: FieldNode, allowTypes: readonly string[] = []): FieldNode | null {
  const children = node.children.map((c) => prunePickerTree(c, allowTypes)).filter((c): c is FieldNode => c !== null)
  if (node.kind === 'block' && node.area) return children.length > 0 ? { ...node, children } : null
  if (node.kind === 'block' && node.unnamed) return children.length > 0 ? { ...node, items: [], children } : null
  if (node.kind === 'page' && children.length === 0 && !node.items.some((f) => !PAGE_OWN.has(f.name) && passesTypes(f, allowTypes))) return null
  return { ...node, children }
}

/** The field a field shows: the last of its source chain within the given fields (a loop ends it). */
export function resolveInTree(field: TreeField, index: ReadonlyMap<string, TreeField>): TreeField {
  let current = field
  const seen = new Set<string>([field.ref])
  while (current.source) {
    const next = index.get(current.source)
    if (!next || seen.has(next.ref)) break
    seen.add(next.ref)
    current = next
  }
  return current === field ? field : { ...field, name: current.name, type: current.type, typeKey: current.typeKey, value: current.value }
}

/** The node and its descendants, depth first. */
export function nodesOf(node: FieldNode, depth = 0): { node: FieldNode; depth: number }[] {
  return [{ node, depth }, ...node.children.flatMap((c) => nodesOf(c, depth + 1))]
}

/**
 * The tree filtered by search text: a node stays when its label, one of its
 * field names or values, or one of its descendants contains the text. The
 * root always stays, so the tree never vanishes under a search.
 */
export function searchPickerTree(node: FieldNode, needle: string, isRoot = true): FieldNode | null {
  const text = needle.trim().toLowerCase()
  if (!text) return node
  const children = node.children.map((c) => searchPickerTree(c, text, false)).filter((c): c is FieldNode => c !== null)
  const own =
    node.label.toLowerCase().includes(text) ||
    node.items.some((f) => String(f.name ?? '').toLowerCase().includes(text) || String(f.value ?? '').toLowerCase().includes(text))
  return own || children.length > 0 || isRoot ? { ...node, children } : null
}

/** Labels of the value types in the type filter's empty message. */
const TYPE_FILTER_LABELS: Readonly<Record<string, string>> = {
  text: '文本',
  number: '数值',
  date: '日期',
  bool: '是否',
  option: '单选',
  multiselect: '多选',
  table: '表格',
}

/** What the field list says when it is empty. */
export function emptyFieldsText(searching: boolean, allowTypes: readonly string[]): string {
  if (searching) return '没有匹配的数据'
  if (allowTypes.length > 0) return `该对象暂无可关联的${allowTypes.map((t) => TYPE_FILTER_LABELS[t] ?? t).join(' / ')}数据`
  return '该对象暂无数据'
}

// ---- value functions of the "取值" footer ----

export type PickFnKind = 'none' | 'split' | 'char'

/** The value function a picker opens with: "split:<N>" and "char:<N>" are kept, anything else is "原样". */
export function parsePickFn(fn: string | null | undefined): { kind: PickFnKind; n: number } {
  const m = /^([a-z]+):(\d+)$/i.exec(String(fn ?? '').trim())
  const word = m?.[1].toLowerCase()
  const kind: PickFnKind = word === 'split' || word === 'char' ? word : 'none'
  const n = m ? Number(m[2]) : 1
  return { kind, n: kind === 'none' ? 1 : Math.min(99, Math.max(1, n || 1)) }
}

/** The function a pick carries: kind and number for a function with a unit and N >= 1, else none. */
export function pickFnText(kind: PickFnKind, n: number): string | undefined {
  return kind !== 'none' && Number.isInteger(n) && n >= 1 ? `${kind}:${n}` : undefined
}

// ---- block mode ----

/** A block node of the wanted kind (header/footer grouping nodes never are). */
export const isWantedBlock = (node: FieldNode, kind: string): boolean => node.kind === 'block' && !node.area && node.blockKind === kind

/** The tree of block mode: a node stays when it is a wanted block or has kept children. */
export function pruneBlockTree(node: FieldNode, kind: string, isRoot = true): FieldNode | null {
  const children = node.children.map((c) => pruneBlockTree(c, kind, false)).filter((c): c is FieldNode => c !== null)
  if (isWantedBlock(node, kind) || children.length > 0 || isRoot) return { ...node, children }
  return null
}

/** The badge of a node in block mode: the wanted blocks below it (0 on such a block itself). */
export function blockBadge(node: FieldNode, kind: string): number {
  return node.children.reduce((n, c) => n + (isWantedBlock(c, kind) ? 1 : 0) + blockBadge(c, kind), 0)
}

/** The kinds a block may be bound as; rows of these show their kind label, any other "图元". */
const BINDABLE_KINDS = new Set(['table', 'drawing', 'image'])

export interface BlockRow {
  key: string
  name: string
  type: string
  owner: string
  path: string
}

/** The wanted blocks of a node's subtree, filtered by the search text on their label or path. */
export function blockRows(node: FieldNode, kind: string, needle = ''): BlockRow[] {
  const text = needle.trim().toLowerCase()
  return nodesOf(node)
    .map((n) => n.node)
    .filter((n) => isWantedBlock(n, kind) && n.blockKey)
    .filter((n) => !text || n.label.toLowerCase().includes(text) || n.path.toLowerCase().includes(text))
    .map((n) => {
      const parts = n.path.split(' / ')
      return {
        key: n.blockKey!,
        name: n.label,
        type: BINDABLE_KINDS.has(n.blockKind ?? '') ? BLOCK_KIND_LABELS[n.blockKind!] : '图元',
        owner: parts.slice(0, -1).join(' / '),
        path: n.path,
      }
    })
}

export const SELF_BIND_WARNING = '不能引用自己'
export const LOOP_BIND_WARNING = '该对象引用了当前图元，继续引用会形成循环'

/**
 * Why a picked block may not be bound, or null when it may: the selected
 * block itself, or a block whose bindings already lead back to it.
 */
export function blockPickRefusal(picked: string, selfKey: string | null, reaches: (from: string, to: string) => boolean): string | null {
  if (!selfKey) return null
  if (picked === selfKey) return SELF_BIND_WARNING
  return reaches(picked, selfKey) ? LOOP_BIND_WARNING : null
}
