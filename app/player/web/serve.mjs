// Serves a folder (the web build) on 127.0.0.1 with the types the page needs (application/wasm
// lets the browser compile the module while it downloads). Started directly, it prints the page's
// address and serves until stopped: node serve.mjs FOLDER [PORT] (default port 8080, 0: any).
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};

export function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(root, path === '/' ? '/throne.html' : path));
    // Nothing outside the folder is served, whatever the path says.
    let size = -1;
    if (file.startsWith(root + sep)) {
      try { const s = statSync(file); if (s.isFile()) size = s.size; } catch { /* not there */ }
    }
    if (size < 0) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Content-Length': size, 'Cache-Control': 'no-cache',
    });
    createReadStream(file).pipe(response);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, port = '8080'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port));
  console.log(`Throne Trouble: http://127.0.0.1:${server.address().port}/throne.html` +
              ' (?touch: on-screen controls; stop with Ctrl+C)');
}
