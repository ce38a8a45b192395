// The browser build's tests, one a run: node browser-test.js TEST PAGE TOOLS GAME SOURCE
//   TEST    which test (see `tests` below)
//   PAGE    the folder scripts/web.sh built (index.html, blocktown.js, .wasm, .data)
//   TOOLS   the folder puppeteer-core was installed in (scripts/web.sh)
//   GAME    the native game program, whose headless runs are the reference
//   SOURCE  the source tree (the suite's scenario scripts)
// The page is served from 127.0.0.1 by this process and played in Debian's
// chromium, headless, with its software WebGL and a fresh profile that is
// removed at the end. Exit 0 passed, 1 failed, 77 skipped (no browser build).
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [testName, pageDir, toolsDir, gameProgram, sourceDir] =
  process.argv.slice(2).map((a, i) => (i > 0 && a ? path.resolve(a) : a));
const scenarios = path.join(sourceDir || '', 'tests', 'scenarios');

function skip(why) {
  console.log('web test skipped: ' + why);
  process.exit(77);
}

if (!pageDir || !fs.existsSync(path.join(pageDir, 'blocktown.wasm'))) {
  skip('no browser build in ' + pageDir + ' (scripts/web.sh --build-only makes it)');
}
const puppeteerDir = path.join(toolsDir, 'node_modules', 'puppeteer-core');
if (!fs.existsSync(puppeteerDir)) skip('no puppeteer-core in ' + toolsDir + ' (scripts/web.sh installs it)');
const { serve, launch, chromium } = require('./page-server');
if (!fs.existsSync(chromium)) skip('no ' + chromium + ' (scripts/setup.sh --web installs it)');
const puppeteer = require(puppeteerDir);

// Failures, and the page's console errors (every test checks there are none).
const problems = [];
function check(ok, what) {
  if (!ok) problems.push(what);
  console.log((ok ? 'ok ' : 'FAILED ') + what);
}

function watch(page, consoleErrors) {
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
}

async function openPage(browser, base, query, viewport, consoleErrors) {
  const page = await browser.newPage();
  watch(page, consoleErrors);
  await page.setViewport(viewport || { width: 1280, height: 720 });
  await page.goto(base + '/index.html' + (query || ''), { waitUntil: 'load' });
  return page;
}

async function waitStarted(page) {
  await page.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 60000 });
}

// Frames drawn since the game started, counted by the page.
async function waitFrames(page, n) {
  await page.evaluate((count) => new Promise((resolve) => {
    let left = count;
    const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), n);
}

// How many different colours a screenshot of the page holds (sampled).
async function colours(page) {
  const shot = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4 * 97) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, shot);
}

const query = (page, expression) =>
  page.evaluate((e) => Module.ccall('bt_print', 'string', ['string'], [e]), expression);
const centre = async (page, widget) => {
  const at = await page.evaluate((w) => Module.ccall('bt_widget_centre', 'string', ['string'], [w]), widget);
  if (!at) return null;
  const [x, y] = at.split(' ').map(Number);
  return { x, y };
};

// The native game's headless run of the scripts, one data folder for all parts.
function headless(scripts) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'bt-web-ref-'));
  try {
    return scripts.map((s) => {
      const r = childProcess.spawnSync(gameProgram, ['--headless', '--script', path.join(scenarios, s),
        '--data-dir', data], { encoding: 'utf8' });
      return r.stdout;
    });
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

async function scriptInPage(browser, base, script, consoleErrors) {
  const page = await openPage(browser, base, '?script=suite/' + script, null, consoleErrors);
  await page.waitForFunction(
    () => /^\d+ passed, \d+ failed$/m.test(document.getElementById('script-output').textContent),
    { timeout: 120000 });
  // The last frame's saves reach IndexedDB before the page goes.
  await page.waitForFunction(() => Module.blocktownStore.pending === 0, { timeout: 10000 });
  const text = await page.evaluate(() => document.getElementById('script-output').textContent);
  await page.close();
  return text;
}

// A fresh saved game: the page's IndexedDB database is deleted (from a page of
// the same origin that is not the game: its style sheet).
async function forgetSavedGame(browser, base) {
  const page = await browser.newPage();
  await page.goto(base + '/page.css');
  await page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.deleteDatabase('blocktown');
    request.onsuccess = request.onerror = request.onblocked = resolve;
  }));
  await page.close();
}

async function playScripts(browser, base, scripts, consoleErrors) {
  const expected = headless(scripts);
  for (let i = 0; i < scripts.length; ++i) {
    const got = await scriptInPage(browser, base, scripts[i], consoleErrors);
    check(got === expected[i], scripts[i] + ' prints in the page what it prints headless');
    if (got !== expected[i]) {
      console.log('--- headless\n' + expected[i] + '--- page\n' + got);
    }
  }
}

const tests = {
  // The page loads (its bar counting the bytes) and draws the start screen (not one
  // colour), with its Play button.
  async 'start-screen'(browser, base, errors) {
    const page = await browser.newPage();
    watch(page, errors);
    await page.setViewport({ width: 1280, height: 720 });
    // A slow line (4 MB/s), so the bar is seen moving.
    await page.emulateNetworkConditions({ download: 4 * 1024 * 1024, upload: 1024 * 1024, latency: 20 });
    const seen = new Set();
    await page.goto(base + '/index.html', { waitUntil: 'domcontentloaded' });
    while (!(await page.evaluate(() => document.getElementById('loading').hidden))) {
      seen.add(await page.evaluate(() => document.getElementById('loading-text').textContent));
      await new Promise((r) => setTimeout(r, 50));
    }
    const counts = [...seen].filter((t) => /[0-9.]+ MB of [0-9.]+ MB/.test(t));
    check(counts.length >= 3, 'the loading bar counts the bytes (' + counts.slice(0, 3).join(' | ') + ' …)');
    await page.emulateNetworkConditions(null);
    await waitFrames(page, 20);
    const scene = await query(page, 'scene');
    check(scene === 'scene = "StartScreen"', 'the start screen is the scene (' + scene + ')');
    if (process.env.BT_WEB_SHOT) await page.screenshot({ path: process.env.BT_WEB_SHOT });
    const n = await colours(page);
    check(n > 8, 'the start screen is drawn (' + n + ' colours sampled)');
    check((await centre(page, 'PlayButton')) !== null, 'the Play button is on screen');
  },
  // A tap on Play (a touch on a phone-sized page) loads the city, and it is drawn.
  async 'play-loads-city'(browser, base, errors) {
    const page = await openPage(browser, base, '',
      { width: 844, height: 390, hasTouch: true, isMobile: true }, errors);
    await waitStarted(page);
    await waitFrames(page, 10);
    const play = await centre(page, 'PlayButton');
    check(play !== null, 'the Play button is on screen');
    if (!play) return;
    await page.touchscreen.tap(play.x, play.y);
    await page.waitForFunction(() => Module.ccall('bt_print', 'string', ['string'], ['scene']) ===
      'scene = "FreeRoam"', { timeout: 60000 });
    await waitFrames(page, 30);
    check(true, 'the city is loaded after the tap');
    const sound = await page.evaluate(() => (typeof AL === 'undefined' ? [] :
      Object.values(AL.contexts).filter((c) => c && c.audioCtx).map((c) => c.audioCtx.state)));
    // Browsers hold sound back until the page is touched; the tap on Play was that.
    check(sound.includes('running'), 'the sound started with the first touch (' + sound.join(', ') + ')');
    const n = await colours(page);
    check(n > 8, 'the city is drawn (' + n + ' colours sampled)');
  },
  // Every script of the suite prints in the page exactly what it prints headless:
  // each group (NAME.1.scn, NAME.2.scn…) from a fresh store, its parts one page
  // after another on that store, as CTest plays them headless.
  async scripts(browser, base, errors) {
    const groups = new Map();
    for (const f of fs.readdirSync(scenarios).filter((n) => n.endsWith('.scn')).sort()) {
      const group = f.replace(/\..*$/, '');
      if (!groups.has(group)) groups.set(group, []);
      groups.get(group).push(f);
    }
    for (const parts of groups.values()) {
      await forgetSavedGame(browser, base);
      await playScripts(browser, base, parts, errors);
    }
  },
  // A two-part script: the first part's saves are read by the second, in a reloaded page.
  async 'save-survives-reload'(browser, base, errors) {
    await playScripts(browser, base, ['runner_prefs.1.scn', 'runner_prefs.2.scn'], errors);
  },
  // The autoplay, undrawn in the page as headless, completes missions 1 to 3.
  async 'autoplay-mission-3'(browser, base, errors) {
    const page = await openPage(browser, base, '?autoplay&headless&missions=3', null, []);
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    // The closing line gives the game and wall times.
    const closing = (l) => l.startsWith('autoplay: ') && l.includes('wall time');
    for (let i = 0; i < 600 && !lines.some(closing); ++i) await new Promise((r) => setTimeout(r, 200));
    const last = lines.find(closing) || '(no closing line)';
    console.log(last);
    check(/^autoplay: missions 1 to 3 completed/.test(last), 'the autoplay completes missions 1 to 3');
  },
  // The canvas and the HUD follow the page: a desktop window, a phone sideways, the
  // phone turned upright; the page itself never scrolls.
  async 'follows-resize'(browser, base, errors) {
    const page = await openPage(browser, base, '', null, errors);
    await waitStarted(page);
    const sizes = [{ width: 1280, height: 720 },
      { width: 844, height: 390, hasTouch: true, isMobile: true },
      { width: 390, height: 844, hasTouch: true, isMobile: true }];
    for (const size of sizes) {
      await page.setViewport(size);
      await waitFrames(page, 10);
      const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      const play = await centre(page, 'PlayButton');
      const name = size.width + 'x' + size.height;
      check(canvas[0] === size.width && canvas[1] === size.height,
        'the canvas is ' + name + ' (' + canvas.join('x') + ')');
      check(play !== null && Math.abs(play.x - size.width / 2) < 2,
        'the Play button stands in the middle of ' + name + (play ? ' (x ' + play.x + ')' : ''));
    }
    await page.touchscreen.touchStart(200, 600);
    await page.touchscreen.touchMove(200, 200);
    await page.touchscreen.touchEnd();
    check((await page.evaluate(() => window.scrollY + document.documentElement.scrollTop)) === 0,
      'a drag does not scroll the page');
  },
  // A tab killed while its saves are still being written keeps whole frames: the
  // store's frame of changes (here two keys written together, 2000 frames in a
  // row) is all there or not at all, and the game starts on what was kept.
  async 'killed-tab'(browser, base, errors) {
    const doomed = await browser.newPage();
    await doomed.setViewport({ width: 640, height: 360 });
    await doomed.goto(base + '/index.html', { waitUntil: 'load' });
    await waitStarted(doomed);
    const pending = await doomed.evaluate(() => {
      for (let i = 1; i <= 2000; ++i) {
        Module.blocktownStore.write('int\t' + i + '\tKillTestA\nint\t' + i + '\tKillTestB\n');
      }
      return Module.blocktownStore.pending;
    });
    const session = await doomed.target().createCDPSession();
    session.send('Page.crash').catch(() => {});
    await new Promise((r) => setTimeout(r, 1000));
    check(pending > 0, 'the tab was killed with ' + pending + ' frames of saves in flight');
    const page = await openPage(browser, base, '', null, errors);
    await waitStarted(page);
    const kept = await page.evaluate(() => ['KillTestA', 'KillTestB'].map((k) => {
      const v = Module.blocktownStore.values.get(k);
      return v ? v.value : 0;
    }));
    check(kept[0] === kept[1], 'both keys of a frame were kept together (' + kept.join(', ') + ')');
    check((await query(page, 'scene')) === 'scene = "StartScreen"', 'the game starts on the kept store');
  },
  // The local test advert is drawn in the page over the game (here the rewarded
  // video of "Get Coins" at the gun store), and its Skip button closes it.
  async advert(browser, base, errors) {
    const page = await openPage(browser, base, '', null, errors);
    await waitStarted(page);
    const run = (line) => page.evaluate((l) => Module.ccall('bt_console', 'string', ['string'], [l]), line);
    for (const line of ['load FreeRoam', 'seconds 1', 'set GUIControls.TotalCoins 0',
      'teleport PlayerTransform to WeaponShopEnter', 'frames 3', 'teleport PlayerTransform to BuyGun1',
      'frames 3', 'tap BuyWeaponYes', 'frames 1', 'tap WatchVideoYes', 'frames 2']) {
      const said = await run(line);
      if (said) console.log(line + ': ' + said);
    }
    await waitFrames(page, 20);
    const pixel = async (x, y) => {
      const shot = await page.screenshot({ encoding: 'base64', clip: { x, y, width: 1, height: 1 } });
      return page.evaluate(async (data) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + data;
        await image.decode();
        const c = document.createElement('canvas');
        c.width = c.height = 1;
        const g = c.getContext('2d');
        g.drawImage(image, 0, 0);
        return Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3));
      }, shot);
    };
    const panel = await pixel(400, 500), back = await pixel(40, 360);
    check(panel[2] > 150 && panel[0] < 90, 'the advert\'s blue panel is drawn (' + panel + ')');
    check(back.every((v) => v < 60), 'the advert covers the game (' + back + ')');
    await page.mouse.click(1148, 64);  // "Skip >>"
    await waitFrames(page, 20);
    const after = await pixel(400, 500);
    check(!(after[2] > 150 && after[0] < 90), 'Skip closes the advert (' + after + ')');
  },
  // F12 takes a screenshot of the canvas, which the page offers as a download.
  async 'screenshot-download'(browser, base, errors) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'bt-web-download-'));
    try {
      const page = await openPage(browser, base, '', null, errors);
      const session = await page.target().createCDPSession();
      await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
      await waitStarted(page);
      await waitFrames(page, 5);
      await page.focus('#canvas');
      await page.keyboard.press('F12');
      let files = [];
      for (let i = 0; i < 100 && !files.length; ++i) {
        await new Promise((r) => setTimeout(r, 100));
        files = fs.readdirSync(folder).filter((f) => /^blocktown-.*\.png$/.test(f));
      }
      check(files.length === 1, 'F12 downloads one picture (' + files.join(', ') + ')');
      if (!files.length) return;
      const png = fs.readFileSync(path.join(folder, files[0]));
      const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
      check(png.slice(1, 4).toString() === 'PNG' && width === 1280 && height === 720,
        'it is a PNG of the canvas (' + width + 'x' + height + ')');
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  },
  // Where the browser refuses storage the game still plays, and the page says once
  // that progress is not saved.
  async 'storage-refused'(browser, base, errors) {
    const page = await browser.newPage();
    watch(page, errors);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {
        get() { throw new DOMException('storage is off', 'SecurityError'); } });
    });
    await page.setViewport({ width: 1280, height: 720 });
    await page.goto(base + '/index.html', { waitUntil: 'load' });
    await waitStarted(page);
    const notice = await page.evaluate(() => {
      const n = document.getElementById('notice');
      return n.hidden ? '' : n.textContent;
    });
    check(/not saved/.test(notice), 'the page says progress is not saved (' + notice + ')');
    const play = await centre(page, 'PlayButton');
    if (play) await page.mouse.click(play.x, play.y);
    await page.waitForFunction(() => Module.ccall('bt_print', 'string', ['string'], ['scene']) ===
      'scene = "FreeRoam"', { timeout: 60000 });
    check(true, 'Play loads the city without storage');
  },
  // Privacy Policy opens its address in a new tab that has no hold on the game's page.
  async 'privacy-new-tab'(browser, base, errors) {
    // The configured address (the page's own address cannot change it); with no
    // network here the tab shows an error page, which is not the game's.
    const address = 'https://blocktown.example/privacy';
    const page = await openPage(browser, base, '?privacy-url=' + encodeURIComponent(base + '/elsewhere'),
      null, errors);
    await waitStarted(page);
    await waitFrames(page, 5);
    const button = await centre(page, 'PrivacyPolicy');
    check(button !== null, 'the Privacy Policy button is on screen');
    if (!button) return;
    const opened = new Promise((resolve) => browser.on('targetcreated', resolve));
    await page.mouse.click(button.x, button.y);
    const target = await Promise.race([opened, new Promise((r) => setTimeout(() => r(null), 20000))]);
    check(target !== null && target.url() === address, 'a new tab opens ' + address +
      (target ? ' (' + target.url() + ')' : ''));
    if (!target) return;
    const tab = await target.page();
    check(tab !== null && (await tab.evaluate(() => window.opener)) === null,
      'the new tab has no opener');
    check((await query(page, 'scene')) === 'scene = "StartScreen"', 'the game stays on its start screen');
  },
  // On a phone-sized page (844x390, touch) the attract mode plays mission 1 drawn,
  // in real time, through the HUD's touch controls at the phone's layout.
  async 'phone-mission-1'(browser, base, errors) {
    const page = await browser.newPage();
    watch(page, errors);
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true });
    await page.goto(base + '/index.html?autoplay&missions=1', { waitUntil: 'load' });
    const closing = (l) => l.startsWith('autoplay: ') && l.includes('wall time');
    for (let i = 0; i < 900 && !lines.some(closing); ++i) await new Promise((r) => setTimeout(r, 200));
    const last = lines.find(closing) || '(no closing line)';
    console.log(last);
    check(/^autoplay: missions 1 to 1 completed/.test(last), 'mission 1 is played on the phone-sized page');
    const shift = await page.evaluate(() => [scrollX, scrollY, visualViewport.offsetTop]);
    check(shift.every((v) => v === 0), 'the page never moved under the game (' + shift.join(', ') + ')');
  },
  // Start, Play, a few seconds in the city: the page's console says no error.
  async 'no-console-errors'(browser, base, errors) {
    const page = await openPage(browser, base, '', null, errors);
    await waitStarted(page);
    await waitFrames(page, 10);
    const play = await centre(page, 'PlayButton');
    if (play) await page.mouse.click(play.x, play.y);
    await page.waitForFunction(() => Module.ccall('bt_print', 'string', ['string'], ['scene']) ===
      'scene = "FreeRoam"', { timeout: 60000 });
    await waitFrames(page, 60);
    check(errors.length === 0, 'no console errors in the start screen and the city');
  },
};

async function main() {
  const test = tests[testName];
  if (!test) {
    console.log('unknown web test ' + testName + '; tests: ' + Object.keys(tests).join(', '));
    process.exit(2);
  }
  const server = await serve(pageDir, scenarios);
  const base = 'http://127.0.0.1:' + server.address().port;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bt-web-profile-'));
  let browser;
  const errors = [];
  try {
    browser = await launch(puppeteer, profile);
    await test(browser, base, errors);
    check(errors.length === 0, 'the console shows no error' + (errors.length ? ': ' + errors.join(' | ') : ''));
  } catch (e) {
    check(false, 'the test ran: ' + (e && e.stack ? e.stack : e));
  } finally {
    if (browser) await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(problems.length ? problems.length + ' checks failed' : 'all checks held');
  process.exit(problems.length ? 1 : 0);
}

main();
