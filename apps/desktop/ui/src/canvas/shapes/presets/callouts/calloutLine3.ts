import { presetComponent } from '../../presetComponent'

export default presetComponent('calloutLine3')
