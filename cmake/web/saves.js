// The save folder in the browser (built into index.js ahead of the game). /data is a folder in
// memory whose lasting copy is the browser's IndexedDB, in the records of the runtime's IDBFS
// (database "/data"): it is read back before the game's main runs (XDG_DATA_HOME, so the save
// folder is /data/trinket-tray), and copied out when the game asks (engine/core/SaveSync:
// after every commit of the profile store and every whole file written), every two seconds
// (the event logs, which append), and at once when the page is hidden or left, which is also
// the game going to the background (engine/core/PageLifecycle.web.cpp); shown again is the
// foreground.
//
// A copy is one picture of the folder: every file that changed since the last copy is listed
// and read in one go, in a task of its own with none of the game's code running in between,
// and written in one IndexedDB transaction, which the browser applies whole or not at all (a
// tab closed part-way leaves the copy before it). So the stored folder is always the folder
// as it stood at one moment between two of the game's writes: what a killed process leaves
// on the desktop, which the profile store and the save files are built to survive.
//
// The folder is not an IDBFS mount, only stored in its format: on a mount the runtime copies
// the whole folder out at every fsync (the store syncs two or three times a commit, every
// whole file once) and holds the game's code still, mid-write and mid-frame, until IndexedDB
// answers, with its picture taken in the middle of the write; and its FS.syncfs lists the
// files, waits on IndexedDB, and reads them only then, so a write in between could be stored
// from one moment and its neighbour from another. In plain memory an fsync returns at once.
(function () {
  var MOUNT = '/data';
  var db = null;      // the open IndexedDB, once the folder has been read back
  var stored = {};    // path -> modification time (ms) of what IndexedDB holds
  var recheck = {};   // paths stored in the millisecond they were written: a later write in that
                      // same millisecond would keep the time, so they are stored again next copy
  var waiting = null; // callbacks of the copy whose picture is not taken yet
  var failing = false; // the last copy failed: said once on the console until one succeeds

  function fail(why, done) {
    if (!failing) console.warn('saves: ' + why);
    failing = true;
    done(false);
  }

  var folder = {mountpoint: MOUNT};  // what IDBFS's helpers read of a mount

  function readBack(done) {
    IDBFS.getDB(MOUNT, function (err, opened) {
      if (err) return done(err);
      IDBFS.getRemoteSet(folder, function (err, remote) {
        if (err) return done(err);
        IDBFS.getLocalSet(folder, function (err, local) {
          if (err) return done(err);
          IDBFS.reconcile(remote, local, function (err) {
            if (err) return done(err);
            for (var p in remote.entries) stored[p] = remote.entries[p]['timestamp'].getTime();
            db = opened;
            done(null);
          });
        });
      });
    });
  }

  // Takes the picture and starts its transaction; done(ok) once the browser has it (or not).
  function copyOut(done) {
    if (!db) return done(false);  // never read back: an empty folder must not replace the stored one
    var local;
    try {
      IDBFS.getLocalSet(folder, function (err, set) { if (err) throw err; local = set.entries; });
    } catch (e) {
      return fail('cannot list the save folder: ' + e, done);
    }
    var now = Date.now(), next = {}, nextRecheck = {}, puts = [], dels = [];
    for (var p in local) {
      var t = local[p]['timestamp'].getTime();
      next[p] = t;
      if (stored[p] !== t || recheck[p]) {
        puts.push(p);
        if (t >= now) nextRecheck[p] = true;
      }
    }
    for (var q in stored) if (!(q in local)) dels.push(q);
    if (!puts.length && !dels.length) return done(true);
    var tx, failed = null;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var files = tx.objectStore(IDBFS.DB_STORE_NAME);
      puts.forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err) throw err;
          files.put(entry, path);
        });
      });
      dels.forEach(function (path) { files.delete(path); });
    } catch (e) {
      failed = e;
    }
    if (failed) {
      try { if (tx) tx.abort(); } catch (e) {}
      return fail('cannot copy the save folder: ' + failed, done);
    }
    tx.oncomplete = function () {
      stored = next;
      recheck = nextRecheck;
      failing = false;
      done(true);
    };
    tx.onabort = function () { fail('the browser did not keep the save folder: ' + tx.error, done); };
    // Sent to the browser now rather than when this task ends: a page being closed still
    // gets its last copy in.
    if (tx.commit) tx.commit();
  }

  // The game's copier (SaveSync.web.cpp): the picture is taken once the game's code yields, so
  // a frame's writes travel together; asks that come before it is taken share it.
  Module['ttCopySaves'] = function (done) {
    if (waiting) return waiting.push(done);
    waiting = [done];
    queueMicrotask(function () {
      var callbacks = waiting;
      waiting = null;
      copyOut(function (ok) { callbacks.forEach(function (f) { f(ok); }); });
    });
  };

  function live() {
    return typeof runtimeInitialized != 'undefined' && runtimeInitialized && !ABORT &&
           !(typeof runtimeExited != 'undefined' && runtimeExited);
  }
  function tell(name, arg) {
    if (live() && Module[name]) Module[name](arg);
  }

  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    ENV.XDG_DATA_HOME = MOUNT;
    FS.mkdir(MOUNT);
    addRunDependency('saves');
    readBack(function (err) {
      if (err) console.warn('saves: cannot read the browser storage, this visit will not be kept: ' + err);
      removeRunDependency('saves');
    });
    setInterval(function () { tell('_tt_saves_changed'); }, 2000);
    document.addEventListener('visibilitychange', function () { tell('_tt_page_hidden', document.hidden ? 1 : 0); });
    window.addEventListener('pagehide', function () { tell('_tt_page_hidden', 1); });
    window.addEventListener('pageshow', function (e) { if (e.persisted && !document.hidden) tell('_tt_page_hidden', 0); });
  });
})();
