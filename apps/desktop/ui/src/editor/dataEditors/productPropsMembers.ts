// The product properties dialog the editor opens, and storing what it returns as the document's values.
import { ref, type Ref } from 'vue'
import type { AttributeValue } from '../../model/types'
import { change, type EditorCore } from '../selection/editorCore'

export interface ProductPropsMembers {
  openProductProps(): void
}

export interface ProductPropsControl {
  members: ProductPropsMembers
  open: Ref<boolean>
  /** The dialog's "save": the document's new attribute list, one undo step. */
  saved(props: AttributeValue[]): void
}

export function createProductProps(core: EditorCore): ProductPropsControl {
  const open = ref(false)
  return {
    open,
    members: {
      openProductProps() {
        if (core.doc.value) open.value = true
      },
    },
    saved(props) {
      const doc = core.doc.value
      if (!doc || !Array.isArray(props)) return
      change(core, () => (doc.props = props.map((p) => ({ ...p }))))
    },
  }
}
