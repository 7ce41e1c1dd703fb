// The page around the game: the URL's parameters as the command line, the
// browser's storage mounted before the game starts, the canvas, sound through
// WebAudio, the dialog for messages and the end of a run written into the
// page. The game reaches it through VoqPage (page_bridge.cpp).
var VoqPage = (function () {
  'use strict';
  const kWidth = 480;
  const kHeight = 413;
  const kDumpPath = '/page-dump.jsonl';
  const kDataHome = '/voq-data';
  const kConfigHome = '/voq-config';
  const kSettingsKey = 'voq.ini';
  const params = new URLSearchParams(location.search);
  const headless = params.has('headless');
  const errorLines = [];
  let mainStartedAt = 0;  // the times below are from the page's navigation on
  let replayUrl = null;
  let replayPath = null;

  // "?seed=1&autoplay" is "--seed 1 --autoplay": a parameter without a value
  // is a flag. The dump goes into the page; a replay is fetched from beside it.
  function argumentsOf(search) {
    const args = [];
    // (forEach: emscripten's script optimiser cannot read a destructuring for-of.)
    search.forEach((value, key) => {
      args.push('--' + key);
      if (key === 'dump') {
        args.push(kDumpPath);
      } else if (key === 'replay') {
        replayUrl = value;
        replayPath = replayPathOf(value);
        args.push(replayPath);
      } else if (value !== '') {
        args.push(value);
      }
    });
    return args;
  }

  // The log is kept under the name it was given, so the game's messages name
  // it as the program's would; a name that could climb out of the folder is
  // kept as "replay.log".
  function replayPathOf(value) {
    const plain = /^[A-Za-z0-9_][A-Za-z0-9_.\/-]*$/.test(value) &&
        !value.split('/').includes('..');
    return plain ? value : 'replay.log';
  }

  // A log the player chose or dropped waits in the tab's session storage
  // under its name for the page that plays it; any other is fetched, and
  // only from the page's own site.
  const kChosenReplay = 'voq.replay:';
  function fetchReplay() {
    const chosen = takeChosenReplay(replayPath);
    if (chosen !== null) return Promise.resolve(new TextEncoder().encode(chosen).buffer);
    let url;
    try {
      url = new URL(replayUrl, location.href);
    } catch (e) {
      return Promise.resolve(null);
    }
    if (url.origin !== location.origin) return Promise.resolve(null);
    return fetch(url.href, {credentials: 'same-origin'})
        .then(r => (r.ok ? r.arrayBuffer() : null))
        .catch(() => null);
  }

  function takeChosenReplay(name) {
    try {
      const text = sessionStorage.getItem(kChosenReplay + name);
      sessionStorage.removeItem(kChosenReplay + name);
      return text;
    } catch (e) {
      return null;
    }
  }

  // Plays a log the player chose: the page again, with the same parameters
  // but this replay.
  function playChosenReplay(file) {
    file.text().then(text => {
      const name = replayPathOf(file.name.replace(/^.*[\/\\]/, ''));
      try {
        sessionStorage.setItem(kChosenReplay + name, text);
      } catch (e) {
        return;  // no session storage: nothing to carry the log over in
      }
      const search = new URLSearchParams(location.search);
      search.delete('autoplay');
      search.set('replay', name);
      location.search = search.toString();
    });
  }

  // The player's kept replays, newest first, each to download or watch.
  function listKeptReplays() {
    const list = document.getElementById('kept');
    list.textContent = '';
    const folder = kDataHome + '/voq/replays';
    let names = [];
    try {
      names = FS.readdir(folder).filter(n => n.endsWith('.log')).sort().reverse();
    } catch (e) {
      // no folder yet: no game has been kept
    }
    if (names.length === 0) list.textContent = 'No ranked game kept yet.';
    names.forEach(name => {
      const item = document.createElement('li');
      const bytes = FS.readFile(folder + '/' + name);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
      link.download = name;
      link.textContent = name;
      const watch = document.createElement('button');
      watch.type = 'button';
      watch.textContent = 'watch';
      watch.addEventListener('click', () => playChosenReplay(new File([bytes], name)));
      item.append(link, ' ', watch);
      list.appendChild(item);
    });
  }

  function toggleReplays() {
    const panel = document.getElementById('replays');
    panel.hidden = !panel.hidden;
    if (!panel.hidden) listKeptReplays();
  }

  function writeReplay(buffer) {
    if (buffer === null) return;  // the game says the file cannot be read
    const slash = replayPath.lastIndexOf('/');
    if (slash > 0) FS.mkdirTree('/' + replayPath.substring(0, slash));
    FS.writeFile('/' + replayPath, new Uint8Array(buffer));
  }

  function prepareFiles() {
    ENV.XDG_DATA_HOME = kDataHome;
    ENV.XDG_CONFIG_HOME = kConfigHome;
    FS.mkdir(kDataHome);
    FS.mkdir(kConfigHome);
    FS.chdir('/');
    if (!headless) {
      // The ranking lives in the browser's storage; a headless run starts
      // fresh, as the program does with a new data folder.
      FS.mount(IDBFS, {}, kDataHome);
      addRunDependency('voq-storage');
      FS.syncfs(true, () => removeRunDependency('voq-storage'));
    }
    if (replayUrl !== null) {
      addRunDependency('voq-replay');
      fetchReplay().then(writeReplay).finally(() => removeRunDependency('voq-replay'));
    }
  }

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

  // --- The picture ---
  let context = null;
  let image = null;
  let imageBuffer = null;
  let imagePointer = 0;
  function showPicture(pointer) {
    if (context === null) {
      context = document.getElementById('canvas').getContext('2d', {alpha: false});
      document.body.dataset.firstFrameMillis = performance.now().toFixed(1);
    }
    // The view is made again only when the memory grew (a new buffer).
    if (image === null || imageBuffer !== HEAPU8.buffer || imagePointer !== pointer) {
      imageBuffer = HEAPU8.buffer;
      imagePointer = pointer;
      image = new ImageData(new Uint8ClampedArray(imageBuffer, pointer, kWidth * kHeight * 4),
                            kWidth, kHeight);
    }
    context.putImageData(image, 0, 0);
  }

  function sizeCanvas(width, height) {
    const canvas = document.getElementById('canvas');
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
  }

  function viewport(what) {
    return [window.innerWidth, window.innerHeight, window.devicePixelRatio || 1][what];
  }

  function toggleFullscreen() {
    const stage = document.getElementById('stage');
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }

  // --- Messages: a dialog that leaves the frames running ---
  function showDialog(text) {
    const dialog = document.getElementById('message');
    const line = document.createElement('p');
    line.textContent = text;
    dialog.querySelector('.lines').appendChild(line);
    if (!dialog.open) dialog.show();
  }

  // --- Sound: the game's own waves, decoded once the player has clicked or
  // pressed a key, as browsers allow sound only then ---
  const kEffect = 0;
  const kMusic = 1;
  const waves = [[], []];
  const buffers = [[], []];
  const playing = new Set();
  let audio = null;
  let music = null;       // {source, gain}
  let wantedMusic = null; // {index, loop, gain}: asked for before its wave was ready
  let suspended = false;

  // How many of the waves are ready to play.
  function decodedWaves() {
    return buffers[kEffect].filter(Boolean).length + buffers[kMusic].filter(Boolean).length;
  }

  function offerWave(kind, index, pointer, size) {
    waves[kind][index] = {pointer, size};
  }

  function startSound() {
    if (audio !== null || headless) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    if (suspended) audio.suspend();
    waves.forEach((list, kind) => list.forEach((wave, index) => {
      const bytes = HEAPU8.slice(wave.pointer, wave.pointer + wave.size);
      audio.decodeAudioData(bytes.buffer).then(decoded => {
        buffers[kind][index] = decoded;
        if (kind === kMusic && wantedMusic !== null && wantedMusic.index === index) {
          const w = wantedMusic;
          playMusic(w.index, w.loop, w.gain);
        }
      }).catch(() => {});
    }));
  }

  function playSource(buffer, loop, gain) {
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    const node = audio.createGain();
    node.gain.value = gain;
    source.connect(node).connect(audio.destination);
    source.start();
    return {source, gain: node};
  }

  function playEffect(index, gain) {
    if (audio === null || !buffers[kEffect][index]) return;
    const sound = playSource(buffers[kEffect][index], false, gain);
    playing.add(sound.source);
    sound.source.onended = () => playing.delete(sound.source);
  }

  function stopEffects() {
    playing.forEach(source => source.stop());
    playing.clear();
  }

  function playMusic(index, loop, gain) {
    stopMusic();
    if (audio === null || !buffers[kMusic][index]) {
      wantedMusic = {index, loop, gain};
      return;
    }
    music = playSource(buffers[kMusic][index], loop, gain);
  }

  function stopMusic() {
    wantedMusic = null;
    if (music !== null) music.source.stop();
    music = null;
  }

  function setMusicGain(gain) {
    if (music !== null) music.gain.gain.value = gain;
    if (wantedMusic !== null) wantedMusic.gain = gain;
  }

  function suspendSound(on) {
    suspended = on;
    if (audio !== null) (on ? audio.suspend() : audio.resume()).catch(() => {});
  }

  // --- Settings ---
  function storedSettings() {
    try {
      return localStorage.getItem(kSettingsKey) || '';
    } catch (e) {
      return '';
    }
  }

  function storeSettings(text) {
    try {
      localStorage.setItem(kSettingsKey, text);
    } catch (e) {
      // Storage refused (a private window): the settings last this visit.
    }
  }

  // The ranking file as this tab holds it, as text (the page's tests compare it).
  function localRanking() {
    try {
      return FS.readFile(kRankingPath, {encoding: 'utf8'});
    } catch (e) {
      return '';
    }
  }

  // --- The end of a run ---
  function finish(failed, dump, errors) {
    const out = document.getElementById('dump');
    out.textContent = failed ? (errors || errorLines.map(l => l + '\n').join('')) : dump;
    if (failed) out.style.display = 'block';
    const now = performance.now();
    document.body.dataset.finishedMillis = now.toFixed(1);
    document.body.dataset.runMillis = (now - mainStartedAt).toFixed(1);
    document.title = failed ? 'voq: error' : 'voq: done';
    // A played run that ended (exit game) leaves its last picture standing.
    if (!headless && !failed) showDialog('The game has ended. Reload the page to play again.');
  }

  function listen() {
    document.addEventListener('pointerdown', startSound, true);
    document.addEventListener('keydown', startSound, true);
    const canvas = document.getElementById('canvas');
    canvas.addEventListener('contextmenu', e => e.preventDefault());
    document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
    document.getElementById('show-replays').addEventListener('click', toggleReplays);
    const chooser = document.getElementById('replay-file');
    chooser.addEventListener('change', () => {
      if (chooser.files.length > 0) playChosenReplay(chooser.files[0]);
    });
    // A log dropped anywhere on the page plays.
    document.addEventListener('dragover', e => e.preventDefault());
    document.addEventListener('drop', e => {
      e.preventDefault();
      if (e.dataTransfer.files.length > 0) playChosenReplay(e.dataTransfer.files[0]);
    });
    const dialog = document.getElementById('message');
    dialog.querySelector('button').addEventListener('click', () => {
      dialog.querySelector('.lines').textContent = '';
      dialog.close();
    });
    if (headless) document.body.classList.add('headless');
  }

  Module.arguments = argumentsOf(params);
  Module.preRun = [prepareFiles];
  Module.onRuntimeInitialized = () => {
    mainStartedAt = performance.now();
    document.body.dataset.mainMillis = mainStartedAt.toFixed(1);
  };
  Module.printErr = line => {
    errorLines.push(line);
    console.warn(line);
  };
  Module.onAbort = what => finish(true, '', 'voq: ' + what + '\n');
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', listen);
  } else {
    listen();
  }

  return {showPicture, sizeCanvas, viewport, toggleFullscreen, showDialog, offerWave, playEffect,
          stopEffects, playMusic, stopMusic, decodedWaves, setMusicGain, suspendSound, storedSettings,
          storeSettings, saveStorage, localRanking, finish};
})();
