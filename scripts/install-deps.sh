#!/usr/bin/env bash
# Installs the Debian packages named in the given lists (scripts/packages-*.txt) that are not yet
# installed. Idempotent: when everything is present it installs nothing and touches no package list.
# Usage: scripts/install-deps.sh build [test ...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ $# -eq 0 ]; then
    echo "usage: $0 LIST... (lists: $(cd "$here" && ls packages-*.txt | sed 's/packages-//; s/\.txt//' | tr '\n' ' '))" >&2
    exit 2
fi

wanted=()
for list in "$@"; do
    file="$here/packages-$list.txt"
    if [ ! -f "$file" ]; then
        echo "keypiano: no package list $file" >&2
        exit 2
    fi
    mapfile -t -O "${#wanted[@]}" wanted < <(grep -v '^\s*#' "$file" | sed '/^\s*$/d')
done

missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "keypiano: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then sudo_cmd=(sudo); else
        echo "keypiano: missing packages (${missing[*]}) and no root rights to install them" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get update -qq; then
    echo "keypiano: 'apt-get update' failed; cannot install ${missing[*]}" >&2
    exit 1
fi
if ! "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "keypiano: could not install ${missing[*]}" >&2
    exit 1
fi
