import { defineComponent, h, type PropType } from 'vue'
import type { BlockRecord } from '../../model/types'
import QuonShapePreset from './QuonShapePreset.vue'

/** The component of one preset: the generic preset view drawing that preset's outline. */
export function presetComponent(name: string) {
  return defineComponent({
    name: `QuonShape-${name}`,
    props: {
      block: { type: Object as PropType<BlockRecord>, required: true },
      widthPx: { type: Number, required: true },
      heightPx: { type: Number, required: true },
      scale: { type: Number, default: 1 },
      active: { type: Boolean, default: false },
      shape: { type: String, default: '' },
    },
    setup(props) {
      return () => h(QuonShapePreset, { shape: name, block: props.block, widthPx: props.widthPx, heightPx: props.heightPx, scale: props.scale })
    },
  })
}
