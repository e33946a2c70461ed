import { presetComponent } from '../../presetComponent'

export default presetComponent('seal12')
