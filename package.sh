#!/usr/bin/env bash
# Installs what is needed, builds keypiano in Release and writes the Debian package
# dist/keypiano_VERSION_ARCH.deb, then checks it (scripts/check-package.sh): the files an
# installation holds and nothing else, and no error, warning or informational tag from lintian.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh build package
build_dir=build/package
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKEYPIANO_TESTS=OFF -DKEYPIANO_BENCH=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

# A fresh output folder, so that the one .deb found there is the one just built.
cpack_dir="$PWD/$build_dir/cpack"
rm -rf "$cpack_dir"
(cd "$build_dir" && cpack -G DEB -B "$cpack_dir" >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
deb_name="keypiano_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$cpack_dir/$deb_name" ]; then
    echo "keypiano: cpack did not write $deb_name; it wrote: $(ls "$cpack_dir"/*.deb 2>/dev/null)" >&2
    exit 1
fi
deb="$cpack_dir/$deb_name"

# Checked before it reaches dist/, so that dist/ never holds a package that failed the check.
rm -f "dist/$deb_name"
if ! scripts/check-package.sh "$deb"; then
    echo "keypiano: $deb_name failed its check; dist/ holds no package" >&2
    exit 1
fi
mkdir -p dist
cp "$deb" dist/
echo "keypiano: wrote dist/$deb_name ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb -f "$deb" Depends | sed 's/^/Depends: /'
