// Runs inside the module (emscripten --pre-js): the player's data folder in
// IndexedDB, page-hide saving, audio on the first touch, and the timings and
// report a test reads. Workers load this file too; all of it is for the page.
if (typeof window !== 'undefined' && typeof importScripts === 'undefined') {
  Module.tessaroo = { frames: [], scenes: [], saves: 0, saveErrors: 0 };

  // The data folder (XDG_DATA_HOME/tessaroo) is read from IndexedDB before
  // the game starts, so a reload finds the round where it was left.
  Module.preRun = [].concat(Module.preRun || [], function () {
    ENV.XDG_DATA_HOME = '/data';
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('tessaroo-data');
    FS.syncfs(true, function (error) {
      if (error) console.error('tessaroo: the saved progress could not be read', error);
      removeRunDependency('tessaroo-data');
    });
  });

  // After every save the folder is written back; a save made while a write
  // is under way follows it.
  var writing = false, again = false;
  Module.tessarooPersist = function () {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) {
        Module.tessaroo.saveErrors++;
        console.error('tessaroo: progress not saved to the browser', error);
      } else {
        Module.tessaroo.saves++;
      }
      if (again) { again = false; Module.tessarooPersist(); }
    });
  };
  Module.tessarooIdle = function () { return !writing && !again; };

  // Hidden (another tab, the home screen, a reload, a close): the game loses
  // focus and saves now, while the page still runs.
  var hidden = function () {
    if (Module.tessarooPage) Module._tessaroo_page_hidden(Module.tessarooPage);
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden();
    else if (Module.tessarooPage) Module._tessaroo_page_shown(Module.tessarooPage);
  });
  window.addEventListener('pagehide', hidden);

  // An idle game runs no frames (or one at its next timer's moment); any
  // input brings the animation frame back before SDL hands the event to the
  // game. A release counts too: a finger held still may see the loop sleep.
  var wake = function () {
    if (Module.tessarooPage) Module._tessaroo_page_woken(Module.tessarooPage);
  };
  ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart', 'touchmove', 'touchend',
   'touchcancel', 'mousedown', 'mouseup', 'keydown', 'keyup', 'wheel', 'resize', 'focus', 'blur'].forEach(function (name) {
    window.addEventListener(name, wake, true);
  });

  // Browsers start sound only from a user's gesture; the first touch, click
  // or key resumes the context SDL opened.
  var unlockAudio = function () {
    var sdl = typeof SDL2 !== 'undefined' ? SDL2 : Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
  };
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, unlockAudio, true);
  });

  Module.tessarooFrameTimed = function (ms) {
    var frames = Module.tessaroo.frames;
    frames.push(ms);
    if (frames.length > 2000) frames.splice(0, frames.length - 1000);
  };
  Module.tessarooSceneShown = function (name) {
    Module.tessaroo.scenes.push({ name: name, at: performance.now() });
    if (Module.tessarooStarted) { Module.tessarooStarted(); Module.tessarooStarted = null; }
  };
  // The scene, the score shown and the layout as JSON (see app/PageReport.cpp).
  Module.tessarooReport = function () {
    if (!Module.tessarooPage) return null;
    var text = Module._tessaroo_page_report(Module.tessarooPage);
    if (!text) return null;
    try { return JSON.parse(UTF8ToString(text)); } finally { Module._free(text); }
  };
}
