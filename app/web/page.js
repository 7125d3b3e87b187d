// The page's side of the game, run inside jobrunner.js before the program starts (a --pre-js). It turns the
// address's query into the command line, sends the play trace to the console, gives the log its console
// levels, and lets the sound start with the first touch.
//
//   index.html?autoplay           the game plays itself (?autoplay=best, =random:7, ... picks the policy)
//   index.html?trace              every trace line goes to the console as "trace: {...}"
//   index.html?frametimes         the median frame time is logged every 5 s
//
// Nothing else of the query reaches the program: it cannot name files or change settings.
(function () {
  var query = new URLSearchParams(window.location.search);
  var args = [];
  if (query.has('autoplay')) {
    var policy = query.get('autoplay');
    // A policy is a word with an optional seed; anything else plays the default one.
    args.push(/^[a-z]+(:[0-9]{1,9})?$/.test(policy) ? '--autoplay=' + policy : '--autoplay');
  }
  if (query.has('trace')) args.push('--trace', '/dev/trace');
  if (query.has('frametimes')) args.push('--set', 'dev.frame_times=1');
  Module['arguments'] = (Module['arguments'] || []).concat(args);

  // The trace is written to a device whose lines become console messages.
  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    var bytes = [];
    var decoder = new TextDecoder();
    FS.createDevice('/dev', 'trace', null, function (b) {
      if (b === null || b === undefined) return;
      if (b === 10) {
        console.log('trace: ' + decoder.decode(new Uint8Array(bytes)));
        bytes = [];
      } else {
        bytes.push(b);
      }
    });
  });

  // The log writes "[error] ...", "[warning] ..." and "[info] ..." lines; the console shows each at its level.
  Module['print'] = function (text) { console.log(text); };
  Module['printErr'] = function (text) {
    if (/^\[error\]|^Aborted|exception/i.test(text)) console.error(text);
    else if (/^\[warning\]/.test(text)) console.warn(text);
    else console.log(text);
  };

  // The canvas follows the window's size at the device's pixel ratio (SDL reads both on each resize). A
  // change of ratio alone (a zoom, another screen) sends no resize, so the page sends one.
  function watchPixelRatio() {
    var query = window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
    query.addEventListener('change', function () {
      window.dispatchEvent(new Event('resize'));
      watchPixelRatio();
    }, { once: true });
  }
  watchPixelRatio();

  // Browsers let sound start only from a gesture, and on phones a touch counts once it ends.
  function resumeSound() {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (name) {
    window.addEventListener(name, resumeSound, true);
  });
})();
