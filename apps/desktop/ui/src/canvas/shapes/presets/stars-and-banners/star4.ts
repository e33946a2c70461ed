import { presetComponent } from '../../presetComponent'

export default presetComponent('star4')
