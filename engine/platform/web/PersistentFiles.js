// The persistent data folder of the web build: the browser's IndexedDB (emscripten's IDBFS) mounted at
// /persistent and read back from it before main runs. The program finds it through XDG_DATA_HOME, like a
// desktop's data home (engine/io/DataFolder.h). Module.persistFiles() copies the folder's changes back in
// one IndexedDB transaction (engine/platform/PersistentFilesWeb.cpp calls it after every atomic write);
// Module.persistIdle() tells whether everything written has reached the storage.
(function () {
  // Under node (the unit tests) the files are the machine's own and nothing is mounted.
  if (typeof indexedDB === 'undefined') return;
  var root = '/persistent';
  var running = false;
  var again = false;

  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    ENV['XDG_DATA_HOME'] = root;
    FS.mkdir(root);
    FS.mount(IDBFS, {}, root);
    addRunDependency('persistent-files');
    FS.syncfs(true, function (error) {
      if (error) console.warn('storage: the saved data cannot be read (' + error + '); the game starts afresh');
      removeRunDependency('persistent-files');
    });
  });

  function copy() {
    running = true;
    again = false;
    FS.syncfs(false, function (error) {
      if (error) console.warn('storage: the game\'s data cannot be stored (' + error + ')');
      running = false;
      if (again) copy();
    });
  }
  Module['persistFiles'] = function () {
    if (running) again = true;
    else copy();
  };
  Module['persistIdle'] = function () { return !running && !again; };
})();
