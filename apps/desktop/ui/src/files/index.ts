// The desktop file service of this window, wired to the host, the installation's codec and envelope
// settings and the editor's messages. Loading this module registers the desktop service adapter.
import { quonTransport } from '../codec/quonTransport'
import { environmentLabel, environmentPassphrase, readPassCode } from '../envelope'
import { notify } from '../editor/notify'
import { setEditorServices } from '../editor/serviceAdapter'
import { invoke } from '../host'
import { createDesktopAdapter } from './desktopAdapter'
import { builtInDocAttrDefs } from '../docattrs/builtInAttrs'
import { createDesktopFileService } from './desktopFileService'

export const desktopFiles = createDesktopFileService({
  invoke,
  transport: quonTransport,
  readPassCode,
  environmentPassphrase,
  environmentLabel,
  warn: (text) => notify('warning', text),
})

export const {
  openFileDialog,
  saveFileDialog,
  readDocumentFile,
  writeDocumentFile,
  fileIdOfFile,
  savePassword,
  setCurrentFile,
  setCurrentSnapshot,
  onFileRetargeted,
  exportJsonDialog,
  importJsonDialog,
} = desktopFiles

export const desktopAdapter = createDesktopAdapter({
  invoke,
  service: desktopFiles,
  builtInDocAttrs: builtInDocAttrDefs,
  fetchStored: async (md5) => {
    const response = await fetch(`/store/${encodeURIComponent(md5)}`)
    return response.ok ? response.blob() : null
  },
})

setEditorServices(desktopAdapter)

export { NeedsPasswordError } from './needsPasswordError'
export type { DocumentKind } from './fileDialogs'
