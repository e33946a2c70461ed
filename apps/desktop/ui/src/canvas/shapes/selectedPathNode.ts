import { ref } from 'vue'

/** The path node the user picked, one per window; the property pane and the handles read it. */
export interface SelectedPathNode {
  blockId: string
  ring: number
  index: number
}

export const selectedPathNode = ref<SelectedPathNode | null>(null)

/** Forgets the picked node when it belongs to the given block. */
export function clearSelectedPathNode(blockId?: string): void {
  if (!blockId || selectedPathNode.value?.blockId === blockId) selectedPathNode.value = null
}
