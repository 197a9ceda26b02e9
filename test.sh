#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test through ctest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh build test
scripts/generate-test-locale.sh
build_dir=build/test
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEYPIANO_TESTS=ON -DKEYPIANO_BENCH=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
# Widgets run on Qt's offscreen platform and sound on SDL's dummy driver unless a test says otherwise.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)" --timeout 600
