#!/usr/bin/env node
// Serves the browser build on loopback: node scripts/serve-web.mjs [FOLDER] [--port N]
// The module shares memory with a worker, which browsers allow only on a
// cross-origin isolated page: hence the two isolation headers on every answer.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json', '.css': 'text/css',
};

export function startServer(folder, port = 0, host = '127.0.0.1') {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const headers = {
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cache-Control': 'no-cache',
    };
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400, headers).end('bad address');
      return;
    }
    if (path === '/') path = '/tessaroo.html';
    // Only files inside the folder, whatever the address says.
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403, headers).end('outside the served folder');
      return;
    }
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      headers['Content-Type'] = TYPES[extname(file)] || 'application/octet-stream';
      response.writeHead(200, headers).end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, headers).end('not found');
    }
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const portAt = args.indexOf('--port');
  const port = portAt >= 0 ? Number(args.splice(portAt, 2)[1]) : 8080;
  const folder = args[0] || 'build-web';
  try {
    await stat(join(folder, 'tessaroo.html'));
  } catch {
    console.error(`serve-web: no ${join(folder, 'tessaroo.html')}; run make web first`);
    process.exit(1);
  }
  const server = await startServer(folder, port).catch((error) => {
    console.error(`serve-web: cannot listen on port ${port}: ${error.message}`);
    process.exit(1);
  });
  console.log(`Tessaroo is served at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
