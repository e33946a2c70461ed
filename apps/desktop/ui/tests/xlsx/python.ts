import { spawnSync } from 'node:child_process'

/** The system Python (its standard library only), used as an independent ZIP and XML implementation. */
const PYTHON = '/usr/bin/python3'

/** Runs a Python script that gets `input` as JSON on standard input; returns what it prints. */
export function runPython(script: string, input: unknown = null): string {
  const result = spawnSync(PYTHON, ['-c', script], { input: JSON.stringify(input), encoding: 'utf8', maxBuffer: 64 << 20 })
  if (result.status !== 0) throw new Error(`python failed: ${result.stderr}`)
  return result.stdout
}

/**
 * Builds a ZIP archive with Python's zipfile. `parts` maps names to texts (UTF-8) or to
 * {zeros: n} for n zero bytes; `deflate` chooses compression.
 */
export function pythonZip(parts: Record<string, string | { zeros: number }>, deflate = true): Uint8Array {
  const script = `
import base64, io, json, sys, zipfile
spec = json.load(sys.stdin)
out = io.BytesIO()
method = zipfile.ZIP_DEFLATED if spec['deflate'] else zipfile.ZIP_STORED
with zipfile.ZipFile(out, 'w', method) as z:
    for name, value in spec['parts']:
        data = bytes(value['zeros']) if isinstance(value, dict) else value.encode('utf-8')
        z.writestr(name, data)
sys.stdout.write(base64.b64encode(out.getvalue()).decode())
`
  return new Uint8Array(Buffer.from(runPython(script, { parts: Object.entries(parts), deflate }), 'base64'))
}
