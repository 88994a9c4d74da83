#!/usr/bin/env python3
"""A soak of the real game for hunting crashes of its threads: the program
from a build's run folder, windowed on an X server of its own (Xvfb), played
with real key events (xdotool) in stage 1 with music of half a second, so
that its notification threads restart it twice a second: the ship flies into
the enemies, the continue box comes up, P is tapped on it, YES; pauses in
play, give-ups to the title and back, the ranking after the last credit left
with Escape; the program is started anew every 5 to 15 minutes and whenever
it ends. What it saw goes to <out>/status.json; the
folder of a run that ended otherwise than cleanly, or whose standard error
holds a sanitizer report, is kept (its logs, "san.*" reports, a core).

  scripts/soak/continues.py --build build --minutes 60 --display 71 [--out DIR]
      [--seed N] [--audio none|dummy] [--rule "KEY VALUE"]...

The environment reaches the game: ASAN_OPTIONS, TSAN_OPTIONS (log_path=san
writes reports into each run's folder), GLIBC_TUNABLES (with
glibc.malloc.tcache_count=0:glibc.malloc.mxfast=0 a write into a freed block
crashes at the next allocation), LP_NUM_THREADS, and GAME_PRELOAD for
LD_PRELOAD of the game alone (glibc's malloc checks: libc_malloc_debug.so.0
with MALLOC_CHECK_=3). What of these the game is started with is in
status.json ("game_env"). "ulimit -c unlimited" beforehand keeps a core.
"""
import argparse
import glob
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
ap = argparse.ArgumentParser()
ap.add_argument('--build', required=True)
ap.add_argument('--minutes', type=float, default=60)
ap.add_argument('--display', type=int, required=True)
ap.add_argument('--out')
ap.add_argument('--seed', type=int, default=1)
ap.add_argument('--audio', choices=['none', 'dummy'], default='none')
ap.add_argument('--rule', action='append', default=[])
a = ap.parse_args()
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))

build = os.path.abspath(a.build)
out = os.path.abspath(a.out or os.path.join(build, 'soak', f'continues-{a.display}'))
os.makedirs(out, exist_ok=True)
rnd = random.Random(a.seed)
env = dict(os.environ, DISPLAY=f':{a.display}', SDL_VIDEODRIVER='x11')
env.pop('SDL_AUDIODRIVER', None)
if a.audio == 'dummy':
    env['SDL_AUDIODRIVER'] = 'dummy'
tool_env = dict(env)
tool_env.pop('LD_PRELOAD', None)
counts = dict(processes=0, stage_starts=0, game_overs=0, continues=0, box_ptaps=0, pauses=0, giveups=0,
              exits_clean=0, exits_other=[], restarts_stuck=0, music_restarts=0, rankings_left=0,
              game_env=None)
watched_env = ('GLIBC_TUNABLES', 'LP_NUM_THREADS', 'LD_PRELOAD', 'ASAN_OPTIONS', 'TSAN_OPTIONS', 'MALLOC_CHECK_',
               'SDL_AUDIODRIVER', 'SDL_VIDEODRIVER')


def log(*args):
    print(time.strftime('%H:%M:%S'), *args, flush=True)


def save():
    with open(os.path.join(out, 'status.json'), 'w') as f:
        json.dump(counts, f, indent=1)


# The probe of the screen, and the half-second music made as the content's is.
probe_exe = os.path.join(out, 'xprobe')
subprocess.run(['cc', '-O2', '-o', probe_exe, os.path.join(here, 'xprobe.c'), '-lX11'], check=True)
music = os.path.join(out, 'short.ogg')
caps = 'audio/x-raw,format=F32LE,rate=44100,channels=1'
subprocess.run(['gst-launch-1.0', '-q', 'audiomixer', 'name=m', '!', 'audioconvert', '!', 'vorbisenc', 'quality=0.4',
                '!', 'oggmux', '!', 'filesink', f'location={music}', 'concat', 'name=c', '!', 'm.',
                'audiotestsrc', 'wave=triangle', 'freq=392', 'volume=0.25', 'samplesperbuffer=441', 'num-buffers=25',
                '!', caps, '!', 'c.', 'audiotestsrc', 'wave=triangle', 'freq=440', 'volume=0.25',
                'samplesperbuffer=441', 'num-buffers=25', '!', caps, '!', 'c.', 'audiotestsrc', 'wave=sine',
                'freq=98', 'volume=0.2', 'samplesperbuffer=441', 'num-buffers=50', '!', caps, '!', 'm.'],
               check=True, env=tool_env)
rules = ['STARTING_STAGE STAGE1', 'SELECTED_CHARACTER ZOUNDS', 'CONVERSATION_EVENT OFF', 'ZOUNDS_SHIELD_MAX 1',
         'MISAKI_SHIELD_MAX 1', 'HITOMI_SHIELD_MAX 0', 'DEFAULT_JIKI_LEFT 0', 'DEFAULT_CREDIT_LAST 9'] + a.rule


def lay_out(folder):
    shutil.copytree(os.path.join(build, 'run'), folder, symlinks=True,
                    ignore=shutil.ignore_patterns('Marzolet', 'Vostrel', 'MarzoletContentCheck'))
    for m in glob.glob(os.path.join(folder, 'Resource', 'Music', '*.ogg')):
        shutil.copyfile(music, m)
    with open(os.path.join(folder, 'Resource', 'system.dat'), 'ab') as f:
        f.write(''.join(r + '\r\n' for r in rules).encode())


xvfb = subprocess.Popen(['Xvfb', f':{a.display}', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
# A game started before the server answers fails to make its window (SDL: "x11
# not available") and waits on its failure box: on a loaded machine the server
# takes seconds.
up = time.time() + 120
while subprocess.run(['xdotool', 'getdisplaygeometry'], env=tool_env, capture_output=True).returncode != 0:
    if time.time() > up or xvfb.poll() is not None:
        xvfb.terminate()
        sys.exit(f'Xvfb :{a.display} did not come up')
    time.sleep(0.2)
held = set()


def xdo(*args):
    return subprocess.run(['xdotool', *args], env=tool_env, capture_output=True, text=True).stdout


def press(k):
    if k not in held:
        xdo('keydown', k)
        held.add(k)


def let_go(k=None):
    for key in ([k] if k else list(held)):
        if key in held:
            xdo('keyup', key)
            held.discard(key)


def tap(key):
    xdo('keydown', key)
    time.sleep(rnd.randint(30, 90) / 1000)
    xdo('keyup', key)


def probe(x, y, w, h):
    v = subprocess.run([probe_exe, str(x), str(y), str(w), str(h)], env=tool_env, capture_output=True,
                       text=True).stdout.split()
    return [float(t) for t in v] if len(v) == 3 else [0.0, 0.0, 0.0]


# Places on the 1024 x 768 screen of the 800 x 480 window, centred.
def continue_box():
    # The box's red top border and its "GAME OVER".
    r, g, b = probe(428, 331, 170, 3)
    r2, g2, _ = probe(455, 335, 115, 20)
    return r > 90 and g < 60 and b < 75 and r2 > 80 and g2 < 70


def pause_panel():
    # "RETURN TO GAME" in red.
    r, g, b = probe(430, 374, 166, 18)
    return r > 60 and r > 2.5 * g and r > 2.5 * b


class Game:
    def __init__(self, n):
        self.dir = os.path.join(out, f'p{n:04d}')
        shutil.rmtree(self.dir, ignore_errors=True)
        lay_out(self.dir)
        genv = dict(env)
        if os.environ.get('GAME_PRELOAD'):
            genv['LD_PRELOAD'] = os.environ['GAME_PRELOAD']
        self.err = open(os.path.join(self.dir, 'stderr.txt'), 'w')
        self.p = subprocess.Popen([os.path.join(build, 'run', 'Marzolet'), '/W', '/T'], cwd=self.dir, env=genv,
                                  stdout=self.err, stderr=self.err)
        self.pos = 0
        self.scene = None
        if counts['game_env'] is None:
            counts['game_env'] = {k: v for k, v in genv.items() if k in watched_env}
            log('game environment', json.dumps(counts['game_env']))

    def alive(self):
        return self.p.poll() is None

    def read_log(self):
        try:
            with open(os.path.join(self.dir, 'debug.log'), 'rb') as f:
                f.seek(self.pos)
                data = f.read()
        except FileNotFoundError:
            return
        data = data[:data.rfind(b'\n') + 1]
        self.pos += len(data)
        for line in data.decode('utf-8', 'replace').split('\n'):
            if 'Initializing' in line and '::Initialize' in line and not line.startswith('CGStageCommon'):
                self.scene = line.split('::')[0]
                if self.scene == 'CGStage1':
                    counts['stage_starts'] += 1
            elif '再生開始' in line:
                counts['music_restarts'] += 1

    def wait_scene(self, names, seconds):
        end = time.time() + seconds
        while time.time() < end and self.alive():
            self.read_log()
            if self.scene in names:
                return True
            time.sleep(0.2)
        return False

    def end(self):
        let_go()
        if self.alive():
            self.p.send_signal(signal.SIGTERM)
            try:
                self.p.wait(60)
            except subprocess.TimeoutExpired:
                self.p.kill()
                self.p.wait()
        self.err.close()


def play_stage(game, win, plan):
    """One life: into the enemies, then the continue box; False when no box came."""
    if win:
        xdo('windowfocus', win)
    end = time.time() + 90
    step = 0
    next_pause = time.time() + rnd.uniform(3, 12)
    while time.time() < end and game.alive():
        up = (step // 3) % 2 == 0
        press('Right')
        press('Up' if up else 'Down')
        let_go('Down' if up else 'Up')
        step += 1
        time.sleep(0.2)
        if continue_box():
            break
        if time.time() > next_pause:
            let_go()
            tap('p')
            time.sleep(rnd.uniform(0.05, 1.5))
            tap('p')
            counts['pauses'] += 1
            next_pause = time.time() + rnd.uniform(3, 12)
    let_go()
    if not continue_box():
        return False
    counts['game_overs'] += 1
    time.sleep(rnd.uniform(0.05, 1.0))
    for _ in range(rnd.choice([0, 1, 2, 2, 3])):
        tap('p')
        counts['box_ptaps'] += 1
        time.sleep(rnd.uniform(0.03, 0.5))
    time.sleep(0.8)  # the box takes input once it has faded in
    for _ in range(4):
        tap('Left')
        time.sleep(rnd.uniform(0.05, 0.3))
        tap('z')
        time.sleep(1.0)
        if not continue_box():
            counts['continues'] += 1
            plan['continues'] += 1
            return True
    # No credit left: NO, to the ranking.
    tap('Right')
    time.sleep(0.2)
    tap('z')
    return True


def give_up(game):
    time.sleep(1.5)
    for _ in range(5):
        tap('p')
        time.sleep(rnd.uniform(0.9, 1.5))
        if pause_panel() or continue_box():
            break
    if not pause_panel():
        return
    tap('Down')
    time.sleep(0.2)
    tap('z')
    if game.wait_scene({'CGTitle'}, 20):
        counts['giveups'] += 1


end = time.time() + a.minutes * 60
game = None
n = 0
try:
    while time.time() < end:
        n += 1
        counts['processes'] += 1
        game = Game(n)
        log('start', n)
        win = ''
        t = time.time() + 120
        while time.time() < t and game.alive() and not win:
            win = xdo('search', '--onlyvisible', '--name', 'Orbisel').split('\n')[0]
            time.sleep(0.5)
        plan = dict(continues=0, giveup_after=rnd.randint(2, 6))
        last_stage = time.time()
        stop = min(end, time.time() + rnd.uniform(300, 900))
        while time.time() < stop and game.alive():
            game.read_log()
            if game.scene != 'CGStage1' and time.time() - last_stage > 180:
                log('stuck in', game.scene)
                counts['restarts_stuck'] += 1
                break
            if game.scene in ('CGTitle', 'CGCharacterSelect'):
                let_go()
                if win:
                    xdo('windowfocus', win)
                time.sleep(rnd.uniform(0.5, 2.0))
                tap('z')
                game.wait_scene({'CGCharacterSelect' if game.scene == 'CGTitle' else 'CGStage1'}, 10)
                continue
            if game.scene == 'CGRanking':
                # After the last credit: Escape leaves the tables for the title.
                let_go()
                if win:
                    xdo('windowfocus', win)
                time.sleep(rnd.uniform(1.0, 3.0))
                tap('Escape')
                if game.wait_scene({'CGTitle'}, 10):
                    counts['rankings_left'] += 1
                continue
            if game.scene != 'CGStage1':
                time.sleep(0.3)
                continue
            last_stage = time.time()
            if play_stage(game, win, plan):
                time.sleep(rnd.uniform(0.2, 6.0))
                if plan['continues'] >= plan['giveup_after']:
                    give_up(game)
                    plan = dict(continues=0, giveup_after=rnd.randint(2, 6))
            save()
        game.end()
        rc = game.p.returncode
        reports = glob.glob(os.path.join(game.dir, 'san.*'))
        if rc == 0 and not reports:
            counts['exits_clean'] += 1
            shutil.rmtree(game.dir, ignore_errors=True)
        else:
            counts['exits_other'].append([n, rc, len(reports)])
            log('run', n, 'ended with', rc, 'reports', len(reports))
            shutil.rmtree(os.path.join(game.dir, 'Resource'), ignore_errors=True)
        save()
finally:
    let_go()
    if game and game.alive():
        game.p.kill()
    xvfb.terminate()
    save()
    log('done', json.dumps(counts))
