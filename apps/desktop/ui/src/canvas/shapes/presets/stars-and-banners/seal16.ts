import { presetComponent } from '../../presetComponent'

export default presetComponent('seal16')
