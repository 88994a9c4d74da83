#!/usr/bin/env python3
"""The game program's attract demo, timed frame by frame from outside: the
program of a build's run folder, windowed on an X server of its own (Xvfb),
in a folder laid out as shipped but for the title's idle count (10 frames, as
bench_attract has it), with bench/frameclock.c preloaded to note the clock and
the process's CPU at every present. Of each run it takes stage 1 of the demo
from its 60th frame (the frame that builds the stage is found in the verbose
log, /T: one input line a frame) and prints the process's CPU a frame and
the intervals between presents (p50, p95, p99, the largest, the share over
16.7 ms); after the runs, each figure's median, minimum and maximum.

  bench/real_demo.py --build build [--runs 5] [--frames 900] [--display 73]
      [--cpus 0,1] [--env NAME=VALUE]...

--cpus pins the game and its X server (taskset); --env adds to the game's
environment (LP_NUM_THREADS=2: the software renderer's threads of two cores).
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
ap = argparse.ArgumentParser()
ap.add_argument('--build', required=True)
ap.add_argument('--runs', type=int, default=5)
ap.add_argument('--frames', type=int, default=900)
ap.add_argument('--skip', type=int, default=60)
ap.add_argument('--display', type=int, default=73)
ap.add_argument('--cpus')
ap.add_argument('--env', action='append', default=[])
a = ap.parse_args()

run_dir = os.path.join(os.path.abspath(a.build), 'run')
work = tempfile.mkdtemp(prefix='real_demo_')
clock = os.path.join(work, 'frameclock.so')
subprocess.run(['cc', '-O2', '-shared', '-fPIC', '-o', clock, os.path.join(here, 'frameclock.c'), '-ldl'], check=True)
pin = ['taskset', '-c', a.cpus] if a.cpus else []


def lay_out(folder):
    os.makedirs(os.path.join(folder, 'Resource'))
    shutil.copy(os.path.join(run_dir, 'Tarvo.cfg'), folder)
    for name in os.listdir(os.path.join(run_dir, 'Resource')):
        if name != 'system.dat':
            os.symlink(os.path.join(run_dir, 'Resource', name), os.path.join(folder, 'Resource', name))
    with open(os.path.join(run_dir, 'Resource', 'system.dat'), 'rb') as f:
        lines = f.read().split(b'\n')
    lines = [b'DEMO_COUNT 10\r' if ln.startswith(b'DEMO_COUNT ') else ln for ln in lines]
    with open(os.path.join(folder, 'Resource', 'system.dat'), 'wb') as f:
        f.write(b'\n'.join(lines))
    for d in ('Zounds', 'Sayuki', 'Misaki', 'Hitomi', 'UserData'):
        os.makedirs(os.path.join(folder, 'SaveData', d))
    shutil.copy(os.path.join(run_dir, 'SaveData', 'DemoData.rnk'), os.path.join(folder, 'SaveData'))


def quantile(sorted_values, q):
    return sorted_values[min(len(sorted_values) - 1, int(q * len(sorted_values)))]


def one_run(n):
    folder = os.path.join(work, f'run{n}')
    lay_out(folder)
    log = os.path.join(folder, 'frames.txt')
    env = dict(os.environ, DISPLAY=f':{a.display}', SDL_VIDEODRIVER='x11', SDL_AUDIODRIVER='dummy',
               LD_PRELOAD=clock, FRAMECLOCK_LOG=log)
    for e in a.env:
        k, v = e.split('=', 1)
        env[k] = v
    with open(os.path.join(folder, 'stderr.txt'), 'w') as err:
        game = subprocess.Popen(pin + [os.path.join(run_dir, 'Marzolet'), '/W', '/T'], cwd=folder, env=env,
                                stdout=err, stderr=err)
        need = None
        end = time.time() + 600
        frames = []
        while time.time() < end and game.poll() is None:
            time.sleep(1)
            with open(log) as f:
                frames = f.read().split('\n')[:-1]
            if need is None:
                with open(os.path.join(folder, 'debug.log'), encoding='utf-8', errors='replace') as f:
                    text = f.read()
                at = text.find('CGStage1::Initialize')
                if at >= 0:
                    stage = text.count('DIControl :', 0, at)
                    need = stage + a.skip + a.frames + 1
            if need is not None and len(frames) >= need:
                break
        game.send_signal(signal.SIGTERM)
        try:
            game.wait(60)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()
    t = [tuple(int(v) for v in ln.split()) for ln in frames]
    if need is None or len(t) < need:
        sys.exit(f'run {n}: {len(t)} frames, stage 1 {"not reached" if need is None else "too short"}')
    start = need - a.frames - 1
    part = t[start:start + a.frames + 1]
    intervals = sorted((part[i + 1][0] - part[i][0]) / 1e6 for i in range(a.frames))
    return dict(stage_start=start - a.skip,
                cpu_ms=(part[-1][1] - part[0][1]) / 1e6 / a.frames,
                p50=quantile(intervals, 0.50), p95=quantile(intervals, 0.95), p99=quantile(intervals, 0.99),
                largest=intervals[-1], over_16_7=sum(v > 1000 / 60 for v in intervals) / len(intervals))


xvfb = subprocess.Popen(pin + ['Xvfb', f':{a.display}', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    time.sleep(2)
    results = []
    for n in range(a.runs):
        r = one_run(n)
        results.append(r)
        print(f'run {n}: stage 1 from frame {r["stage_start"]}, cpu {r["cpu_ms"]:.2f} ms/frame, intervals p50 '
              f'{r["p50"]:.2f} p95 {r["p95"]:.2f} p99 {r["p99"]:.2f} largest {r["largest"]:.1f} ms, over 16.7 ms '
              f'{r["over_16_7"] * 100:.1f} %, load {os.getloadavg()[0]:.1f}', flush=True)
    for key in ('cpu_ms', 'p50', 'p95', 'p99', 'largest', 'over_16_7'):
        v = [r[key] for r in results]
        print(f'{key:>10}: median {statistics.median(v):.3f}  min {min(v):.3f}  max {max(v):.3f}')
finally:
    xvfb.terminate()
    shutil.rmtree(work, ignore_errors=True)
