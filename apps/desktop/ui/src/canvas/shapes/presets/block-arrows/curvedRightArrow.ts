import { presetComponent } from '../../presetComponent'

export default presetComponent('curvedRightArrow')
