// What the browser tests and the figures share: the page served from 127.0.0.1
// (with the suite's scripts under suite/ when a folder is given), and Debian's
// chromium started headless with its software WebGL and a profile of its own.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.scn': 'text/plain' };

function serve(pageDir, scenarios) {
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const suite = scenarios && url.startsWith('/suite/');
    const root = suite ? scenarios : pageDir;
    const rel = suite ? url.slice('/suite/'.length) : url.slice(1);
    const file = path.resolve(root, rel || 'index.html');
    if (!file.startsWith(path.resolve(root) + path.sep) || !fs.existsSync(file) ||
        fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const body = fs.readFileSync(file);
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': body.length });
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const chromium = '/usr/bin/chromium';

// `extra`: more switches (the figures turn vsync pacing off with them).
function launch(puppeteer, profile, extra = []) {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--user-data-dir=' + profile, ...extra];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, args, protocolTimeout: 180000 });
}

module.exports = { serve, launch, chromium };
