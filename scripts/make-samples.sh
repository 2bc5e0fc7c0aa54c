#!/bin/sh
# Writes the sample seeds in samples/ with the seed command of a built
# veltrix-screen (build/cli/veltrix-screen, or the tool named by
# $VELTRIX_SCREEN). The same command always writes the same bytes.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tool=${VELTRIX_SCREEN:-$root/build/cli/veltrix-screen}
for side in 32 64 128; do
    "$tool" seed random "${side}x${side}" "$root/samples/seed-${side}x${side}.bmp" --rng "$side"
done
"$tool" seed lattice 64x64 "$root/samples/lattice-45-64x64.bmp" --angle 45 --period 11.3137
