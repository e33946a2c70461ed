import type { PageScene, PaintNode } from './paintNodes'

/** A scene that keeps its nodes as records: for tests, and for measuring what a page holds. */
export class RecordingScene implements PageScene {
  readonly nodes: PaintNode[] = []

  add(node: PaintNode): void {
    this.nodes.push(node)
  }

  clear(): void {
    this.nodes.length = 0
  }
}
