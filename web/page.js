// The page around the game: reads the address's parameters, opens the saved games in the browser's
// storage (IndexedDB through emscripten's IDBFS, mounted at /prefs), fetches a script for
// ?script=PATH, and starts the game's main. Everything else (frames, input, sound, painting) is the
// game's own code in hunt.wasm.
//
//   index.html                          the main build
//   index.html?build=classic            the classic wolf hunt
//   index.html?script=scripts/demo.hunt&build=main&seed=7
//                                       runs the script as `hunt run` does; its output goes to the
//                                       console, and the title becomes "hunt: exit N" at its end
'use strict';

const huntParams = new URLSearchParams(location.search);

function huntStatus(text, detail) {
  const status = document.getElementById('status');
  status.hidden = !text;
  if (text) status.firstChild.textContent = text;
  document.getElementById('detail').textContent = detail || '';
}

// Only a script served beside the page runs: another origin's file is no script of this game's.
function huntScriptUrl(path) {
  const url = new URL(path, location.href);
  if (url.origin !== location.origin) throw new Error('the script must be served beside the page: ' + path);
  return url;
}

async function huntFetchScript(path) {
  const response = await fetch(huntScriptUrl(path), {cache: 'no-store'});
  if (!response.ok) throw new Error('the script ' + path + ' cannot be fetched: HTTP ' + response.status);
  return new Uint8Array(await response.arrayBuffer());
}

// Keeps /prefs in IndexedDB: read once before main, written back whenever the game says its file changed.
const huntStorage = {
  busy: false,
  again: false,
  save() {
    if (this.busy) {
      this.again = true;
      return;
    }
    this.busy = true;
    FS.syncfs(false, (error) => {
      this.busy = false;
      if (error) console.error('hunt: the saved games cannot be written to the browser\'s storage: ' + error);
      if (this.again) {
        this.again = false;
        this.save();
      }
    });
  },
};

var Module = {
  canvas: document.getElementById('canvas'),
  print: (line) => console.log(line),
  printErr: (line) => console.error(line),
  preRun: [() => {
    FS.mkdir('/prefs');
    FS.mount(IDBFS, {}, '/prefs');
    Module.addRunDependency('saved-games');
    FS.syncfs(true, (error) => {
      if (error) console.error('hunt: the saved games cannot be read from the browser\'s storage: ' + error);
      Module.addRunDependency('script');
      Module.removeRunDependency('saved-games');
      huntPrepareScript().finally(() => Module.removeRunDependency('script'));
    });
  }],
  onRuntimeInitialized: () => huntMain(),
  huntArgs: null,
  huntStorage,
};

async function huntPrepareScript() {
  const build = huntParams.get('build') || 'main';
  const args = ['--build', build];
  if (huntParams.has('seed')) args.push('--seed', huntParams.get('seed'));
  const script = huntParams.get('script');
  if (script !== null) {
    try {
      const bytes = await huntFetchScript(script);
      const name = script.split('/').pop() || 'script.hunt';
      FS.mkdir('/run');
      FS.writeFile('/run/' + name, bytes);
      args.push('--script', '/run/' + name);
    } catch (error) {
      console.error('hunt: ' + error.message);
      document.title = 'hunt: exit 2';
      return;
    }
  }
  Module.huntArgs = args;
}

function huntMain() {
  if (!Module.huntArgs) return;  // said why already
  const scripted = Module.huntArgs.includes('--script');
  huntStatus(scripted ? 'Running ' + huntParams.get('script') : '', '');
  if (!scripted) document.body.classList.add('playing');
  if (navigator.maxTouchPoints > 0) document.body.classList.add('touch');
  window.addEventListener('touchstart', () => document.body.classList.add('touch'), {once: true, capture: true});
  Module.callMain(Module.huntArgs);
}
