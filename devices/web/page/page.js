// The page around the game: its address as the game's command line, the loading
// bar, the saved game in IndexedDB, sound started by the first touch, and the
// page kept still while playing.
'use strict';

(function () {
  const query = new URLSearchParams(location.search);
  const args = [];
  const script = query.get('script');
  if (query.has('autoplay')) args.push('--autoplay');
  if (query.has('headless')) args.push('--headless');
  if (query.has('stats')) args.push('--stats');
  // Only options that change nothing outside the game: an address anyone can send
  // must not choose what the game opens (the privacy page stays the configured one).
  for (const name of ['seed', 'screen', 'missions']) {
    if (query.get(name)) args.push('--' + name, query.get(name));
  }
  if (script) args.push('--script', '/scripts/run.scn');

  const output = document.getElementById('script-output');
  if (script) output.hidden = false;
  const fill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  const megabytes = (n) => (n / 1048576).toFixed(1) + ' MB';

  // Bytes of the code and of the scenes, as they arrive.
  const progress = { code: [0, 0], data: [0, 0] };
  function showProgress() {
    const loaded = progress.code[0] + progress.data[0];
    const total = progress.code[1] + progress.data[1];
    if (total > 0) fill.style.width = Math.min(100, (100 * loaded) / total) + '%';
    loadingText.textContent = 'Loading… ' + megabytes(loaded) + (total ? ' of ' + megabytes(total) : '');
  }

  async function fetchWithProgress(url, slot) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    const total = Number(response.headers.get('Content-Length')) || 0;
    progress[slot][1] = total;
    const reader = response.body.getReader();
    const parts = [];
    let loaded = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      loaded += value.length;
      progress[slot][0] = loaded;
      if (loaded > progress[slot][1]) progress[slot][1] = loaded;
      showProgress();
    }
    const bytes = new Uint8Array(loaded);
    let at = 0;
    for (const p of parts) { bytes.set(p, at); at += p.length; }
    return bytes;
  }

  function notice(text) {
    const n = document.getElementById('notice');
    n.textContent = text;
    n.hidden = false;
    setTimeout(() => { n.hidden = true; }, 6000);
  }

  // The saved game: one IndexedDB record a key, read whole before the game starts;
  // each frame's changes in one transaction (all or nothing).
  const store = {
    available: false,
    values: new Map(),
    pending: 0,
    db: null,
    write(lines) {
      if (!this.db) return false;
      let tx;
      try { tx = this.db.transaction('prefs', 'readwrite'); } catch (e) { return false; }
      const records = tx.objectStore('prefs');
      for (const line of lines.split('\n')) {
        if (line === 'erase') { this.values.clear(); records.clear(); continue; }
        const [kind, value, ...key] = line.split('\t');
        if (!key.length) continue;
        const name = key.join('\t');
        const v = { kind, value: Number(value) };
        this.values.set(name, v);
        records.put(v, name);
      }
      this.pending++;
      tx.oncomplete = () => { this.pending--; };
      tx.onabort = tx.onerror = () => {
        this.pending--;
        console.warn('blocktown: the saved game could not be written: ' + (tx.error || 'aborted'));
      };
      return true;
    },
  };

  function openStore() {
    return new Promise((resolve) => {
      let request;
      try { request = indexedDB.open('blocktown', 1); } catch (e) { resolve(); return; }
      request.onupgradeneeded = () => request.result.createObjectStore('prefs');
      request.onerror = () => { request.error && request.error.name; resolve(); };
      request.onblocked = () => resolve();
      request.onsuccess = () => {
        const db = request.result;
        let tx;
        try { tx = db.transaction('prefs', 'readonly'); } catch (e) { resolve(); return; }
        const records = tx.objectStore('prefs');
        const keys = records.getAllKeys();
        const values = records.getAll();
        tx.oncomplete = () => {
          keys.result.forEach((k, i) => store.values.set(k, values.result[i]));
          store.db = db;
          store.available = true;
          resolve();
        };
        tx.onerror = () => resolve();
      };
    });
  }

  const canvas = document.getElementById('canvas');
  const Module = {
    canvas,
    arguments: args,
    blocktownStore: store,
    print(text) {
      console.log(text);
      if (script) output.textContent += text + '\n';
    },
    printErr(text) {
      console.warn(text);
      if (script) output.textContent += text + '\n';
    },
    onGameStarted() {
      // The game's first frame runs in the next animation frame; the one after
      // sees it shown.
      requestAnimationFrame(() => requestAnimationFrame(() => {
        window.blocktownTimes.firstFrame = performance.now();
      }));
      document.getElementById('loading').hidden = true;
      document.getElementById('loading').style.display = 'none';
      if (!store.available) notice('This browser keeps no storage for this page: your progress is not saved.');
      canvas.focus();
    },
    preRun: [() => {
      Module.addRunDependency('blocktown-store');
      openStore().then(() => Module.removeRunDependency('blocktown-store'));
      if (script) {
        Module.addRunDependency('blocktown-script');
        fetch(script).then((r) => {
          if (!r.ok) throw new Error(script + ': ' + r.status);
          return r.text();
        }).then((text) => {
          Module.FS.mkdir('/scripts');
          Module.FS.writeFile('/scripts/run.scn', text);
        }).catch((e) => {
          Module.printErr('blocktown: the script ' + script + ' could not be read: ' + e.message);
        }).finally(() => Module.removeRunDependency('blocktown-script'));
      }
    }],
  };
  window.Module = Module;

  // Sound: emscripten's OpenAL resumes its audio context on the first touch,
  // click or key, as browsers require.
  // The canvas follows the page (a resize, a phone turned), unless ?screen fixed its size.
  function resized() {
    if (!query.get('screen') && Module._bt_page_resized) Module._bt_page_resized(innerWidth, innerHeight);
  }
  window.addEventListener('resize', resized);
  window.addEventListener('orientationchange', () => setTimeout(resized, 100));

  // No page scroll or pinch zoom while playing (nothing may move the page, not
  // even a focus change).
  window.addEventListener('scroll', () => { if (scrollX || scrollY) scrollTo(0, 0); });
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());

  document.getElementById('fullscreen').addEventListener('click', () => {
    const element = document.documentElement;
    if (document.fullscreenElement) document.exitFullscreen();
    else if (element.requestFullscreen) element.requestFullscreen().catch(() => {});
  });
  document.getElementById('legend-button').addEventListener('click', () => {
    const legend = document.getElementById('legend');
    legend.hidden = !legend.hidden;
  });

  // The code and the scenes download side by side, counted in one bar; the game's
  // script starts once both are here.
  const started = performance.now();
  window.blocktownTimes = { started };
  Promise.all([fetchWithProgress('blocktown.wasm', 'code'), fetchWithProgress('blocktown.data', 'data')])
    .then(([code, data]) => {
      Module.wasmBinary = code;
      Module.getPreloadedPackage = () => data.buffer;
      const tag = document.createElement('script');
      tag.src = 'blocktown.js';
      document.body.appendChild(tag);
    }).catch((e) => {
      loadingText.textContent = 'The game could not be loaded: ' + e.message;
    });
})();
