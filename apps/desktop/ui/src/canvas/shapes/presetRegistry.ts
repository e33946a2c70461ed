// Every shape view by preset name, collected from the preset component files: the file name
// (without its extension) is the preset's name, the folder its gallery group.
import type { Component } from 'vue'
import QuonShapePreset from './QuonShapePreset.vue'

const modules = import.meta.glob<{ default: Component }>('./presets/*/*.{ts,vue}', { eager: true })

function nameOf(path: string): string {
  const file = path.slice(path.lastIndexOf('/') + 1)
  return file.slice(0, file.lastIndexOf('.'))
}

export const SHAPE_VIEWS: ReadonlyMap<string, Component> = new Map(Object.entries(modules).map(([path, mod]) => [nameOf(path), mod.default]))

/** The folder of every registered view, by name. */
export const SHAPE_VIEW_FOLDERS: ReadonlyMap<string, string> = new Map(
  Object.keys(modules).map((path) => {
    const parts = path.split('/')
    return [nameOf(path), parts[parts.length - 2]]
  }),
)

/** The view of a preset ("rect" when empty); names outside the registry use the generic preset view. */
export function shapeViewFor(preset: string | undefined | null): Component {
  return SHAPE_VIEWS.get(preset || 'rect') ?? QuonShapePreset
}
