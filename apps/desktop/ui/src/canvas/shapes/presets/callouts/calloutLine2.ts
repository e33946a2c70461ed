import { presetComponent } from '../../presetComponent'

export default presetComponent('calloutLine2')
