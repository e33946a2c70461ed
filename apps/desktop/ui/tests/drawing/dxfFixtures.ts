// Small DXF texts built from group pairs.

export type Pairs = (string | number)[]

/** Pairs [code, value, code, value, ...] as DXF lines. */
export const lines = (pairs: Pairs, eol = '\n') => {
  const out: string[] = []
  for (let i = 0; i < pairs.length; i += 2) out.push(String(pairs[i]), String(pairs[i + 1]))
  return out.join(eol) + eol
}

export const section = (name: string, body: Pairs): Pairs => [0, 'SECTION', 2, name, ...body, 0, 'ENDSEC']

/** A DXF text with the given sections' bodies (empty sections are left out) and EOF. */
export function dxf({ header, tables, blocks, entities }: { header?: Pairs; tables?: Pairs; blocks?: Pairs; entities?: Pairs }): string {
  const parts: Pairs = []
  if (header) parts.push(...section('HEADER', header))
  if (tables) parts.push(...section('TABLES', tables))
  if (blocks) parts.push(...section('BLOCKS', blocks))
  if (entities) parts.push(...section('ENTITIES', entities))
  return lines([...parts, 0, 'EOF'])
}

const hasCode = (pairs: Pairs, code: number) => pairs.some((value, i) => i % 2 === 0 && value === code)
/** A LINE on layer "0" unless `extra` names a layer. */
export const line = (x0: number, y0: number, x1: number, y1: number, extra: Pairs = []): Pairs =>
  [0, 'LINE', ...(hasCode(extra, 8) ? [] : [8, '0']), ...extra, 10, x0, 20, y0, 11, x1, 21, y1]
export const block = (name: string, body: Pairs, base: [number, number] = [0, 0]): Pairs => [0, 'BLOCK', 2, name, 10, base[0], 20, base[1], ...body, 0, 'ENDBLK']
export const insert = (name: string, x = 0, y = 0, extra: Pairs = []): Pairs => [0, 'INSERT', 2, name, 10, x, 20, y, ...extra]
export const layer = (name: string, color: number, linetype = 'CONTINUOUS'): Pairs => [0, 'LAYER', 2, name, 62, color, 6, linetype]
