// The page's side of the web player: its command line, the saved-data folder, touch input.

// The command line: the data folder, the window's size, touch controls on a touch screen (or with
// ?touch; ?mouse forces mouse and keyboard), the ad inspector with ?inspector, and any ?arg=...
// given to the page, in order.
(function () {
  var params = new URLSearchParams(window.location.search);
  var touchScreen = navigator.maxTouchPoints > 0 || 'ontouchstart' in window;
  Module.throneTouch = params.has('touch') || (touchScreen && !params.has('mouse'));
  var width = Math.max(320, window.innerWidth), height = Math.max(240, window.innerHeight);
  var args = ['--data-dir', '/data', '--screen', width + 'x' + height];
  if (Module.throneTouch) args.push('--touch');
  if (params.has('inspector')) args.push('--inspector');  // the ad inspector over the game
  Module.arguments = args.concat(params.getAll('arg'));
})();

// The data folder /data lives in IndexedDB: loaded before main runs, saved after every committed
// write (the engine's storage calls Module.throneSaveData). One save runs at a time; writes made
// while it runs are covered by the next one. A save is asynchronous, and a reload or a closed tab
// cuts it short; so every committed write is also put at once into the write journal, kept in
// localStorage under "throne-journal" (localStorage keeps what it is given as the call returns).
// main replays the journal's lines over the loaded folder before the game reads it; a finished
// save drops the lines it covers. A session whose saved data could not be loaded runs on an empty
// folder: it keeps nothing of its own, so that the next start finds the saved data and the journal
// as they were (a save would replace the saved folder with that empty one).
// throneSaves counts the writes asked for and those a finished save covers, for the page test.
Module.throneJournal = (function () {
  var storageKey = 'throne-journal', lines = [], last = 0, broken = false, keeping = true;
  function store() {
    try {
      if (lines.length) localStorage.setItem(storageKey, JSON.stringify(lines));
      else localStorage.removeItem(storageKey);
    } catch (error) {
      if (!broken) console.error('Data folder: the write journal could not be kept: ' + error);
      broken = true;
    }
  }
  try {
    var kept = JSON.parse(localStorage.getItem(storageKey) || '[]');
    if (Array.isArray(kept)) lines = kept.filter(function (e) {
      return Array.isArray(e) && typeof e[0] === 'number' && typeof e[1] === 'string';
    });
  } catch (error) {
    console.error('Data folder: the write journal could not be read: ' + error);
  }
  lines.forEach(function (e) { last = Math.max(last, e[0]); });
  return {
    // A committed write's line, kept before the call returns.
    add: function (line) {
      if (!keeping) return;
      lines.push([++last, line.replace(/\n/g, ' ')]);
      store();
    },
    // Every line, in order, for main to replay.
    text: function () { return lines.map(function (e) { return e[1]; }).join('\n'); },
    // The number of the last line: a save that starts now covers it and every one before.
    last: function () { return last; },
    // A finished save holds every line up to covers.
    saved: function (covers) {
      var before = lines.length;
      lines = lines.filter(function (e) { return e[0] > covers; });
      if (lines.length !== before) store();
    },
    size: function () { return lines.length; },
    // This session's writes are not kept (its saved data could not be loaded).
    stop: function () { keeping = false; },
  };
})();
Module.throneSaves = { requested: 0, done: 0 };
(function () {
  var loaded = false, saving = false, again = false;
  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('throne-data');
    FS.syncfs(true, function (error) {
      if (error) {
        console.error('Data folder: the saved data could not be loaded: ' + error +
                      '; this session keeps none of its writes, and the saved data is left as it is');
        Module.throneJournal.stop();
      } else {
        loaded = true;
        console.log('Data folder: saved data loaded');
      }
      removeRunDependency('throne-data');
    });
  });
  function save() {
    saving = true;
    var covers = Module.throneSaves.requested, lines = Module.throneJournal.last();
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) {
        console.error('Data folder: could not be saved: ' + error);
      } else {
        Module.throneSaves.done = covers;
        Module.throneJournal.saved(lines);
      }
      if (again) {
        again = false;
        save();
      }
    });
  }
  Module.throneSaveData = function () {
    Module.throneSaves.requested++;
    if (!loaded) return;
    if (saving) again = true;
    else save();
  };
})();

// Emscripten's GLFW reads no position from touches: each touch on the canvas is handed on as the
// mouse, one finger at a time, so the on-screen sticks and buttons work on a phone.
(function () {
  var canvas = Module.canvas, finger = null;
  function mouse(type, touch) {
    canvas.dispatchEvent(new MouseEvent(type, {
      bubbles: true, cancelable: true, button: 0, buttons: type === 'mouseup' ? 0 : 1,
      clientX: touch.clientX, clientY: touch.clientY, screenX: touch.screenX, screenY: touch.screenY,
    }));
  }
  function handle(event) {
    event.preventDefault();
    event.stopImmediatePropagation();
    for (var i = 0; i < event.changedTouches.length; i++) {
      var touch = event.changedTouches[i];
      if (event.type === 'touchstart' && finger === null) {
        finger = touch.identifier;
        mouse('mousemove', touch);
        mouse('mousedown', touch);
      } else if (touch.identifier === finger) {
        if (event.type === 'touchmove') {
          mouse('mousemove', touch);
        } else {
          mouse('mouseup', touch);
          finger = null;
        }
      }
    }
  }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    canvas.addEventListener(type, handle, { capture: true, passive: false });
  });
})();

// The level asks for the pointer lock at once; the browser grants it only after a click on the
// page, where Emscripten's GLFW asks again. The first, refused request is no error of the game's.
(function () {
  var canvas = Module.canvas, request = canvas.requestPointerLock;
  if (!request) return;
  canvas.requestPointerLock = function () {
    var answer = request.apply(canvas, arguments);
    if (answer && answer.catch) answer.catch(function () {});
    return answer;
  };
})();

// Esc in a pointer-locked page is the browser's: it ends the lock, and the page may or may not see
// the key. A lock lost while the game holds it is handed to the game as its Esc (pause), unless
// the page has just seen that Esc itself.
(function () {
  var canvas = Module.canvas, locked = false, lastEscape = -1e9;
  window.addEventListener('keydown', function (e) {
    if (e.key === 'Escape') lastEscape = performance.now();
  }, true);
  document.addEventListener('pointerlockchange', function () {
    var now = document.pointerLockElement === canvas;
    if (locked && !now && performance.now() - lastEscape > 300 && Module.ccall)
      Module.ccall('throne_pointer_lock_lost', null, [], []);
    locked = now;
  });
})();
