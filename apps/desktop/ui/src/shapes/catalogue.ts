/** One preset of the shape gallery: its stored name and the label users see. */
export interface ShapePreset {
  name: string
  label: string
}

/** A titled group of presets, in the order the Insert tab's gallery shows them. */
export interface ShapeCategory {
  title: string
  presets: ShapePreset[]
}

function presets(list: Array<[string, string]>): ShapePreset[] {
  return list.map(([name, label]) => ({ name, label }))
}

export const SHAPE_CATEGORIES: readonly ShapeCategory[] = [
  {
    title: '线条',
    presets: presets([
      ['line', '直线'], ['lineArrowEnd', '单向箭头'], ['lineArrowBoth', '双向箭头'],
      ['lineElbow', '肘形连接符'], ['lineElbowArrow', '肘形箭头'], ['lineCurve', '曲线'],
      ['lineCurveArrow', '曲线箭头'], ['lineBend', '弯曲连接符'], ['lineScribble', '自由曲线'],
      ['lineLoop', '环形曲线'], ['lineWave', '波形'],
    ]),
  },
  {
    title: '矩形',
    presets: presets([
      ['rect', '矩形'], ['roundRect', '圆角矩形'], ['snipRoundRect', '单角剪裁矩形'],
      ['snipRect', '剪裁对角矩形'], ['roundOneRect', '单角圆角矩形'], ['roundDiagRect', '对角圆角矩形'],
      ['bevelRect', '斜角矩形'], ['topCornersRound', '顶部圆角矩形'], ['bottomCornersRound', '底部圆角矩形'],
    ]),
  },
  {
    title: '基本形状',
    presets: presets([
      ['textBox', '文本框'], ['verticalTextBox', '竖排文本框'], ['ellipse', '椭圆'],
      ['triangle', '等腰三角形'], ['rightTriangle', '直角三角形'], ['parallelogram', '平行四边形'],
      ['trapezoid', '梯形'], ['diamond', '菱形'], ['pentagon', '五边形'], ['hexagon', '六边形'],
      ['heptagon', '七边形'], ['octagon', '八边形'], ['decagon', '十边形'], ['dodecagon', '十二边形'],
      ['pie', '扇形'], ['pieWedge', '弧形'], ['chord', '弦形'], ['donut', '圆环'], ['frame', '框架'],
      ['corner', '直角'], ['angle', '直角形'], ['plus', '十字形'], ['cross', '十字形'], ['can', '圆柱体'],
      ['cube', '立方体'], ['bevel', '棱台'], ['foldedCorner', '折角'], ['plaque', '铭牌'],
      ['smiley', '笑脸'], ['heart', '心形'], ['lightning', '闪电'], ['sun', '太阳'], ['moon', '月牙'],
      ['cloud', '云形'], ['arc', '弧线'], ['bracePair', '双括号'], ['leftBrace', '左大括号'],
      ['rightBrace', '右大括号'], ['leftBracket', '左中括号'], ['rightBracket', '右中括号'],
    ]),
  },
  {
    title: '箭头总汇',
    presets: presets([
      ['rightArrow', '右箭头'], ['leftArrow', '左箭头'], ['upArrow', '上箭头'], ['downArrow', '下箭头'],
      ['leftRightArrow', '左右箭头'], ['upDownArrow', '上下箭头'], ['quadArrow', '四向箭头'],
      ['leftRightUpArrow', '左右上箭头'], ['bentArrow', '弯曲箭头'], ['uturnArrow', 'U形箭头'],
      ['leftUpArrow', '左上箭头'], ['bentUpArrow', '上弯箭头'], ['curvedRightArrow', '右弧形箭头'],
      ['curvedLeftArrow', '左弧形箭头'], ['curvedUpArrow', '上弧形箭头'], ['curvedDownArrow', '下弧形箭头'],
      ['stripedRightArrow', '虚线右箭头'], ['notchedRightArrow', '凹尾右箭头'], ['pentagonArrow', '五边形箭头'],
      ['chevron', '燕尾箭头'], ['rightBraceArrow', '右括号箭头'], ['leftBraceArrow', '左括号箭头'],
      ['leftRightBraceArrow', '双括号箭头'], ['circularArrow', '环形箭头'], ['swooshArrow', '弧形箭头'],
    ]),
  },
  {
    title: '公式形状',
    presets: presets([
      ['mathPlus', '加号'], ['mathMinus', '减号'], ['mathMultiply', '乘号'], ['mathDivide', '除号'],
      ['mathEqual', '等于'], ['mathNotEqual', '不等于'],
    ]),
  },
  {
    title: '流程图',
    presets: presets([
      ['flowProcess', '流程'], ['flowAlternate', '可选流程'], ['flowDecision', '判定'], ['flowData', '数据'],
      ['flowPredefined', '预定义流程'], ['flowInternalStorage', '内部存储'], ['flowDocument', '文档'],
      ['flowMultidocument', '多文档'], ['flowTerminator', '终止'], ['flowPreparation', '准备'],
      ['flowManualInput', '手动输入'], ['flowManualOperation', '手动操作'], ['flowConnector', '连接符'],
      ['flowOffpage', '离页连接符'], ['flowCard', '卡片'], ['flowPunchedTape', '纸带'],
      ['flowSumming', '求和连接'], ['flowOr', '或连接'], ['flowCollate', '对照'], ['flowSort', '排序'],
      ['flowExtract', '摘录'], ['flowMerge', '合并'], ['flowStoredData', '存储数据'], ['flowDelay', '延迟'],
      ['flowSequential', '顺序存储'], ['flowMagneticDisk', '磁盘'], ['flowDirectAccess', '直接访问'],
      ['flowDisplay', '显示器'], ['flowOnlineStorage', '联机存储'], ['flowOfflineStorage', '脱机存储'],
    ]),
  },
  {
    title: '星与旗帜',
    presets: presets([
      ['star4', '四角星'], ['star5', '五角星'], ['star8', '八角星'], ['star12', '十二角星'],
      ['star16', '十六角星'], ['star24', '二十四角星'], ['star32', '三十二角星'], ['starBurst', '爆炸形'],
      ['irregularStar', '不规则星'], ['seal4', '四角徽章'], ['seal8', '八角徽章'], ['seal12', '十二角徽章'],
      ['seal16', '十六角徽章'], ['seal24', '二十四角徽章'], ['seal32', '三十二角徽章'], ['flag', '旗帜'],
      ['waveFlag', '波形旗帜'], ['doubleWave', '双波形旗帜'], ['ribbon', '飘带'], ['ribbon2', '双飘带'],
    ]),
  },
  {
    title: '标注',
    presets: presets([
      ['calloutRect', '矩形标注'], ['calloutRound', '圆角矩形标注'], ['calloutOval', '椭圆标注'],
      ['calloutCloud', '云形标注'], ['calloutLine', '直线标注'], ['calloutLine2', '双线标注'],
      ['calloutLine3', '三线标注'], ['calloutLeft', '左侧标注'], ['calloutRight', '右侧标注'],
      ['calloutUp', '上方标注'], ['calloutDown', '下方标注'], ['calloutLeftRight', '左右标注'],
      ['calloutUpDown', '上下标注'], ['calloutLeftUp', '左上标注'], ['calloutRightUp', '右上标注'],
      ['calloutLeftDown', '左下标注'], ['calloutRightDown', '右下标注'], ['calloutAccent', '强调标注'],
      ['calloutBorder', '边框标注'], ['calloutNoBorder', '无框标注'],
    ]),
  },
  {
    title: '自定义',
    presets: presets([['customPath', '自定义路径']]),
  },
]

/** Every preset of the catalogue, in gallery order. */
export const SHAPE_PRESETS: readonly ShapePreset[] = SHAPE_CATEGORIES.flatMap((category) => category.presets)

const labelByName = new Map(SHAPE_PRESETS.map((preset) => [preset.name, preset.label]))

/** The label of a preset name; names outside the catalogue read "形状". */
export function shapeLabel(name: string): string {
  return labelByName.get(name) ?? '形状'
}

const LINE_LIKE_NAMES = new Set(['arc', 'bracePair', 'leftBrace', 'rightBrace', 'leftBracket', 'rightBracket'])

/** Presets drawn as open strokes without fill. */
export function isLineLike(name: string): boolean {
  return name.startsWith('line') || name.startsWith('calloutLine') || LINE_LIKE_NAMES.has(name)
}
