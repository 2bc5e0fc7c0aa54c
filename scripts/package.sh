#!/usr/bin/env bash
# Builds the Debian packages (veltrix, libveltrix-dev, python3-veltrix) from
# the Release build in build/ into build/packages/ and checks them with
# lintian, which must find no errors.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
rm -rf build/packages
(cd build && cpack -G DEB)
lintian --fail-on error build/packages/*.deb
ls build/packages/*.deb
