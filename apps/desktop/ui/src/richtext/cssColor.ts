// Recognises CSS colour texts, so that a colour taken from stored or pasted
// markup can only ever be a colour inside a style declaration.

const NAMED_COLOURS = new Set(
  (
    'aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond blue blueviolet brown ' +
    'burlywood cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson cyan darkblue darkcyan ' +
    'darkgoldenrod darkgray darkgreen darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid ' +
    'darkred darksalmon darkseagreen darkslateblue darkslategray darkslategrey darkturquoise darkviolet ' +
    'deeppink deepskyblue dimgray dimgrey dodgerblue firebrick floralwhite forestgreen fuchsia gainsboro ' +
    'ghostwhite gold goldenrod gray green greenyellow grey honeydew hotpink indianred indigo ivory khaki ' +
    'lavender lavenderblush lawngreen lemonchiffon lightblue lightcoral lightcyan lightgoldenrodyellow ' +
    'lightgray lightgreen lightgrey lightpink lightsalmon lightseagreen lightskyblue lightslategray ' +
    'lightslategrey lightsteelblue lightyellow lime limegreen linen magenta maroon mediumaquamarine ' +
    'mediumblue mediumorchid mediumpurple mediumseagreen mediumslateblue mediumspringgreen mediumturquoise ' +
    'mediumvioletred midnightblue mintcream mistyrose moccasin navajowhite navy oldlace olive olivedrab ' +
    'orange orangered orchid palegoldenrod palegreen paleturquoise palevioletred papayawhip peachpuff peru ' +
    'pink plum powderblue purple rebeccapurple red rosybrown royalblue saddlebrown salmon sandybrown ' +
    'seagreen seashell sienna silver skyblue slateblue slategray slategrey snow springgreen steelblue tan ' +
    'teal thistle tomato turquoise violet wheat white whitesmoke yellow yellowgreen transparent currentcolor'
  ).split(' '),
)

const HEX = /^#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i
const NUMBER = String.raw`[+-]?(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?`
const PERCENT_OR_NUMBER = String.raw`${NUMBER}%?`
const HUE = String.raw`${NUMBER}(?:deg|rad|grad|turn)?`
const ALPHA = PERCENT_OR_NUMBER

const RGB_COMMA = new RegExp(
  String.raw`^rgba?\(\s*${PERCENT_OR_NUMBER}\s*,\s*${PERCENT_OR_NUMBER}\s*,\s*${PERCENT_OR_NUMBER}\s*(?:,\s*${ALPHA}\s*)?\)$`,
  'i',
)
const RGB_SPACE = new RegExp(
  String.raw`^rgba?\(\s*${PERCENT_OR_NUMBER}\s+${PERCENT_OR_NUMBER}\s+${PERCENT_OR_NUMBER}\s*(?:\/\s*${ALPHA}\s*)?\)$`,
  'i',
)
const HSL_COMMA = new RegExp(
  String.raw`^hsla?\(\s*${HUE}\s*,\s*${NUMBER}%\s*,\s*${NUMBER}%\s*(?:,\s*${ALPHA}\s*)?\)$`,
  'i',
)
const HSL_SPACE = new RegExp(
  String.raw`^hsla?\(\s*${HUE}\s+${NUMBER}%?\s+${NUMBER}%?\s*(?:\/\s*${ALPHA}\s*)?\)$`,
  'i',
)

/** True when the text is one CSS colour: a name, a hex colour, or an rgb()/hsl() colour. */
export function isCssColor(value: string | null | undefined): boolean {
  if (!value) return false
  const text = value.trim()
  if (text === '') return false
  if (NAMED_COLOURS.has(text.toLowerCase())) return true
  if (HEX.test(text)) return true
  return RGB_COMMA.test(text) || RGB_SPACE.test(text) || HSL_COMMA.test(text) || HSL_SPACE.test(text)
}

/** The alpha of an rgba()/hsla() colour text, or 1 when it has none or is no such colour. */
export function colourAlpha(value: string): number {
  const match = /^(?:rgba?|hsla?)\((.*)\)$/i.exec(value.trim())
  if (!match) return 1
  const inner = match[1]
  const parts = inner.includes('/') ? inner.split('/') : inner.split(',')
  const hasAlpha = inner.includes('/') ? parts.length === 2 : parts.length === 4
  if (!hasAlpha) return 1
  const text = parts[parts.length - 1].trim()
  const number = parseFloat(text)
  if (!Number.isFinite(number)) return 1
  return text.endsWith('%') ? number / 100 : number
}
