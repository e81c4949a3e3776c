// SPDX-License-Identifier: MIT
// The page of the web door: a terminal of 80 x 24 that the door draws on,
// and the keys typed into it (the IME's committed text among them) sent
// back. The door renders every byte; this page only carries them.
'use strict';

(() => {
  const columns = 80;
  const rows = 24;
  const screen = document.getElementById('screen');
  const status = document.getElementById('status');
  const japanese = (navigator.language || '').startsWith('ja');
  const lost = japanese ? '接続が切れました' : 'The connection to the door was lost';

  const terminal = new Terminal({
    cols: columns,
    rows: rows,
    scrollback: 0,
    fontFamily: getComputedStyle(document.body).fontFamily,
    fontSize: 16,
    cursorBlink: false,
    // The rows as text in the page, for screen readers and for tests.
    screenReaderMode: true,
    // The door sends CR LF itself; a lone LF is the door's too.
    convertEol: false,
  });
  terminal.open(screen);
  terminal.focus();

  const socketUrl = new URL('socket', location.href);
  socketUrl.protocol = location.protocol === 'https:' ? 'wss:' : 'ws:';
  const socket = new WebSocket(socketUrl);
  socket.binaryType = 'arraybuffer';

  // A paste larger than the door takes in one message goes in several.
  const encoder = new TextEncoder();
  const messageLimit = 4000;
  const send = (kind, text) => {
    if (socket.readyState !== WebSocket.OPEN) return;
    let rest = text;
    while (rest.length > 0) {
      let part = rest.slice(0, 1000);
      while (encoder.encode(part).length > messageLimit) part = part.slice(0, part.length / 2);
      // Never split a surrogate pair.
      const last = part.charCodeAt(part.length - 1);
      if (part.length < rest.length && last >= 0xd800 && last <= 0xdbff) part = part.slice(0, -1);
      socket.send(kind + part);
      rest = rest.slice(part.length);
    }
  };

  // The font is sized to the window, from largestFont down to smallestFont;
  // below 80 x 24 even at the smallest the door shows its advice, as in a
  // terminal that shrank, and the screen again once it fits.
  const largestFont = 20;
  const smallestFont = 10;
  const cellSize = () => {
    const cells = screen.querySelector('.xterm-screen');
    const box = cells ? cells.getBoundingClientRect() : {width: 0, height: 0};
    return {width: box.width / terminal.cols, height: box.height / terminal.rows};
  };
  const room = () => ({
    width: window.innerWidth - 16,
    height: window.innerHeight - status.getBoundingClientRect().height - 24,
  });
  const fit = () => {
    let cell = cellSize();
    if (!(cell.width > 0 && cell.height > 0)) return;
    const space = room();
    const scale = Math.min(space.width / (cell.width * columns), space.height / (cell.height * rows));
    const font = Math.max(smallestFont, Math.min(largestFont, Math.floor(terminal.options.fontSize * scale)));
    if (font !== terminal.options.fontSize) {
      terminal.options.fontSize = font;
      cell = cellSize();
    }
    const fitColumns = Math.max(0, Math.floor(space.width / cell.width));
    const fitRows = Math.max(0, Math.floor(space.height / cell.height));
    const small = fitColumns < columns || fitRows < rows;
    const wantColumns = small ? Math.max(2, Math.min(fitColumns, columns)) : columns;
    const wantRows = small ? Math.max(1, Math.min(fitRows, rows)) : rows;
    if (terminal.cols !== wantColumns || terminal.rows !== wantRows) terminal.resize(wantColumns, wantRows);
    send('s', `${fitColumns}x${fitRows}`);
  };

  let audio = null;
  const ring = () => {
    screen.classList.add('bell');
    setTimeout(() => screen.classList.remove('bell'), 150);
    if (!audio) return;
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    gain.gain.value = 0.05;
    tone.frequency.value = 880;
    tone.connect(gain).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.1);
  };
  // A page may sound only after the user has done something in it.
  window.addEventListener('keydown', () => {
    if (!audio && window.AudioContext) audio = new AudioContext();
  }, {once: true});

  terminal.onBell(ring);
  terminal.onData((data) => send('k', data));
  socket.addEventListener('open', () => {
    status.textContent = '';
    fit();
  });
  socket.addEventListener('message', (event) => terminal.write(new Uint8Array(event.data)));
  socket.addEventListener('close', (event) => {
    status.textContent = event.reason || lost;
    terminal.options.disableStdin = true;
  });
  window.addEventListener('resize', fit);
})();
