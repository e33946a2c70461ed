import type { DataField } from '../fields/dataField'
import type { BlockRecord } from '../model/types'

/** A data field as the tree offers it: with its type label, type key and owner path. */
export interface TreeField extends DataField {
  ref: string
  label: string
  name: string
  value: string
  type: string
  typeKey: string
  owner: string
}

export type FieldNodeKind = 'doc' | 'section' | 'page' | 'block'

export interface FieldNode {
  key: string
  label: string
  path: string
  kind: FieldNodeKind
  ownerKind: string
  ownerRef: string
  items: TreeField[]
  children: FieldNode[]
  blockKind?: string
  blockKey?: string
  block?: BlockRecord
  unnamed?: boolean
  area?: 'header' | 'footer'
}

export const BLOCK_KIND_LABELS: Readonly<Record<string, string>> = Object.freeze({
  text: '文字',
  table: '表格',
  drawing: '图纸',
  image: '图片',
  ref: '引用',
  shape: '形状',
  group: '组',
})
