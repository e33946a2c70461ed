export { normaliseCrop, cropRegion, type ImageCrop } from './crop'
export {
  DEFAULT_GLOW_BLUR_MM, hasImageFilters, effectFilterCss, effectShadows, effectCss, colourWithOpacity,
  type ImageShadow,
} from './effects'
export { renderingKey } from './renderKey'
export { InsertionCache } from './insertionCache'
export {
  ASSET_URL_LIMIT, assetObjectUrlNow, assetObjectUrl, holdObjectUrl, onAssetUrlRevoked, clearAssetUrls,
} from './assetUrls'
export { PICTURE_LIMIT, loadPicture, pictureNow, clearPictures, type Picture } from './pictures'
export {
  RENDERED_LIMIT, renderedImageNow, renderedImage, imageNaturalSize, croppedImagePng, clearRenderedImages,
} from './renderedImages'
