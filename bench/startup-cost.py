#!/usr/bin/env python3
"""Start-up cost of veltrix-screen builds, measured in one run.

For each executable given: the shared libraries it loads at start-up (the
dynamic dependencies ldd lists, the kernel's vdso aside), and the processor
time (user + system) of `--version`, of `--info` on a small seed and of the
whole screen of that seed, as the median over many runs, so that builds can
be compared on the same machine at the same moment.

    bench/startup-cost.py [--runs N] [--seed SEED.bmp] BUILD/cli/veltrix-screen...
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile


def processor_seconds(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def shared_libraries(executable):
    listed = subprocess.run(["ldd", executable], capture_output=True, text=True, check=True).stdout
    return [line.split()[0] for line in listed.splitlines() if line.strip() and "vdso" not in line]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--seed", default=os.path.join(root, "samples", "seed-32x32.bmp"))
    parser.add_argument("executables", nargs="+")
    options = parser.parse_args()

    print(f"{'executable':60} {'libraries':>9} {'--version ms':>13} {'--info ms':>10} {'screen ms':>10}")
    folder = tempfile.TemporaryDirectory()
    screen = os.path.join(folder.name, "screen.bmp")
    for executable in options.executables:
        forms = {"--version": [executable, "--version"], "--info": [executable, "--info", options.seed],
                 "screen": [executable, "--quiet", options.seed, screen]}
        medians = {}
        for name, command in forms.items():
            processor_seconds(command)  # warm the page cache
            times = [processor_seconds(command) for _ in range(options.runs)]
            medians[name] = statistics.median(times) * 1000
        print(f"{executable:60} {len(shared_libraries(executable)):9d} "
              f"{medians['--version']:13.2f} {medians['--info']:10.2f} {medians['screen']:10.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
