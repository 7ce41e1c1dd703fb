// The game's sound in the page: its own waves, handed over by the game,
// decoded once the player has clicked or pressed a key (browsers allow sound
// only then), and played through WebAudio. The game reaches it through
// VoqSound (page_bridge.cpp).
var VoqSound = (function () {
  'use strict';
  const headless = new URLSearchParams(location.search).has('headless');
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

  document.addEventListener('pointerdown', startSound, true);
  document.addEventListener('keydown', startSound, true);

  return {offerWave, playEffect, stopEffects, playMusic, stopMusic, setMusicGain, suspendSound,
          decodedWaves};
})();
