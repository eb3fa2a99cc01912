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
// while it runs are covered by the next one. throneSaves counts the writes asked for and those a
// finished save covers, for the page test.
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('throne-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('Data folder: the saved data could not be loaded: ' + error);
    else console.log('Data folder: saved data loaded');
    removeRunDependency('throne-data');
  });
});
Module.throneSaves = { requested: 0, done: 0 };
(function () {
  var saving = false, again = false;
  function save() {
    saving = true;
    var covers = Module.throneSaves.requested;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) console.error('Data folder: could not be saved: ' + error);
      else Module.throneSaves.done = covers;
      if (again) {
        again = false;
        save();
      }
    });
  }
  Module.throneSaveData = function () {
    Module.throneSaves.requested++;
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
