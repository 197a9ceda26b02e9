#!/usr/bin/env bash
# Checks a built keypiano .deb before it is handed out: it holds exactly the files an installation
# holds (scripts/installed-files.txt), and Debian's package checker, lintian, finds nothing in it:
# no error, no warning and no informational tag. An informational tag that is meant to stay is
# listed with its reason in the package's lintian override file, which lintian reads from the
# package itself.
# Usage: scripts/check-package.sh PACKAGE.deb
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PACKAGE.deb" >&2
    exit 2
fi
deb=$1
command -v lintian >/dev/null || {
    echo "keypiano: lintian is not installed (package lintian); the package cannot be checked" >&2
    exit 1
}

status=0
expected=$(grep -v '^\s*#' "$here/installed-files.txt" | sed '/^\s*$/d' | sed 's|^|usr/|' | sort)
packed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort)
if [ "$expected" != "$packed" ]; then
    echo "keypiano: $deb does not hold what an installation holds (< missing, > not listed):" >&2
    diff <(echo "$expected") <(echo "$packed") | grep '^[<>]' >&2
    status=1
fi

# --display-info shows the informational tags too and --fail-on makes each one count; overridden
# tags are neither shown nor counted.
# Its advice against running as root is about lintian itself, not about the package.
report=$(lintian --display-info --fail-on error,warning,info "$deb" 2>&1)
lintian_status=$?
report=$(grep -v '^running with root privileges is not recommended!$' <<<"$report")
if [ "$lintian_status" -ne 0 ]; then
    echo "keypiano: lintian finds fault with $deb:" >&2
    echo "$report" >&2
    status=1
elif [ -n "$report" ]; then
    # lintian's own complaints (a file it cannot read, say) go to the same output.
    echo "keypiano: lintian reports on $deb:" >&2
    echo "$report" >&2
    status=1
fi
exit $status
