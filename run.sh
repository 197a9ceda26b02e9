#!/usr/bin/env bash
# Installs what is needed, builds keypiano in Release and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh
build_dir=build/release
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKEYPIANO_TESTS=OFF -DKEYPIANO_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "keypiano: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session" >&2
    exit 1
fi
if [ -x "$build_dir/host/keypiano" ]; then
    exec "$build_dir/host/keypiano"
elif [ -x "$build_dir/platform/player/swfplay" ] && [ -f "$build_dir/movie/piano.swf" ]; then
    echo "keypiano: the host program is not built yet; showing the movie in the plain player"
    exec "$build_dir/platform/player/swfplay" "$build_dir/movie/piano.swf"
else
    echo "keypiano: neither the host program nor the player and movie exist yet; nothing to start" >&2
    exit 1
fi
