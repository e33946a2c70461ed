// The logo comes with the UI bundle: the branding's own "logoUrl" names a file the host does not
// serve, so the title bar, the start page and the File tab all show this one.
import bundledLogo from '../../../host/icons/128x128.png'

export const brandLogoUrl: string = bundledLogo
