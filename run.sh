#!/usr/bin/env bash
# Installs what is needed, builds keypiano in Release and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh build
build_dir=build/release
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKEYPIANO_TESTS=OFF -DKEYPIANO_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target keypiano
program="$build_dir/host/keypiano"
if [ ! -x "$program" ]; then
    echo "keypiano: the build did not produce $program" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "keypiano: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "Start it from a desktop session, or under a virtual display: xvfb-run -a $program" >&2
    exit 1
fi
exec "$program"
