import { createApp } from 'vue'
import { createPinia } from 'pinia'
import ElementPlus from 'element-plus'
import zhCn from 'element-plus/es/locale/lang/zh-cn'
import 'element-plus/dist/index.css'
import 'element-plus/theme-chalk/dark/css-vars.css'
import './theme/ripple.css'
import './theme/numberInputs.css'
// Loading the file service registers this window's desktop service adapter with the editor.
import './files'
import App from './App.vue'
import DrawingRangeDialog from './drawing/DrawingRangeDialog.vue'
import OfflineDrawingViewer from './drawing/OfflineDrawingViewer.vue'
import LocalImageDialog from './images/LocalImageDialog.vue'
import LocalTemplateDialog from './files/LocalTemplateDialog.vue'
import { setComponentRegistry, setDialogRegistry } from './editor/registries'
import { hostClipboard, setSystemClipboard } from './editor/clipboard/systemClipboard'
import { followSystemCells } from './table/cellClipboard'
import { clipboardItem, isDesktopHost, onClipboardChanged } from './host'
import AppDialog from './shell/AppDialog.vue'
import { useBrandStore } from './theme/brandStore'
import { useThemeStore } from './theme/themeStore'
import { installAutomationCounts } from './shell/automationCounts'
import { installAutomationTimes } from './shell/automationTimes'
import { Platform } from 'leafer-ui'
import { decodePicturesOffThread, type LoadImage } from './canvas/pictureDecoding'
import { pageDecoderPool } from './images/pictureDecoder'

// Before the app mounts: under automation the editors and the window's listeners are counted, and
// the steps of the timed roads recorded.
installAutomationCounts()
installAutomationTimes()
// The page scenes draw pictures decoded away from the page's thread.
decodePicturesOffThread(Platform.origin as unknown as { loadImage: LoadImage }, pageDecoderPool())

// The drawing dialog, the picture and template choosers and the viewer this environment supplies to the editor.
setDialogRegistry({ range: DrawingRangeDialog, image: LocalImageDialog, template: LocalTemplateDialog })
setComponentRegistry({ DrawingViewer: OfflineDrawingViewer })
// In the desktop host the editor reads the clipboard through the host, never through the web view's prompt.
// Cells copied in another window, or kept by a clipboard manager from an earlier run, paste in tables here.
if (isDesktopHost()) {
  setSystemClipboard(hostClipboard(clipboardItem))
  void onClipboardChanged(() => void followSystemCells()).catch(() => {})
  void followSystemCells()
}

// The web view's own context menu never shows; the UI's menus still receive the event.
window.addEventListener('contextmenu', (event) => event.preventDefault(), { capture: true })

const app = createApp(App).use(createPinia()).use(ElementPlus, { locale: zhCn })
app.component('AppDialog', AppDialog)

const brand = useBrandStore()
void brand.load().finally(() => {
  useThemeStore().apply()
  app.mount('#app')
})
