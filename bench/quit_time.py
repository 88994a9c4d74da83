#!/usr/bin/env python3
"""The time from a quit signal to the end of the game program, measured from
outside: the program of a build's run folder, windowed on an X server of its
own (Xvfb), in a folder laid out as shipped, started afresh for each run with
every signal at its default, taken to a place and sent SIGTERM or SIGINT (in
turn); the time runs from the signal to the process's end as its parent sees
it (its teardown included).

Places (debug.log, verbose /T, says the place was reached; each frame writes
one input line):
  title    the title, 60 frames after it was built
  stage    stage 1 as a player reaches it (Z at the title, Z at the pilot
           select, real key events through xdotool), 120 frames in
  ranking  the ranking (STARTING_STAGE RANKING), 60 frames in
  box      the failure box of a stage that cannot be built (its enemy map cut
           in half), reached with the same keys: the box's window on the
           screen and error.log naming the file
  loading  stage 6 still loading (STARTING_STAGE STAGE6): the signal goes as
           soon as the stage's first line is logged, before the end of its
           first frame (which builds its music and movies)

A run counts only when the place was reached and the game ended by the
signal's path: it still ran when the signal went, then exited (not killed)
with the status of that place (0; 25 after the failure box), leaving no
process of its group. debug.log tells the close path from the quit watch's
forced end (after the program's grace, 500 ms), counted as "forced".
Per place, the percentiles of the counted runs (p50, p95, max) and how many
took over a second; with --load, under `stress-ng --cpu <cores>` on every core.

  bench/quit_time.py --build build [--runs 20] [--places title,stage,...]
      [--load] [--env NAME=VALUE]... [--keep DIR]

--keep keeps the folder (logs, standard error) of each run that did not count.
The exit status is 1 when any run did not count.
"""
import argparse
import math
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PLACES = ('title', 'stage', 'ranking', 'box', 'loading')
TITLE = 'CGTitle::Initialize : Initializing Title.'
SELECT = 'CGCharacterSelect::Initialize : Initializing CharacterSelect.'
STAGE1 = 'CGStage1::Initialize : Initializing Stage1.'
STAGE6 = 'CGStage6::Initialize : Initializing Stage6.'
RANKING = 'CGRanking::Initialize : Initializing Ranking.'
FRAME = 'DIControl :'
FORCED = '経っても終了処理に戻らないため'
CUT = 'Resource/Stage1/EneMap.cfg'
PATIENCE = 120  # seconds for any one event; a loaded machine is slow, a hang is not

ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
ap.add_argument('--build', required=True)
ap.add_argument('--runs', type=int, default=20, help='runs a place (signals in turn)')
ap.add_argument('--places', default=','.join(PLACES))
ap.add_argument('--load', action='store_true', help='stress-ng --cpu on every core during the runs')
ap.add_argument('--env', action='append', default=[])
ap.add_argument('--keep')
a = ap.parse_args()
places = a.places.split(',')
for p in places:
    if p not in PLACES:
        sys.exit(f'unknown place {p} (known: {", ".join(PLACES)})')

run_dir = os.path.join(os.path.abspath(a.build), 'run')
game_exe = os.path.join(run_dir, 'Marzolet')
work = tempfile.mkdtemp(prefix='quit_time_')


def default_signals():
    # In the child before exec: a shell's `&` or nohup leaves signals ignored,
    # and an ignored signal stays so across exec.
    for s in signal.valid_signals():
        if s not in (signal.SIGKILL, signal.SIGSTOP):
            try:
                signal.signal(s, signal.SIG_DFL)
            except (OSError, ValueError):
                pass  # those the C library keeps for itself
    signal.pthread_sigmask(signal.SIG_SETMASK, [])


def lay_out(folder, place):
    os.makedirs(os.path.join(folder, 'Resource'))
    shutil.copy(os.path.join(run_dir, 'Tarvo.cfg'), folder)
    for name in os.listdir(os.path.join(run_dir, 'Resource')):
        if name not in ('system.dat', 'Stage1'):
            os.symlink(os.path.join(run_dir, 'Resource', name), os.path.join(folder, 'Resource', name))
    stage1 = os.path.join(folder, 'Resource', 'Stage1')
    os.makedirs(stage1)
    for name in os.listdir(os.path.join(run_dir, 'Resource', 'Stage1')):
        source = os.path.join(run_dir, 'Resource', 'Stage1', name)
        if place == 'box' and name == 'EneMap.cfg':
            with open(source, 'rb') as f:
                whole = f.read()
            with open(os.path.join(stage1, name), 'wb') as f:
                f.write(whole[:len(whole) // 2])
        else:
            os.symlink(source, os.path.join(stage1, name))
    with open(os.path.join(run_dir, 'Resource', 'system.dat'), 'rb') as f:
        rules = f.read()
    start = {'ranking': b'RANKING', 'loading': b'STAGE6'}.get(place)
    if start:
        rules += b'\r\nSTARTING_STAGE ' + start + b'\r\n'  # the last of a key counts
    with open(os.path.join(folder, 'Resource', 'system.dat'), 'wb') as f:
        f.write(rules)
    for d in ('Zounds', 'Sayuki', 'Misaki', 'Hitomi', 'UserData'):
        os.makedirs(os.path.join(folder, 'SaveData', d))
    shutil.copy(os.path.join(run_dir, 'SaveData', 'DemoData.rnk'), os.path.join(folder, 'SaveData'))


def read_log(folder, name):
    try:
        with open(os.path.join(folder, name), encoding='utf-8', errors='replace') as f:
            return f.read()
    except FileNotFoundError:
        return ''


def frames_after(folder, mark):
    log = read_log(folder, 'debug.log')
    at = log.find(mark)
    return -1 if at < 0 else log.count(FRAME, at)


def quantile(sorted_values, q):
    # The nearest rank.
    return sorted_values[max(0, math.ceil(q * len(sorted_values)) - 1)]


class Display:
    """Xvfb on a display number it finds free, and xdotool on it: each
    connection starts 20 ms after the last one opened or closed (Xvfb can drop
    a client that connects just as another closes: the game's own)."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '1024x768x24',
                                        '-nolisten', 'tcp'], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, preexec_fn=default_signals)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            sys.exit('Xvfb did not start')
        self.name = ':' + number
        self.last = 0.0

    def xdo(self, *args):
        wait = self.last + 0.02 - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        out = subprocess.run(['xdotool', *args], env=dict(os.environ, DISPLAY=self.name), capture_output=True,
                             text=True, preexec_fn=default_signals)
        self.last = time.monotonic()
        return out.stdout.split()

    def window(self, name):
        found = self.xdo('search', '--onlyvisible', '--name', f'^{name}$')
        return found[0] if found else None

    def close(self):
        self.server.terminate()
        self.server.wait()


class Failed(Exception):
    pass


def wait_for(game, what, done, interval=0.01):
    end = time.monotonic() + PATIENCE
    while not done():
        if game.poll() is not None:
            raise Failed(f'the game ended ({game.returncode}) before {what}')
        if time.monotonic() > end:
            raise Failed(f'no {what} after {PATIENCE} s')
        time.sleep(interval)


def tap_in(display, game, folder, mark, settle, key):
    wait_for(game, f'{settle} frames after "{mark}"', lambda: frames_after(folder, mark) >= settle)
    window = None
    end = time.monotonic() + PATIENCE
    while True:
        window = window or display.window('Orbisel')
        if window:
            display.xdo('windowfocus', window)
            focus = display.xdo('getwindowfocus')
            if focus and focus[0] == window:
                break
        if game.poll() is not None or time.monotonic() > end:
            raise Failed('the game window does not take the focus')
        time.sleep(0.05)
    display.xdo('keydown', key, 'sleep', '0.08', 'keyup', key)


def reach(place, display, game, folder):
    """Takes the game to the place; what debug.log (and the screen) showed."""
    if place == 'title':
        wait_for(game, 'the title', lambda: frames_after(folder, TITLE) >= 60)
        return f'{frames_after(folder, TITLE)} frames of the title'
    if place == 'ranking':
        wait_for(game, 'the ranking', lambda: frames_after(folder, RANKING) >= 60)
        return f'{frames_after(folder, RANKING)} frames of the ranking'
    if place == 'loading':
        wait_for(game, 'stage 6', lambda: frames_after(folder, STAGE6) >= 0, interval=0.001)
        frames = frames_after(folder, STAGE6)
        if frames > 1:
            raise Failed(f'stage 6 had run {frames} frames when its loading was seen')
        return f'stage 6 begun, {"in" if frames else "before"} its first frame'
    tap_in(display, game, folder, TITLE, 20, 'z')
    tap_in(display, game, folder, SELECT, 30, 'z')
    if place == 'stage':
        wait_for(game, 'stage 1', lambda: frames_after(folder, STAGE1) >= 120)
        return f'{frames_after(folder, STAGE1)} frames of stage 1, through the title and the select'
    wait_for(game, 'the failure', lambda: CUT in read_log(folder, 'error.log'))
    box = None

    def shown():
        nonlocal box
        box = display.window('Error')
        return box is not None
    wait_for(game, 'the failure box', shown, interval=0.1)
    return f'the box (window {box}) on the screen, error.log naming {CUT}'


def one_run(n, place, sig, display, env):
    folder = os.path.join(work, f'{place}-{n}')
    lay_out(folder, place)
    with open(os.path.join(folder, 'stderr.txt'), 'w') as err:
        game = subprocess.Popen([game_exe, '/W', '/T'], cwd=folder, env=env, stdout=err, stderr=err,
                                process_group=0, preexec_fn=default_signals)
    record = dict(place=place, signal=sig.name, folder=folder)
    try:
        record['reached'] = reach(place, display, game, folder)
        if game.poll() is not None:
            raise Failed(f'the game ended ({game.returncode}) before the signal')
        # Its end wakes this process at once (Popen.wait with a bound polls).
        pidfd = os.pidfd_open(game.pid)
        try:
            end = select.poll()
            end.register(pidfd, select.POLLIN)
            sent = time.monotonic()
            os.kill(game.pid, sig)
            if not end.poll(PATIENCE * 1000):
                raise Failed(f'the game still ran {PATIENCE} s after the signal')
            record['ms'] = (time.monotonic() - sent) * 1000
        finally:
            os.close(pidfd)
        game.wait()
        expected = 25 if place == 'box' else 0
        if game.returncode != expected:
            raise Failed(f'the game ended with {game.returncode}, not {expected}')
        end = time.monotonic() + PATIENCE
        while True:
            try:
                os.killpg(game.pid, 0)
            except ProcessLookupError:
                break
            if time.monotonic() > end:
                raise Failed('a process of the game outlived it')
            time.sleep(0.01)
        record['path'] = 'forced' if FORCED in read_log(folder, 'debug.log') else 'close'
        record['counts'] = True
    except Failed as e:
        record['counts'] = False
        record['why'] = str(e)
    finally:
        if game.poll() is None:
            os.killpg(game.pid, signal.SIGKILL)
            game.wait()
        try:
            os.killpg(game.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    record['load'] = os.getloadavg()[0]
    if not record['counts'] and a.keep:
        shutil.copytree(folder, os.path.join(a.keep, os.path.basename(folder)), symlinks=True)
    shutil.rmtree(folder, ignore_errors=True)
    return record


display = Display()
stress = None
try:
    cores = os.cpu_count()
    if a.load:
        if not shutil.which('stress-ng'):
            sys.exit('stress-ng is missing (scripts/setup.sh installs it)')
        stress = subprocess.Popen(['stress-ng', '--cpu', str(cores), '--quiet'], process_group=0,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=default_signals)
        time.sleep(5)
        if stress.poll() is not None:
            sys.exit('stress-ng did not run')
    env = dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER='x11', SDL_AUDIODRIVER='dummy')
    for e in a.env:
        k, v = e.split('=', 1)
        env[k] = v
    print(f'quit time, {"under stress-ng --cpu " + str(cores) if a.load else "quiet"}, {cores} cores, '
          f'load {os.getloadavg()[0]:.1f} at the start, {a.runs} runs a place', flush=True)
    records = []
    for place in places:
        for n in range(a.runs):
            sig = (signal.SIGTERM, signal.SIGINT)[n % 2]
            r = one_run(n, place, sig, display, env)
            records.append(r)
            if r['counts']:
                print(f'{place} {n} {r["signal"]}: {r["ms"]:.0f} ms ({r["path"]}); {r["reached"]}; '
                      f'load {r["load"]:.1f}', flush=True)
            else:
                print(f'{place} {n} {r["signal"]}: NOT COUNTED: {r["why"]}', flush=True)
    print(f'\n{"place":<8} {"runs":>4} {"p50 ms":>7} {"p95 ms":>7} {"max ms":>7} {"over 1 s":>8} {"forced":>6}'
          f'  not counted')
    for place in places + ['all']:
        mine = [r for r in records if place in ('all', r['place'])]
        ms = sorted(r['ms'] for r in mine if r['counts'])
        bad = sum(not r['counts'] for r in mine)
        if not ms:
            print(f'{place:<8} {0:>4} {"-":>7} {"-":>7} {"-":>7} {"-":>8} {"-":>6}  {bad}')
            continue
        forced = sum(r.get('path') == 'forced' for r in mine)
        print(f'{place:<8} {len(ms):>4} {quantile(ms, 0.5):>7.0f} {quantile(ms, 0.95):>7.0f} {ms[-1]:>7.0f} '
              f'{sum(v > 1000 for v in ms):>8} {forced:>6}  {bad}')
    sys.exit(1 if any(not r['counts'] for r in records) else 0)
finally:
    if stress:
        os.killpg(stress.pid, signal.SIGTERM)
        stress.wait()
    display.close()
    shutil.rmtree(work, ignore_errors=True)
