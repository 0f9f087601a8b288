#!/usr/bin/env node
// The browser build in Debian's Chromium, headless, driven through the
// DevTools protocol: the page loads, the loading bar and then the board show
// (the board compared with a reference picture), a piece dragged from the
// tray onto the board scores, and after a reload the same board, pieces and
// score are back. Screenshots and figures go into the shots folder.
//   node tests/web/browser-test.mjs [BUILD_DIR] [SHOTS_DIR]
// Exit status 0 passed, 1 failed, 77 skipped (no build, browser or client here).
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..', '..');
const build = resolve(process.argv[2] || join(root, 'build-web'));
const shots = resolve(process.argv[3] || join(root, 'ci-logs'));
const SKIPPED = 77;
// The board and tray may differ from the reference picture this much (RMSE,
// 0..1): colour rounding and the wood's grain under another renderer, not a
// missing or misplaced board: one piece moved from the tray onto the board
// measures 0.08, the loading screen 0.17.
const BOARD_TOLERANCE = Number(process.env.TESSAROO_WEB_TOLERANCE || 0.04);
const VIEWPORT = { width: 450, height: 800 };
// A player past the tutorial and this version's update reward: no popup covers the board.
const ARGS = ['--seed', '1', '--set', 'NeedGuide=0', '--set', 'CAN_GET_VERSION_REWARD1.0.0=0'];

function skip(why) {
  console.log(`web test skipped: ${why}`);
  process.exit(SKIPPED);
}

function findChromium() {
  const named = process.env.TESSAROO_CHROMIUM;
  if (named) return existsSync(named) ? named : null;
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}

if (!existsSync(join(build, 'tessaroo.html'))) skip(`no ${join(build, 'tessaroo.html')} (make web builds it)`);
const chromiumPath = findChromium();
if (!chromiumPath) skip('no chromium on PATH or in TESSAROO_CHROMIUM (scripts/setup --web installs it)');
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  skip('playwright-core is not installed (cd tests/web && npm ci)');
}
const { startServer } = await import(join(root, 'scripts', 'serve-web.mjs'));

mkdirSync(shots, { recursive: true });
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// ImageMagick's root-mean-square difference of two pictures, 0 (same) to 1,
// within `area` ([x, y, w, h]) when given.
function difference(a, b, area) {
  const crop = (file) => {
    if (!area) return file;
    const out = join(profile, `crop-${Math.random().toString(36).slice(2)}.png`);
    const [x, y, w, h] = area.map(Math.round);
    execFileSync('convert', [file, '-crop', `${w}x${h}+${x}+${y}`, '+repage', out]);
    return out;
  };
  const run = spawnSync('compare', ['-metric', 'RMSE', crop(a), crop(b), 'null:'], { encoding: 'utf8' });
  const m = /\(([0-9.e-]+)\)/.exec(run.stderr || '');
  if (!m) throw new Error(`compare failed: ${run.stderr || run.error}`);
  return Number(m[1]);
}

function sizes() {
  const out = {};
  for (const name of readdirSync(build)) {
    if (!/^tessaroo\.(html|js|wasm|data|worker\.js)$/.test(name)) continue;
    const bytes = readFileSync(join(build, name));
    out[name] = { raw: statSync(join(build, name)).size, gzip: gzipSync(bytes, { level: 9 }).length };
  }
  return out;
}

// CPU seconds of every Chromium process of this run (they all carry its profile folder).
function browserCpuSeconds() {
  let ticks = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(profile)) continue;
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);  // utime, stime
    } catch { /* gone meanwhile */ }
  }
  return ticks / 100;
}

const summary = (values) => {
  if (!values.length) return null;
  const sorted = [...values].sort((x, y) => x - y);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = values.reduce((s, v) => s + v, 0) / values.length;
  return { frames: values.length, meanMs: +mean.toFixed(3), medianMs: +at(0.5).toFixed(3), p95Ms: +at(0.95).toFixed(3) };
};

// The board and the tray: what a round is, without the buttons around it
// that other features add.
function playArea(layout) {
  const rects = [...layout.cells, ...layout.tray];
  const left = Math.min(...rects.map((r) => r[0]));
  const top = Math.min(...rects.map((r) => r[1]));
  const right = Math.max(...rects.map((r) => r[0] + r[2]));
  const bottom = Math.max(...rects.map((r) => r[1] + r[3]));
  return [left, top, right - left, bottom - top];
}

const server = await startServer(build, 0);
const url = `http://127.0.0.1:${server.address().port}/?${ARGS.map((a) => `arg=${encodeURIComponent(a)}`).join('&')}`;
const profile = mkdtempSync(join(tmpdir(), 'tessaroo-chromium-'));
const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  // WebGL drawn on the CPU, as on a machine without a graphics driver.
  '--enable-unsafe-swiftshader'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath, headless: true, args: flags, viewport: VIEWPORT, deviceScaleFactor: 1,
  hasTouch: true,
});
const figures = { sizes: sizes() };
try {
  const page = context.pages()[0] || (await context.newPage());
  page.on('console', (m) => { if (m.type() === 'error') console.log(`page: ${m.text()}`); });
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  const report = () => page.evaluate(() => (window.Module && Module.tessarooReport ? Module.tessarooReport() : null));
  const waitFor = async (what, test, seconds = 30) => {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      const value = await test();
      if (value) return value;
      if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
      await sleep(50);
    }
  };
  const scenes = () => page.evaluate(() => (window.Module && Module.tessaroo ? Module.tessaroo.scenes : []));
  // The board is ready once the round is laid out and its door has opened.
  const waitForBoard = async () => {
    await waitFor('the game scene', async () => (await scenes()).some((s) => s.name === 'Game'), 60);
    await waitFor('the board laid out', async () => (await report())?.layout, 30);
    await sleep(2500);
    return report();
  };
  const shot = async (name) => {
    const file = join(shots, name);
    await page.locator('#canvas').screenshot({ path: file });
    console.log(`screenshot: ${file}`);
    return file;
  };

  // 1. Loading: the page's bar while the module and resources arrive, then the game's own.
  await page.goto(url, { waitUntil: 'commit' });
  await waitFor('the loading indicator', () => page.isVisible('#loading'), 10);
  await page.screenshot({ path: join(shots, 'web-1-page-loading.png') });
  console.log(`screenshot: ${join(shots, 'web-1-page-loading.png')}`);
  await waitFor('the loading scene', async () => (await scenes()).some((s) => s.name === 'Loading'), 60);
  check(!(await page.isVisible('#loading')), "the page's loading indicator goes once the game draws");
  await shot('web-2-loading-scene.png');

  // 2. The board, against the reference picture.
  let state = await waitForBoard();
  const firstBoard = (await scenes()).find((s) => s.name === 'Game');
  figures.navigationToBoardMs = Math.round(firstBoard.at);
  const boardShot = await shot('web-3-board.png');
  const reference = join(here, 'reference', 'board.png');
  // TESSAROO_WEB_NEW_REFERENCE=1 makes the picture the new reference (look at it first).
  if (process.env.TESSAROO_WEB_NEW_REFERENCE === '1') {
    mkdirSync(dirname(reference), { recursive: true });
    writeFileSync(reference, readFileSync(boardShot));
    console.log(`wrote the reference picture ${reference}`);
  }
  if (existsSync(reference)) {
    const boardDifference = difference(boardShot, reference, playArea(state.layout));
    check(boardDifference <= BOARD_TOLERANCE,
      `the board looks like the reference (difference ${boardDifference.toFixed(4)}, at most ${BOARD_TOLERANCE})`);
  } else {
    check(false, `the reference picture ${reference} exists`);
  }
  check(state.score === '0', `a new round shows the score 0 (shows ${JSON.stringify(state.score)})`);

  // The page leaves touches to the game: no panning or zooming, no long-press menu, no scrolling.
  const pageRules = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    canvas.dispatchEvent(menu);
    window.scrollTo(0, 500);
    return { touchAction: getComputedStyle(canvas).touchAction, menuBlocked: menu.defaultPrevented,
      scrolled: window.scrollY, viewport: document.querySelector('meta[name=viewport]').content };
  });
  check(pageRules.touchAction === 'none' && pageRules.menuBlocked && pageRules.scrolled === 0 &&
    pageRules.viewport.includes('user-scalable=no'), `the page keeps touches for the game (${JSON.stringify(pageRules)})`);
  const canvasBox = await page.locator('#canvas').boundingBox();
  check(Math.abs(canvasBox.width / canvasBox.height - 9 / 16) < 0.01 &&
    (canvasBox.width === VIEWPORT.width || canvasBox.height === VIEWPORT.height),
    `the canvas fills the viewport at the phone's shape (${canvasBox.width}x${canvasBox.height})`);

  // 3. Idle: frames the page runs and their cost while nothing moves.
  await page.evaluate(() => { Module.tessaroo.frames.length = 0; });
  const idleCpu = browserCpuSeconds();
  await sleep(3000);
  const idle = await page.evaluate(() => Module.tessaroo.frames.slice());
  figures.idle = { ...summary(idle), framesPerSecond: +(idle.length / 3).toFixed(1),
    browserCpuMsPerSecond: Math.round(((browserCpuSeconds() - idleCpu) * 1000) / 3) };

  // 4. Drags from the tray onto the board, first with the mouse, then with a
  //    finger; the piece is held above the finger, so the finger ends low on
  //    the board. Each tries a few places until the score moves.
  const box = await page.locator('#canvas').boundingBox();
  const centre = (r) => ({ x: box.x + r[0] + r[2] / 2, y: box.y + r[1] + r[3] / 2 });
  const cells = state.layout.cells;
  const touch = await context.newCDPSession(page);
  const finger = (type, p) => touch.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1 }],
  });
  const pointer = {
    mouse: { down: () => page.mouse.down(), move: (p) => page.mouse.move(p.x, p.y), up: () => page.mouse.up(),
      start: (p) => page.mouse.move(p.x, p.y) },
    finger: { start: () => {}, down: (p) => finger('touchStart', p), move: (p) => finger('touchMove', p),
      up: () => finger('touchEnd') },
  };
  const dragFrames = [];
  let dragCpu = 0, dragSeconds = 0;
  const dropScores = async (kind, slot, targets) => {
    const from = centre(state.layout.tray[slot]);
    const scoreBefore = state.score;
    const input = pointer[kind];
    for (const cell of targets) {
      const to = centre(cells[cell]);
      await page.evaluate(() => { Module.tessaroo.frames.length = 0; });
      const cpuBefore = browserCpuSeconds(), started = Date.now();
      await input.start(from);
      await input.down(from);
      for (let i = 1; i <= 30; ++i) {
        await input.move({ x: from.x + ((to.x - from.x) * i) / 30, y: from.y + ((to.y - from.y) * i) / 30 });
        await sleep(16);
      }
      await sleep(200);
      dragFrames.push(...(await page.evaluate(() => Module.tessaroo.frames.slice())));
      dragCpu += browserCpuSeconds() - cpuBefore;
      dragSeconds += (Date.now() - started) / 1000;
      await input.up(to);
      await sleep(1500);
      state = await report();
      if (state.score !== scoreBefore) return true;
    }
    return false;
  };
  const at = (row, column) => 8 * row + column;
  check(await dropScores('mouse', 0, [at(7, 3), at(6, 3), at(5, 2)]),
    `a piece dragged with the mouse onto the board scores (score ${JSON.stringify(state.score)})`);
  figures.drag = { ...summary(dragFrames), framesPerSecond: +(dragFrames.length / dragSeconds).toFixed(1),
    browserCpuMsPerSecond: Math.round((dragCpu * 1000) / dragSeconds) };
  const afterMouse = state.score;
  check(await dropScores('finger', 2, [at(7, 6), at(6, 6), at(7, 0)]),
    `a piece dragged with a finger onto the board scores (score ${afterMouse} then ${JSON.stringify(state.score)})`);
  const audio = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  check(audio === 'running', `sound runs after the first touch (audio context: ${audio})`);
  const droppedShot = await shot('web-4-dropped.png');
  const scoreBefore = state.score;

  // The page goes to the background (another tab, the phone's home screen):
  // the game saves at once and the browser's storage is written.
  const setVisibility = (state) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state === 'hidden');
  await waitFor('earlier saves to be written', () => page.evaluate(() => Module.tessarooIdle()), 10);
  const savesBefore = await page.evaluate(() => Module.tessaroo.saves);
  await setVisibility('hidden');
  const savedOnHide = await waitFor('a save when the page hides',
    async () => (await page.evaluate(() => Module.tessaroo.saves)) > savesBefore, 5).catch(() => false);
  check(savedOnHide, 'a hidden page saves the round to the browser storage at once');
  await setVisibility('visible');

  // 5. Reload: the page hides, the game saves, the same round comes back.
  await page.reload({ waitUntil: 'commit' });
  state = await waitForBoard();
  const reloadedShot = await shot('web-5-reloaded.png');
  check(state.score === scoreBefore, `after a reload the score is ${scoreBefore} again (shows ${JSON.stringify(state.score)})`);
  const reloadDifference = difference(droppedShot, reloadedShot, playArea(state.layout));
  check(reloadDifference <= BOARD_TOLERANCE,
    `after a reload the board and pieces are the same (difference ${reloadDifference.toFixed(4)})`);
  const saves = await page.evaluate(() => Module.tessaroo.saveErrors);
  check(saves === 0, 'no write to the browser storage failed');

  // 6. A new player's page (a fresh profile): the tutorial's first event waits
  //    for the analytics check, which runs on a worker thread here, then is sent.
  const newcomer = await context.browser()?.newContext?.();
  const tutorialPage = newcomer ? await newcomer.newPage() : null;
  if (tutorialPage) {
    await tutorialPage.goto(`http://127.0.0.1:${server.address().port}/?arg=--seed&arg=2`, { waitUntil: 'commit' });
    const events = () => tutorialPage.evaluate(() => {
      try {
        return Module.FS.readFile('/data/tessaroo/analytics.jsonl', { encoding: 'utf8' })
          .trim().split('\n').map((line) => JSON.parse(line).name);
      } catch { return []; }
    });
    let sent = [];
    try {
      sent = await waitFor('the tutorial event', async () => { const e = await events(); return e.includes('tutorial_start') && e; }, 60);
    } catch { sent = await events(); }
    console.log(`analytics events: ${sent.join(' ')}`);
    check(sent.filter((name) => name === 'tutorial_start').length === 1,
      'a held analytics event is sent once the check on its worker thread succeeds');
    await newcomer.close();
  } else {
    check(false, 'a second, fresh browser context opens');
  }
} catch (error) {
  check(false, error.message);
} finally {
  await context.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
writeFileSync(join(shots, 'web-figures.json'), `${JSON.stringify(figures, null, 2)}\n`);
console.log(`figures: ${JSON.stringify(figures)}`);
const passed = failures.length === 0;
console.log(`web test: ${passed ? 'passed' : `${failures.length} failed`}`);
process.exit(passed ? 0 : 1);
