import { build } from 'esbuild'
import { readFileSync } from 'node:fs'
const bundle = await build({ stdin: { contents: `export { parseDxf } from './drawing/parseDxf'\nexport * from './drawing/dxfPairs'`, resolveDir: '/work/wt/drawings/apps/desktop/ui/src', loader: 'ts' }, bundle: true, platform: 'node', format: 'esm', write: false })
const m = await import('data:text/javascript;base64,' + Buffer.from(bundle.outputFiles[0].text).toString('base64'))
const t = readFileSync('/work/shared/corpus/AC1015/lrd__example_2000.ref.dxf', 'latin1')
for (let i=0;i<5;i++){ let a=performance.now(); const p=m.readPairs(t); let b=performance.now(); const d=m.parseDxf(t); let c=performance.now();
let pts=0; for(const e of d.entities) pts+= e.points?e.points.length:(e.loops?e.loops.reduce((s,l)=>s+l.length,0):1)
console.log('pairs',(b-a).toFixed(1),'parse',(c-b).toFixed(1),'prims',d.entities.length,'points',pts)}
