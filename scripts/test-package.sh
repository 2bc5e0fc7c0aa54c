#!/usr/bin/env bash
# Checks the Debian packages as a user gets them: builds them
# (scripts/package.sh, lintian included), unpacks them into a scratch root
# and there runs the installed veltrix-screen on a sample, builds a small
# program against the installed CMake package, imports the installed Python
# module, reads the manual pages with man and checks the desktop entry.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/package.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
for package in build/packages/*.deb; do
  dpkg-deb -x "$package" "$root"
done

# The installed tool makes the build tree's bytes.
seed=samples/seed-32x32.bmp
installed=$("$root/usr/bin/veltrix-screen" --quiet --order "$scratch/installed.pgm" "$seed" "$scratch/installed.bmp")
built=$(build/cli/veltrix-screen --quiet --order "$scratch/built.pgm" "$seed" "$scratch/built.bmp")
[ "$installed" = "$built" ] || { echo "installed tool printed '$installed', the build's '$built'" >&2; exit 1; }
cmp "$scratch/installed.bmp" "$scratch/built.bmp"
cmp "$scratch/installed.pgm" "$scratch/built.pgm"
# Its report goes through the helper installed beside it.
"$root/usr/bin/veltrix-screen" report "$scratch/installed.pgm" "$scratch/report.png" --tsv "$scratch/installed.tsv"
build/cli/veltrix-screen report "$scratch/built.pgm" "$scratch/built-report.png" --tsv "$scratch/built.tsv"
cmp "$scratch/installed.tsv" "$scratch/built.tsv"

# A program of another project finds the library through find_package.
cmake -S tests/packaging/consumer -B "$scratch/consumer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
cmake --build "$scratch/consumer" >/dev/null
consumer=$("$scratch/consumer/consumer" "$seed" "$scratch/consumer.pgm")
[ "$(head -n 1 <<<"$consumer")" = "$built" ] || { echo "the consumer printed '$consumer'" >&2; exit 1; }
# The tone rule: ceil(128 N / 255) pixels white at level 128.
grep -qx "white at 128: $(( (128 * 32 * 32 + 254) / 255 ))" <<<"$consumer" || { echo "the consumer printed '$consumer'" >&2; exit 1; }
cmp "$scratch/consumer.pgm" "$scratch/built.pgm"

# The installed Python module makes the tool's screen of the same seed.
# (Debian's interpreter, which the package is for.)
PYTHONPATH="$root/usr/lib/python3/dist-packages" /usr/bin/python3 - "$root" "$seed" "$scratch/built.pgm" <<'PYTHON'
import sys
import numpy as np
import veltrix
root, seed, order_file = sys.argv[1:]
assert veltrix.__file__.startswith(root), veltrix.__file__
# The 1-bit seed bitmap: its palette's gray per index, rows bottom up.
data = open(seed, "rb").read()
offset, width, height = (int.from_bytes(data[at:at + 4], "little") for at in (10, 18, 22))
palette = np.frombuffer(data, np.uint8, count=8, offset=54)[::4]
rows = np.frombuffer(data, np.uint8, offset=offset).reshape(height, -1)
seed_array = palette[np.unpackbits(rows, axis=1)[::-1, :width]]
ranks, largest = veltrix.make_screen(seed_array)
order = veltrix.turn_on_order(ranks)
np.testing.assert_array_equal(order, veltrix.read_screen(order_file))
PYTHON

# The manual pages read without complaint; the desktop entry is valid.
for page in "$root"/usr/share/man/man1/veltrix.1.gz "$root"/usr/share/man/man1/veltrix-screen.1.gz; do
  warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "man -l $page: $warnings" >&2; exit 1; }
  MANWIDTH=80 man -l "$page" | grep -q -- '--help' || { echo "$page lacks --help" >&2; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/veltrix.desktop"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/veltrix.svg" ]
[ -f "$root/usr/share/bash-completion/completions/veltrix-screen" ]
echo "The packages install and work from $root."
