// The window's global list of attribute definitions, loaded through the
// service adapter, and the reading and writing of one document's values.
import { shallowRef, type Ref } from 'vue'
import { editorServices } from '../editor/serviceAdapter'
import { notify } from '../editor/notify'
import type { AttributeValue } from '../model/types'
import { isChoiceType, normaliseDefinitions, type DocAttrDef } from './attrDefinitions'
import { builtInDocAttrDefs } from './builtInAttrs'
import { isUnreadableDocAttrs, UnreadableDocAttrsError } from './unreadableSetting'

const defs = shallowRef<DocAttrDef[]>([])
const unreadable = shallowRef(false)
let pending: Promise<DocAttrDef[]> | null = null

/** The current global list (empty until the first load). Editors rebuild their fields when it changes. */
export const docAttrDefs: Readonly<Ref<DocAttrDef[]>> = defs

/** The stored list exists but could not be read; saving over it must be confirmed. */
export const storedDocAttrsUnreadable: Readonly<Ref<boolean>> = unreadable

export const UNREADABLE_WARNING = '已保存的文档属性无法读取，暂用内置属性；原设置文件保持不变'

async function loadOnce(): Promise<DocAttrDef[]> {
  const load = editorServices().loadDocAttrs
  try {
    const list = normaliseDefinitions(load ? await load() : [])
    unreadable.value = false
    defs.value = list.length > 0 ? list : builtInDocAttrDefs()
  } catch (error) {
    if (isUnreadableDocAttrs(error)) {
      if (!unreadable.value) notify('warning', UNREADABLE_WARNING)
      unreadable.value = true
    }
    defs.value = builtInDocAttrDefs()
  }
  return defs.value
}

/** Loads the list; concurrent calls share one load, a later call loads again. */
export function loadDocAttrDefs(): Promise<DocAttrDef[]> {
  if (!pending) {
    pending = loadOnce().finally(() => {
      pending = null
    })
  }
  return pending
}

/**
 * Stores the list and makes it the global one. While the stored list is
 * unreadable this refuses unless `overwriteUnreadable` is given, so an
 * unreadable file is replaced only when the user has said so.
 */
export async function saveDocAttrDefs(list: DocAttrDef[], options: { overwriteUnreadable?: boolean } = {}): Promise<DocAttrDef[]> {
  if (unreadable.value && !options.overwriteUnreadable) throw new UnreadableDocAttrsError('保存会覆盖原设置文件')
  const save = editorServices().saveDocAttrs
  const result = save ? await save(list) : undefined
  const stored = Array.isArray(result) ? normaliseDefinitions(result) : list
  defs.value = stored
  unreadable.value = false
  return stored
}

const nameOf = (v: { name?: unknown }) => (typeof v.name === 'string' ? v.name.trim() : '')

/** The value a document shows for a definition: the preset when fixed, else its own non-empty value, else the preset. */
export function docAttrValue(props: readonly AttributeValue[] | null | undefined, def: DocAttrDef): string {
  if (def.editable === false) return def.preset ?? ''
  const own = (props ?? []).find((v) => nameOf(v) === def.name.trim())
  return own && own.value !== '' && own.value != null ? own.value : def.preset ?? ''
}

/** A new list with the document's value of the definition set; an absent entry with an empty value changes nothing. */
export function setDocAttrValue(props: readonly AttributeValue[] | null | undefined, def: DocAttrDef, value: string): AttributeValue[] {
  const list = [...(props ?? [])]
  const at = list.findIndex((v) => nameOf(v) === def.name.trim())
  if (at < 0 && value === '') return list
  const entry: AttributeValue = { name: def.name, type: def.type || 'text', value, source: '' }
  if (isChoiceType(def.type) && def.options.length > 0) {
    entry.options = [...def.options]
    if (def.multiple) entry.multiple = true
  }
  if (at < 0) {
    list.push(entry)
  } else {
    const old = list[at]
    const merged: AttributeValue = { ...old, ...entry }
    if (old.value === value) merged.source = old.source
    list[at] = merged
  }
  return list
}

export { defaultTableHeaders } from './attrDefinitions'
