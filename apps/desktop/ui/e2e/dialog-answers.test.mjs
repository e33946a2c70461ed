// Preset dialog answers never name a corpus file: a shifted answer could make a save dialog overwrite
// it. Runs without starting the app.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { test } from 'node:test'
import { corpusCopy, corpusFolder, startApp } from './helper.mjs'

test('an answer inside the corpus, alone or in a multiple choice, is refused before anything starts', async () => {
  for (const answers of [[path.join(corpusFolder, 'AC1015/x.dwg')], ['/tmp/a.tv', null, [path.join(corpusFolder, 'sub/../y.dwg')]]]) {
    await assert.rejects(startApp({ env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify(answers) } }), /lies in the corpus/)
  }
})

test('a corpus copy is a separate file with the same bytes, or a reason to skip', (t) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvale-copy-'))
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }))
  const absent = corpusCopy('no/such.dwg', folder)
  assert.match(absent.missing, /absent/)
  const first = fs.existsSync(corpusFolder) && fs.readdirSync(corpusFolder).find((d) => /^AC10/.test(d))
  if (!first) return t.skip(`no corpus at ${corpusFolder}`)
  const name = fs.readdirSync(path.join(corpusFolder, first)).find((f) => f.endsWith('.dwg'))
  const copy = corpusCopy(path.join(first, name), folder)
  assert.equal(copy.missing, false)
  assert.notEqual(copy.path, copy.source)
  assert.ok(copy.path.startsWith(folder))
  assert.deepEqual(fs.readFileSync(copy.path), fs.readFileSync(copy.source))
})
