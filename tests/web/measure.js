// The browser build's figures (a benchmark, not a test): node measure.js PAGE TOOLS GAME [SHOTS]
//   download  the code and scenes as a server sends them compressed (gzip -9)
//   first     the first frame shown, after the page started loading (headless chromium,
//             served from 127.0.0.1)
//   fps       the city at 1280x720 in chromium's software WebGL at the lowest quality
//   autoplay  all ten missions undrawn under node against the native headless build
// With SHOTS, the page's pictures at phone size (844x390, touch) and desktop size
// (1280x720) go there: the start screen and the city.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const { serve, launch } = require('./page-server');

const [pageDir, toolsDir, gameProgram, shotsDir] = process.argv.slice(2).map((a) => path.resolve(a));
const puppeteer = require(path.join(toolsDir, 'node_modules', 'puppeteer-core'));

function downloadSize() {
  let raw = 0, packed = 0;
  for (const f of fs.readdirSync(pageDir)) {
    const body = fs.readFileSync(path.join(pageDir, f));
    raw += body.length;
    packed += zlib.gzipSync(body, { level: 9 }).length;
  }
  return { raw, packed };
}

const print = (page, e) => page.evaluate((x) => Module.ccall('bt_print', 'string', ['string'], [x]), e);

async function startAndPlay(browser, base, viewport, shots, name) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(base + '/index.html', { waitUntil: 'load' });
  await page.waitForFunction(() => window.blocktownTimes.firstFrame !== undefined, { timeout: 60000 });
  const first = await page.evaluate(() => window.blocktownTimes.firstFrame);
  await page.evaluate(() => new Promise((r) => setTimeout(r, 1500)));
  if (shots) await page.screenshot({ path: path.join(shots, 'web-' + name + '-start.png') });
  const at = await page.evaluate(() => Module.ccall('bt_widget_centre', 'string', ['string'], ['PlayButton']));
  const [x, y] = at.split(' ').map(Number);
  if (viewport.hasTouch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  await page.waitForFunction(() => Module.ccall('bt_print', 'string', ['string'], ['scene']) ===
    'scene = "FreeRoam"', { timeout: 60000 });
  await page.evaluate(() => new Promise((r) => setTimeout(r, 3000)));
  if (shots) await page.screenshot({ path: path.join(shots, 'web-' + name + '-city.png') });
  return { page, first };
}

async function framesPerSecond(page, seconds) {
  return page.evaluate((s) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const step = (now) => {
      ++frames;
      if (now - start >= s * 1000) resolve((frames * 1000) / (now - start));
      else requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  }), seconds);
}

// The autoplay's closing line (it prints more after it).
const closing = (l) => l.startsWith('autoplay: ') && l.includes('wall time');

function wallTime(line) {
  const m = /wall time ([0-9.]+) s/.exec(line || '');
  return m ? Number(m[1]) : NaN;
}

// The city's frame rate in a browser of its own; `unpaced` turns off headless
// chromium's vsync pacing (its software compositor's frame schedule, not the
// drawing, caps the paced figure on a busy machine).
async function cityFrameRate(base, unpaced) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bt-web-fps-'));
  const browser = await launch(puppeteer, profile,
    unpaced ? ['--disable-gpu-vsync', '--disable-frame-rate-limit'] : []);
  try {
    const city = await startAndPlay(browser, base, { width: 1280, height: 720 }, null, 'fps');
    const quality = await print(city.page, 'prefs.int:GraphicsQuality');
    return { fps: await framesPerSecond(city.page, 5), quality };
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const size = downloadSize();
  console.log(`download: ${(size.packed / 1048576).toFixed(2)} MB compressed (gzip -9), ` +
    `${(size.raw / 1048576).toFixed(2)} MB raw; budget 4 MB compressed`);

  const server = await serve(pageDir);
  const base = 'http://127.0.0.1:' + server.address().port;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bt-web-measure-'));
  let pageAutoplay;
  const browser = await launch(puppeteer, profile);
  try {
    const desk = await startAndPlay(browser, base, { width: 1280, height: 720 }, shotsDir, 'desktop');
    console.log(`first frame: ${(desk.first / 1000).toFixed(2)} s after the page started loading; budget 3 s`);
    await desk.page.close();
    // The whole autoplay undrawn in the page, as --headless --autoplay.
    const bot = await browser.newPage();
    const lines = [];
    bot.on('console', (m) => lines.push(m.text()));
    await bot.goto(base + '/index.html?autoplay&headless', { waitUntil: 'load' });
    for (let i = 0; i < 1500 && !lines.some(closing); ++i) await new Promise((r) => setTimeout(r, 100));
    pageAutoplay = lines.find(closing);
    await bot.close();
    if (shotsDir) {
      const phone = await startAndPlay(browser, base,
        { width: 844, height: 390, hasTouch: true, isMobile: true }, shotsDir, 'phone');
      await phone.page.close();
      // Held upright, the page asks to be turned.
      const upright = await browser.newPage();
      await upright.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
      await upright.goto(base + '/index.html', { waitUntil: 'load' });
      await upright.waitForFunction(() => window.blocktownTimes.firstFrame !== undefined);
      await upright.screenshot({ path: path.join(shotsDir, 'web-phone-upright.png') });
      await upright.close();
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }

  for (const unpaced of [false, true]) {
    const r = await cityFrameRate(base, unpaced);
    console.log(`city at 1280x720, software WebGL, ${r.quality}` +
      (unpaced ? ', vsync pacing off' : ', paced') + `: ${r.fps.toFixed(1)} frames a second; budget 30` +
      ` (the machine's load average ${os.loadavg()[0].toFixed(1)})`);
  }
  server.close();

  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'bt-web-native-'));
  const closingLine = (out) => out.split('\n').find(closing);
  const native = closingLine(childProcess.spawnSync(gameProgram,
    ['--headless', '--autoplay', '--data-dir', data], { encoding: 'utf8' }).stdout);
  fs.rmSync(data, { recursive: true, force: true });
  const wasm = closingLine(childProcess.spawnSync('node', ['--no-experimental-fetch', 'blocktown.js',
    '--headless', '--autoplay'], { cwd: pageDir, encoding: 'utf8' }).stdout);
  console.log('autoplay native: ' + native);
  console.log('autoplay wasm under node: ' + wasm);
  console.log('autoplay wasm in the page: ' + pageAutoplay);
  console.log(`autoplay: wasm takes ${(wallTime(wasm) / wallTime(native)).toFixed(2)}x the native time ` +
    `under node, ${(wallTime(pageAutoplay) / wallTime(native)).toFixed(2)}x in the page; budget 2.5x`);
}

main().catch((e) => { console.error(e); process.exit(1); });
