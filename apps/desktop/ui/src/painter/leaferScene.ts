// The page scene on the canvas scene graph. Nodes arrive as records; each is
// built into its scene-graph object here. Object URLs that image nodes show
// are held until the scene is cleared, so the image cache cannot revoke a URL
// a page still shows.

import { Box, Ellipse, Group, Image, Line, Path, Rect, Text, type IUI } from 'leafer-ui'
import { holdObjectUrl } from '../images/assetUrls'
import type { PageScene, PaintNode } from './paintNodes'

/** Anything that holds scene-graph children: the app's tree, or a group. */
export interface SceneRoot {
  add(child: IUI): void
  clear(): void
}

export class LeaferScene implements PageScene {
  private releases: Array<() => void> = []

  constructor(readonly root: SceneRoot) {}

  add(node: PaintNode): void {
    this.root.add(this.build(node))
  }

  clear(): void {
    this.root.clear()
    this.releaseHolds()
  }

  /** Gives back the URL holds (call when the scene is thrown away). */
  destroy(): void {
    this.releaseHolds()
  }

  private releaseHolds(): void {
    const releases = this.releases
    this.releases = []
    for (const release of releases) release()
  }

  private build(node: PaintNode): IUI {
    switch (node.tag) {
      case 'Group': {
        const { tag: _tag, children, ...data } = node
        const group = new Group(data)
        for (const child of children) group.add(this.build(child))
        return group
      }
      case 'Box': {
        const { tag: _tag, children, ...data } = node
        const box = new Box(data)
        for (const child of children) box.add(this.build(child as PaintNode))
        return box
      }
      case 'Image': {
        const { tag: _tag, __rovelDrawing, __rovelImageMd5, ...data } = node
        this.releases.push(holdObjectUrl(data.url))
        const image = new Image(data)
        // Markers let views find drawing previews and plain pictures on the page.
        if (__rovelDrawing) Object.assign(image, { __rovelDrawing })
        if (__rovelImageMd5) Object.assign(image, { __rovelImageMd5 })
        return image
      }
      case 'Rect': {
        const { tag: _tag, ...data } = node
        return new Rect(data)
      }
      case 'Text': {
        const { tag: _tag, ...data } = node
        // The scene graph reads a weight given as text by its keyword only ("bold"); the weights that
        // rich-text layout takes from computed styles come as digits ("700") and would paint at 400.
        if (typeof data.fontWeight === 'string' && /^\d+$/.test(data.fontWeight.trim())) data.fontWeight = Number(data.fontWeight)
        return new Text(data)
      }
      case 'Ellipse': {
        const { tag: _tag, ...data } = node
        return new Ellipse(data)
      }
      case 'Line': {
        const { tag: _tag, ...data } = node
        return new Line(data)
      }
      case 'Path': {
        const { tag: _tag, ...data } = node
        return new Path(data as ConstructorParameters<typeof Path>[0])
      }
    }
  }
}
