// Linked before the game's script (--pre-js), for the game and its wasm tests alike.
// This emscripten's in-memory file system keeps a file that a rename replaced in its name
// table: once the new file is removed, the old one is found again under that name, with its
// old contents (a save written atomically over an older one, then deleted, would come back).
// After each rename the replaced file is dropped from the table, as a real file system does.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    var replaced = null;
    try {
      replaced = FS.lookupPath(newPath).node;
    } catch (e) {
      // nothing there yet
    }
    rename(oldPath, newPath);
    if (replaced && replaced !== FS.lookupPath(newPath).node) FS.hashRemoveNode(replaced);
  };
});
