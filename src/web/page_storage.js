// The player's files in the browser's storage (emscripten's IndexedDB file
// system, mounted by page.js before the game starts). The game reaches it
// through VoqStorage (page_bridge.cpp).
var VoqStorage = (function () {
  'use strict';
  const kDataHome = '/voq-data';  // page.js mounts it here
  const headless = new URLSearchParams(location.search).has('headless');

  // The player's files go to the browser's storage one changed file at a
  // time, and nothing is ever removed there: another tab's kept replays stay
  // (emscripten's own sync would delete what this tab has not seen). Tabs
  // take turns through a Web Lock, and a tab that stored the ranking file
  // tells the others, which take it in place of their own copy: the game's
  // next save then finds another instance's file and merges its games in, as
  // on the desktop.
  const kRankingPath = kDataHome + '/voq/voqropsc.dat';
  const tabs = typeof BroadcastChannel === 'function' ? new BroadcastChannel('voq-storage') : null;
  let saving = false;
  let saveAgain = false;
  function saveStorage() {
    if (headless) return;
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = true;
    const done = () => {
      saving = false;
      document.body.dataset.saved = String(Number(document.body.dataset.saved || 0) + 1);
      if (saveAgain) {
        saveAgain = false;
        saveStorage();
      }
    };
    inTurn(storeChangedFiles, done);
  }

  // Runs work(done) while no other tab of the page works on the storage.
  function inTurn(work, then) {
    if (navigator.locks) {
      navigator.locks.request('voq-storage', () => new Promise(work)).then(then, then);
    } else {
      work(then);
    }
  }

  // Another tab stored the ranking file: this tab's copy becomes that one,
  // with its time, so that taking it in is no change to store again.
  function takeStoredRanking(done) {
    IDBFS.getDB(kDataHome, (error, db) => {
      if (error) return done();
      const request = db.transaction([IDBFS.DB_STORE_NAME], 'readonly')
                          .objectStore(IDBFS.DB_STORE_NAME).get(kRankingPath);
      request.onsuccess = () => {
        const entry = request.result;
        if (entry && entry.contents) IDBFS.storeLocalEntry(kRankingPath, entry, () => {});
        done();
      };
      request.onerror = () => done();
    });
  }

  if (tabs !== null && !headless) {
    tabs.onmessage = event => {
      if (event.data === 'ranking') inTurn(takeStoredRanking, () => {});
    };
  }

  function storeChangedFiles(done) {
    const mount = {mountpoint: kDataHome};
    IDBFS.getLocalSet(mount, (localError, local) => {
      if (localError) return done();
      IDBFS.getRemoteSet(mount, (remoteError, remote) => {
        if (remoteError) return done();
        // Sorted, so that a folder is stored before what it holds.
        const changed = Object.keys(local.entries).filter(path => {
          const theirs = remote.entries[path];
          return !theirs || theirs.timestamp.getTime() !== local.entries[path].timestamp.getTime();
        }).sort();
        if (changed.length === 0) return done();
        const transaction = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        transaction.oncomplete = () => {
          if (tabs !== null && changed.includes(kRankingPath)) tabs.postMessage('ranking');
          done();
        };
        transaction.onerror = transaction.onabort = () => done();
        const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        changed.forEach(path => IDBFS.loadLocalEntry(path, (error, entry) => {
          if (!error) IDBFS.storeRemoteEntry(store, path, entry, () => {});
        }));
      });
    });
  }

  // The ranking file as this tab holds it, as text (the page's tests compare it).
  function localRanking() {
    try {
      return FS.readFile(kRankingPath, {encoding: 'utf8'});
    } catch (e) {
      return '';
    }
  }

  return {dataHome: kDataHome, saveStorage, localRanking};
})();
