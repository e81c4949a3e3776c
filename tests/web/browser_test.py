#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The web door in a real browser: Debian's chromium, headless, driven by
chromedriver, beside a member in a real terminal (tmux), in one room.

Usage: browser_test.py RTCONF [unittest options]. Skips (exit 77, with a
line "skipped: ...") when chromium, chromedriver, selenium or tmux is not
installed. Every wait is for what a screen shows, bounded at 30 s, and a
failure shows both screens."""

import http.client
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

BOUND = 30.0
HANDLE_PROMPT = 'ハンドルネ－ムを入れて下さい ------>'
CHANNEL_PROMPT = 'チャンネル (1から1まで):'
START_NOTICE = '－リアルタイム会議開始(終了:/E)－'
TOO_SMALL = 'the terminal must be at least 80x24'
RTCONF = None

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    webdriver = None


def missing():
    if webdriver is None:
        return 'python3-selenium is not installed (apt-get install python3-selenium)'
    for program, package in (('chromium', 'chromium'), ('chromedriver', 'chromium-driver'), ('tmux', 'tmux')):
        if shutil.which(program) is None:
            return f'{program} is not installed (apt-get install {package})'
    return None


class Door:
    """rtconf --web on a port of the system's choosing, in a runtime folder of its own."""

    def __init__(self, scratch, seed):
        self.env = dict(os.environ, XDG_RUNTIME_DIR=scratch, XDG_STATE_HOME=scratch, LC_ALL='C.UTF-8', LANGUAGE='')
        self.log_path = os.path.join(scratch, 'door.log')
        self.log = open(self.log_path, 'w')
        self.process = subprocess.Popen(
            [RTCONF, '--web', '0', '--room', 'room', '--seed', str(seed), '--speed', '16'],
            stdout=self.log, stderr=subprocess.STDOUT, env=self.env)
        deadline = time.monotonic() + BOUND
        while time.monotonic() < deadline:
            for line in self.text().splitlines():
                if line.startswith('http://'):
                    self.url = line
                    self.port = int(line.split(':')[2].split('/')[0])
                    self.token = line.rstrip('/').rsplit('/', 1)[1]
                    return
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        raise AssertionError('the door gave no address:\n' + self.text())

    def text(self):
        with open(self.log_path) as log:
            return log.read()

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.log.close()


class Terminal:
    """A member of the room in a tmux pane of 80 x 24."""

    def __init__(self, scratch, env):
        self.socket = os.path.join(scratch, 'tmux.sock')
        self.env = env
        self.tmux('new-session', '-d', '-x', '80', '-y', '24', f'exec {RTCONF} --room room')

    def tmux(self, *args):
        return subprocess.run(['tmux', '-S', self.socket, '-f', '/dev/null', *args], env=self.env,
                              capture_output=True, text=True, check=False).stdout

    def rows(self):
        return self.tmux('capture-pane', '-p').splitlines()

    def type(self, text):
        self.tmux('send-keys', '-l', text)
        self.tmux('send-keys', 'Enter')

    def close(self):
        self.tmux('kill-server')


class Browser:
    def __init__(self, scratch, width=1200, height=900):
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which('chromium')
        for flag in ('--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync', '--disable-quic', '--lang=ja',
                     # Every page draws as soon as its bytes come, as a page in front does.
                     '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                     '--disable-backgrounding-occluded-windows',
                     '--user-data-dir=' + tempfile.mkdtemp(dir=scratch), f'--window-size={width},{height}'):
            options.add_argument(flag)
        # Chromium's sandbox refuses to start as root; users are not root.
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        # Chromium keeps its settings and caches under the home, and its
        # sound client a folder in TMPDIR, as well as the profile: all go in
        # the test's own folder.
        home = tempfile.mkdtemp(dir=scratch)
        env = dict(os.environ, HOME=home, TMPDIR=home, XDG_CONFIG_HOME=os.path.join(home, 'config'),
                   XDG_CACHE_HOME=os.path.join(home, 'cache'))
        self.driver = webdriver.Chrome(service=Service(shutil.which('chromedriver'), env=env), options=options)

    def rows(self):
        # The terminal's screen-reader rows: the screen as text.
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll('.xterm-accessibility-tree > div'))"
            ".map(row => row.textContent.replace(/\\u00a0/g, ' ').trimEnd())")

    def status(self):
        return self.driver.execute_script("return document.getElementById('status').textContent")

    def keys(self, text):
        self.driver.find_element(By.CSS_SELECTOR, '.xterm-helper-textarea').send_keys(text)

    def compose(self, text):
        """Types text as an IME does: a composition shown and changed, then committed."""
        self.driver.find_element(By.CSS_SELECTOR, '.xterm-helper-textarea').click()
        for end in range(1, len(text) + 1):
            self.driver.execute_cdp_cmd('Input.imeSetComposition',
                                        {'text': text[:end], 'selectionStart': end, 'selectionEnd': end})
        self.driver.execute_cdp_cmd('Input.insertText', {'text': text})

    def close(self):
        self.driver.quit()


# Keeps the page's terminal in window.keptTerminal: run before the page's
# own scripts, it hands them a Terminal that remembers its instance.
KEEP_TERMINAL = """
Object.defineProperty(window, 'Terminal', {
  configurable: true,
  set(original) {
    class Kept extends original {
      constructor(...options) { super(...options); window.keptTerminal = this; }
    }
    Object.defineProperty(window, 'Terminal', {value: Kept, writable: true, configurable: true});
  },
});
"""


def shows(rows, text):
    return any(text in row for row in rows)


class WebDoorTest(unittest.TestCase):
    seed = 11

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix='rtconf-web-')
        self.door = Door(self.scratch, self.seed)
        self.addCleanup(self.door.close)
        self.screens = {}

    def tearDown(self):
        for closing in reversed(list(self.screens.values())):
            try:
                closing.close()
            except Exception:  # a browser that died already
                pass
        shutil.rmtree(self.scratch, ignore_errors=True)

    def browser(self, name, **size):
        self.screens[name] = Browser(self.scratch, **size)
        return self.screens[name]

    def terminal(self, name):
        self.screens[name] = Terminal(self.scratch, self.door.env)
        return self.screens[name]

    def dump(self):
        text = '\n--- the door\n' + self.door.text()
        for name, screen in self.screens.items():
            try:
                text += f'\n--- {name}\n' + '\n'.join(screen.rows())
            except Exception as error:
                text += f'\n--- {name}: {error}'
        return text

    def wait_for(self, test, what):
        deadline = time.monotonic() + BOUND
        while time.monotonic() < deadline:
            if test():
                return
            time.sleep(0.05)
        self.fail(f'not shown within {BOUND:.0f} s: {what}' + self.dump())

    def wait_for_text(self, screen, text):
        self.wait_for(lambda: shows(screen.rows(), text), repr(text))

    def sign_on_in_browser(self, browser, handle):
        browser.driver.get(self.door.url)
        self.wait_for_text(browser, HANDLE_PROMPT)
        browser.compose(handle)
        browser.keys(Keys.ENTER)
        self.wait_for_text(browser, CHANNEL_PROMPT)
        browser.keys('1' + Keys.ENTER)
        self.wait_for_text(browser, START_NOTICE)

    def sign_on_in_terminal(self, terminal, handle):
        self.wait_for_text(terminal, HANDLE_PROMPT)
        terminal.type(handle)
        self.wait_for_text(terminal, CHANNEL_PROMPT)
        terminal.type('1')
        self.wait_for_text(terminal, START_NOTICE)

    def test_a_browser_and_a_terminal_share_the_room(self):
        page = self.browser('browser')
        self.sign_on_in_browser(page, 'ゆうき')  # the first member starts the room
        term = self.terminal('terminal')
        self.sign_on_in_terminal(term, 'かなた')
        # Japanese committed by the IME arrives as the same text.
        page.compose('今週の話、見た？')
        page.keys(Keys.ENTER)
        for screen in (page, term):
            self.wait_for_text(screen, '(1,ゆうき)今週の話、見た？')
        term.type('見た見た')
        self.wait_for_text(page, '(1,かなた)見た見た')
        page.keys('/U' + Keys.ENTER)
        self.wait_for(lambda: shows(page.rows(), '50   1  ******** ゆうき') and
                      shows(page.rows(), '51   1  ******** かなた'), 'both members in the list')
        self.assertIn('browser 1', self.door.text())
        # Closing the tab is leaving: the others see the farewell.
        self.screens.pop('browser').close()
        self.wait_for(lambda: any('またねぇ' in row and row.endswith('ゆうき') for row in term.rows()),
                      'the farewell to ゆうき')
        self.wait_for(lambda: 'browser 1 (' in self.door.text() and 'left' in self.door.text(),
                      'the door saying the browser left')

    def test_wide_characters_take_two_cells_and_half_width_kana_one(self):
        page = self.browser('browser')
        # The page's terminal, kept where the test can ask its buffer.
        page.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': KEEP_TERMINAL})
        page.driver.get(self.door.url)
        self.wait_for_text(page, HANDLE_PROMPT)
        page.compose('全角')
        page.keys('ｶﾅ')
        self.wait_for_text(page, '全角ｶﾅ')
        row, column = page.driver.execute_script(
            'const lines = window.keptTerminal.buffer.active;'
            'for (let y = 0; y < 24; y++) { const x = lines.getLine(y).translateToString().indexOf("全角ｶﾅ");'
            '  if (x >= 0) return [y, x]; } return [-1, -1];')
        self.assertGreaterEqual(row, 0, self.dump())
        # translateToString gives a wide character once: its cells start at
        # the string's index plus the wide characters before it.
        prompt = page.driver.execute_script(
            f'return window.keptTerminal.buffer.active.getLine({row}).translateToString().slice(0, {column})')
        start = column + sum(1 for c in prompt if ord(c) > 0x2000 and not 0xff61 <= ord(c) <= 0xff9f)
        widths = page.driver.execute_script(
            f'const line = window.keptTerminal.buffer.active.getLine({row});'
            f'return [0, 1, 2, 3, 4, 5].map(i => [line.getCell({start} + i).getChars(), line.getCell({start} + i).getWidth()]);')
        self.assertEqual(widths, [['全', 2], ['', 0], ['角', 2], ['', 0], ['ｶ', 1], ['ﾅ', 1]], self.dump())

    def test_a_page_too_small_says_so_and_draws_the_screen_once_it_fits(self):
        page = self.browser('browser', width=500, height=300)
        page.driver.get(self.door.url)
        self.wait_for_text(page, TOO_SMALL)
        page.driver.set_window_size(1200, 900)
        self.wait_for_text(page, HANDLE_PROMPT)
        self.assertFalse(shows(page.rows(), TOO_SMALL), self.dump())

    def test_the_door_closes_when_its_room_ends_and_says_why(self):
        page = self.browser('browser')
        self.sign_on_in_browser(page, 'ゆうき')
        page.keys('/E' + Keys.ENTER)  # the only member leaves: the room ends
        self.wait_for(lambda: self.door.process.poll() is not None, 'the door ending')
        self.assertEqual(self.door.process.returncode, 0, self.dump())
        log = self.door.text()
        self.assertIn('browser 1 (', log)
        self.assertIn('left: the conference has ended for you', log)
        self.assertTrue(log.rstrip().endswith('the door closes: the room has ended'), self.dump())
        self.wait_for(lambda: page.status() != '', 'the page saying why it was let go')
        self.assertEqual(page.status(), 'the conference has ended for you')

    def upgrade(self, path=None, host=None, origin=None):
        """A WebSocket handshake by hand: the status it got."""
        host = host or f'127.0.0.1:{self.door.port}'
        connection = http.client.HTTPConnection('127.0.0.1', self.door.port, timeout=BOUND)
        connection.request('GET', path or f'/{self.door.token}/socket', headers={
            'Host': host, 'Origin': origin or f'http://{host}', 'Upgrade': 'websocket',
            'Connection': 'Upgrade', 'Sec-WebSocket-Version': '13',
            'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ=='})
        response = connection.getresponse()
        body = response.read() if response.status != 101 else b''
        connection.close()
        return response.status, body

    def test_a_wrong_token_a_foreign_origin_and_a_wrong_host_are_refused(self):
        wrong_token = '0' * len(self.door.token)
        cases = [
            ('a wrong token', dict(path=f'/{wrong_token}/socket')),
            ('no token', dict(path='/socket')),
            ('a foreign Origin', dict(origin='http://evil.example')),
            ('a wrong Host', dict(host=f'evil.example:{self.door.port}')),
        ]
        for what, request in cases:
            with self.subTest(what):
                self.assertEqual(self.upgrade(**request), (403, b''), what)
        page = http.client.HTTPConnection('127.0.0.1', self.door.port, timeout=BOUND)
        page.request('GET', f'/{wrong_token}/')
        response = page.getresponse()
        self.assertEqual((response.status, response.read()), (403, b''))
        page.request('GET', f'/{self.door.token}/', headers={'Host': 'rebound.example'})
        response = page.getresponse()
        self.assertEqual((response.status, response.read()), (403, b''))
        self.assertEqual(self.door.text().count('refused'), len(cases) + 2, self.dump())
        # The same handshake with the door's own token, Host and Origin goes through.
        self.assertEqual(self.upgrade()[0], 101)


if __name__ == '__main__':
    RTCONF = os.path.abspath(sys.argv.pop(1))
    reason = missing()
    if reason:
        print('skipped: ' + reason)
        sys.exit(77)
    unittest.main(verbosity=2)
