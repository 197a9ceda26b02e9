#!/usr/bin/env bash
# Packs the build as ./package.sh does and checks that scripts/check-package.sh passes the package,
# then fails each of a table of packages made wrong on purpose, naming the fault.
# Usage: check_package_test.sh BUILD_DIR SOURCE_DIR
# A missing tool is a failure: the check is the point of this test.
set -uo pipefail
build_dir=$1 source_dir=$2
check=$source_dir/scripts/check-package.sh

for tool in cpack dpkg-deb lintian; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! (cd "$build_dir" && cpack -G DEB -B "$work/cpack") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack" >&2
    exit 1
fi
debs=("$work"/cpack/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: cpack wrote ${#debs[@]} packages: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! output=$("$check" "$deb" 2>&1); then
    fail "the package as built does not pass:"
    echo "$output" >&2
fi

# ---- packages made wrong on purpose: name | change to the unpacked tree | what the check says ----
# The permission case is one that only lintian sees: the file list is whole.
cases=(
    "no copyright file|rm usr/share/doc/keypiano/copyright|no-copyright-file"
    "no changelog|rm usr/share/doc/keypiano/changelog.gz|no-changelog"
    "a file no installation holds|mkdir -p usr/share/keypiano && echo x >usr/share/keypiano/extra|> usr/share/keypiano/extra"
    "a program writable by everyone|chmod 0777 usr/bin/keypiano|non-standard-executable-perm 0777"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name change expected <<<"$entry"
    tree=$work/tree
    rm -rf "$tree"
    dpkg-deb -R "$deb" "$tree"
    (cd "$tree" && eval "$change")
    bad=$work/bad.deb
    if ! dpkg-deb --root-owner-group --build "$tree" "$bad" >/dev/null 2>&1; then
        fail "$name: dpkg-deb could not pack the changed tree"
        continue
    fi
    if output=$("$check" "$bad" 2>&1); then
        fail "$name: the check passed a wrong package"
    elif ! grep -qF -- "$expected" <<<"$output"; then
        fail "$name: the check failed without naming \"$expected\":"
        echo "$output" >&2
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package check: the built package passes, ${#cases[@]} wrong packages fail"
