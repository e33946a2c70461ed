export type { PageScene, PaintGroup, PaintImage, PaintLine, PaintNode, PaintPath, PaintRect, PaintTarget, DrawingMarker, GradientPaint } from './paintNodes'
export { childTarget } from './paintNodes'
export { RecordingScene } from './recordingScene'
export {
  blockSpin, documentZOrder, pageContext, snapshotRefText, type BlockSpin, type PaintContext, type PaintOptions,
} from './paintContext'
export { paintBlock, flipFactor, clipPath, type PaintEntry } from './paintBlock'
export { paintPage } from './paintPage'
export { readPagePictures } from './mediaBlocks'
export { replacePageTokens, formatPageNumber } from '../layout/pageTokens'
