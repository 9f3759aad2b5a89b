#!/usr/bin/env python3
"""Times whole processes, paired: each round runs every command once, in an
order that turns from round to round, so that a busy moment of a shared
machine falls on all of them alike. Prints each command's median, lowest and
highest wall time and the median ratio to the first command.

    paired_runs.py ROUNDS 'command one' 'command two' ...
"""
import shlex
import statistics
import subprocess
import sys
import time


def run_once(argv):
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - start) * 1000.0


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    rounds = int(sys.argv[1])
    commands = [shlex.split(c) for c in sys.argv[2:]]
    for argv in commands:  # once unmeasured: the file into the page cache, the programs loaded
        run_once(argv)
    times = [[] for _ in commands]
    for r in range(rounds):
        for k in range(len(commands)):
            i = (r + k) % len(commands)
            times[i].append(run_once(commands[i]))
    base = statistics.median(times[0])
    for text, t in zip(sys.argv[2:], times):
        median = statistics.median(t)
        print(f"{median:8.1f} ms median ({min(t):.1f}-{max(t):.1f}, {rounds} runs, "
              f"{median / base:.2f}x the first)  {text}")


if __name__ == "__main__":
    main()
