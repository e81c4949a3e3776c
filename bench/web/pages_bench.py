#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The web door with real browser pages: Enter in a terminal member (tmux) to
the line on every one of N pages, each in a Debian chromium of its own and
noting the moment its drawn rows first hold the line; the door's CPU
meanwhile (the room at 16x pace, so an upper bound) and its memory per page.
Prints one line of NAME=VALUE figures; exit 77 when the browser or its
driver is not installed.

Usage: pages_bench.py RTCONF [PAGES] [LINES]"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import browser_test as bt  # noqa: E402  the same door, terminal and browser as the tests

# Each page notes when the rows it draws first hold window.wanted, by the
# same clock as the bench (the wall clock, in milliseconds). The drawn rows,
# what a person sees: the terminal brings its screen-reader rows up to date
# up to a second later.
WATCH = """
window.wanted = null; window.seenAt = 0;
const rows = document.querySelector('.xterm-rows');
new MutationObserver(() => {
  if (window.wanted && !window.seenAt && rows.textContent.includes(window.wanted)) window.seenAt = Date.now();
}).observe(rows, {subtree: true, childList: true, characterData: true});
"""


# The crowd has said its turns after the last line when the screen stays
# still this long.
QUIET = 0.5


def cpu_seconds(pid):
    with open(f'/proc/{pid}/stat') as stat:
        fields = stat.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def rss_kib(pid):
    with open(f'/proc/{pid}/status') as status:
        for line in status:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    return 0


def percentile(values, p):
    ordered = sorted(values)
    rank = max(1, min(len(ordered), -(-len(ordered) * p // 100)))
    return ordered[int(rank) - 1]


class Bench(bt.WebDoorTest):
    def runTest(self):
        pass


def main():
    bt.RTCONF = os.path.abspath(sys.argv[1])
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    lines = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    reason = bt.missing()
    if reason:
        print('skipped: ' + reason)
        return 77
    bench = Bench()
    bench.setUp()
    try:
        door = bench.door
        rss_before = rss_kib(door.process.pid)
        # A browser of its own for each page, as each friend has: a page
        # behind another in one browser is drawn when the browser pleases.
        browsers = []
        for i in range(pages):
            browser = bench.browser(f'page {i}')
            browser.driver.get(door.url)
            bench.wait_for_text(browser, bt.HANDLE_PROMPT)
            browser.keys(f'w{i:02d}' + bt.Keys.ENTER)
            bench.wait_for_text(browser, bt.CHANNEL_PROMPT)
            browser.keys('1' + bt.Keys.ENTER)
            bench.wait_for_text(browser, bt.START_NOTICE)
            browser.driver.execute_script(WATCH)
            browsers.append(browser)
        term = bench.terminal('terminal')
        bench.sign_on_in_terminal(term, 't00')
        rss_pages = rss_kib(door.process.pid)
        latencies = []
        cpu_before, wall_before = cpu_seconds(door.process.pid), time.monotonic()
        for n in range(lines):
            text = f'm{n:02d}'
            # A quiet room: the crowd's turns after the last line are over.
            quiet = term.rows()
            time.sleep(QUIET)
            while term.rows() != quiet:
                quiet = term.rows()
                time.sleep(QUIET)
            term.tmux('send-keys', '-l', text)
            bench.wait_for(lambda: any(row.endswith(text) for row in term.rows()), 'the line typed')
            for browser in browsers:
                browser.driver.execute_script(f'window.wanted = "(1,t00){text}"; window.seenAt = 0;')
            enter = time.time() * 1000
            term.tmux('send-keys', 'Enter')
            seen = []
            for browser in browsers:
                bench.wait_for(lambda: browser.driver.execute_script('return window.seenAt') > 0,
                               f'(1,t00){text}')
                seen.append(browser.driver.execute_script('return window.seenAt'))
            latencies.append(max(seen) - enter)
        cpu = (cpu_seconds(door.process.pid) - cpu_before) / (time.monotonic() - wall_before)
        figures = {'pages': pages, 'lines': lines, 'p95_ms': percentile(latencies, 95),
                   'median_ms': sorted(latencies)[len(latencies) // 2], 'door_cpu': cpu,
                   'rss_before_kib': rss_before, 'rss_pages_kib': rss_pages}
        print(' '.join(f'{name}={value}' for name, value in figures.items()))
        return 0
    finally:
        bench.tearDown()
        bench.door.close()


if __name__ == '__main__':
    sys.exit(main())
