/** A strict reader of the path texts the outline generator writes (absolute commands only). */
export interface PathCommand {
  command: string
  values: number[]
}

const ARGUMENTS: Record<string, number> = { M: 2, L: 2, Q: 4, C: 6, S: 4, A: 7, Z: 0 }

export function parsePath(text: string): PathCommand[] {
  const tokens = text.trim().split(/\s+/)
  const commands: PathCommand[] = []
  let i = 0
  while (i < tokens.length) {
    const command = tokens[i++]
    if (!(command in ARGUMENTS)) throw new Error(`unexpected token ${command} in ${text}`)
    const values: number[] = []
    for (let k = 0; k < ARGUMENTS[command]; k++) {
      const token = tokens[i++]
      if (token === undefined || !/^-?\d+(\.\d{1,2})?$/.test(token)) throw new Error(`bad number ${token} after ${command} in ${text}`)
      values.push(Number(token))
    }
    if (commands.length === 0 && command !== 'M') throw new Error(`path must start with M: ${text}`)
    commands.push({ command, values })
  }
  if (commands.length === 0) throw new Error('empty path')
  return commands
}

/** End points and control points (not arc radii or flags) of a path. */
export function pathPoints(commands: PathCommand[]): Array<[number, number]> {
  const points: Array<[number, number]> = []
  for (const { command, values } of commands) {
    const coordinates = command === 'A' ? values.slice(5) : values
    for (let k = 0; k + 1 < coordinates.length; k += 2) points.push([coordinates[k], coordinates[k + 1]])
  }
  return points
}

/** Corners of a polygon path "M … L … Z" (one subpath). */
export function polygonCorners(text: string): Array<[number, number]> {
  const commands = parsePath(text)
  if (commands.at(-1)?.command !== 'Z' || commands.slice(1, -1).some((c) => c.command !== 'L')) {
    throw new Error(`not a single polygon: ${text}`)
  }
  return pathPoints(commands)
}
