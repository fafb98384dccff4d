// Serves the built page (./play web --serve): node web/serve.mjs [--host ADDR] [--port N] [DIR]
// Only files inside DIR are served, as they are; nothing is listed or written. A browser that takes
// gzip gets the file gzip-compressed (a phone then loads about 7 MB instead of 11).
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

// Each file compressed once, again only when it changes; the server compresses the site's files when
// it starts, so no page waits for it.
const packed = new Map();
function gzipped(file) {
  const stat = fs.statSync(file);
  const key = `${stat.size}:${stat.mtimeMs}`;
  const kept = packed.get(file);
  if (kept && kept.key === key) return kept.body;
  const body = zlib.gzipSync(fs.readFileSync(file), {level: 9});
  packed.set(file, {key, body});
  return body;
}

function takesGzip(request) {
  return /(^|[\s,])gzip\s*(,|;(?!\s*q=0(\.0*)?\s*(,|$))|$)/i.test(request.headers['accept-encoding'] || '');
}

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.hunt': 'text/plain; charset=utf-8',
  '.json': 'application/json', '.png': 'image/png', '.css': 'text/css',
};

// Starts a server of `root`; resolves to it once it listens (port 0 takes a free one).
export function serve(root, {host = '127.0.0.1', port = 8080} = {}) {
  const base = fs.realpathSync(root);
  for (const name of fs.readdirSync(base)) {
    const file = path.join(base, name);
    if (fs.statSync(file).isFile()) gzipped(file);
  }
  const server = http.createServer((request, response) => {
    let file;
    try {
      const pathname = decodeURIComponent(new URL(request.url, 'http://page').pathname);
      file = path.join(base, pathname.endsWith('/') ? pathname + 'index.html' : pathname);
      file = fs.realpathSync(file);
    } catch {
      file = null;
    }
    if (!file || (file !== base && !file.startsWith(base + path.sep)) || !fs.statSync(file).isFile()) {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'Vary': 'Accept-Encoding',
    };
    if (takesGzip(request)) {
      const body = gzipped(file);
      response.writeHead(200, {...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length});
      response.end(body);
      return;
    }
    response.writeHead(200, headers);
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

// The addresses a phone on the same network can open, when serving on every interface.
function addressesOf(host, port) {
  if (host !== '0.0.0.0' && host !== '::') return [`http://${host}:${port}/`];
  const found = [];
  for (const list of Object.values(os.networkInterfaces()))
    for (const a of list || []) if (a.family === 'IPv4' && !a.internal) found.push(`http://${a.address}:${port}/`);
  return found.length ? found : [`http://127.0.0.1:${port}/`];
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let host = '127.0.0.1', port = 8080, root = null;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--host' && i + 1 < args.length) host = args[++i];
    else if (args[i] === '--port' && i + 1 < args.length) port = Number(args[++i]);
    else if (!args[i].startsWith('--') && root === null) root = args[i];
    else {
      console.error(`serve: unknown argument ${args[i]}`);
      process.exit(2);
    }
  }
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('serve: --port needs a whole number from 0 to 65535');
    process.exit(2);
  }
  try {
    const server = await serve(root || 'build-web/site', {host, port});
    const at = server.address().port;
    for (const address of addressesOf(host, at)) console.log(`serving the game at ${address}`);
  } catch (error) {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  }
}
