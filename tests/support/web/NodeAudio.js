// A silent stand-in for the browser's Web Audio when the web build's tests run under node: SDL's audio
// driver for the browser opens on it, so clips decode as they do in a page, and nothing is ever heard.
(function () {
  if (typeof AudioContext !== 'undefined') return;
  function Node() {}
  Node.prototype.connect = function () {};
  Node.prototype.disconnect = function () {};
  function SilentAudioContext() {
    this.sampleRate = 44100;
    this.state = 'suspended';
    this.destination = new Node();
  }
  SilentAudioContext.prototype.createScriptProcessor = function () { return new Node(); };
  SilentAudioContext.prototype.resume = function () { return Promise.resolve(); };
  SilentAudioContext.prototype.close = function () { return Promise.resolve(); };
  globalThis.AudioContext = SilentAudioContext;
  // The driver waits for the page's first key or touch to start the sound; node has no page to listen to.
  if (typeof document === 'undefined')
    globalThis.document = { addEventListener: function () {}, getElementById: function () { return null; } };
  if (typeof navigator === 'undefined') globalThis.navigator = { userAgent: 'node' };
})();
