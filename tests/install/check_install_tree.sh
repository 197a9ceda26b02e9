#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop and a package manager will
# see there: the exact file layout, the menu entry, the metainfo, the icons and the manual pages.
# Usage: check_install_tree.sh BUILD_DIR FILE_LIST VERSION APP_ID
# A missing validator is a failure: the checks are the point of this test.
set -uo pipefail
build_dir=$1 file_list=$2 version=$3 app_id=$4

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
need() {
    command -v "$1" >/dev/null || { echo "FAIL: $1 is not installed (package $2)" >&2; exit 1; }
}
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need man man-db

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if ! cmake --install "$build_dir" --prefix "$prefix" >"$prefix.log" 2>&1; then
    cat "$prefix.log" >&2
    rm -f "$prefix.log"
    echo "FAIL: cmake --install into $prefix" >&2
    exit 1
fi
rm -f "$prefix.log"

# ---- layout: exactly the listed files, nothing missing, nothing unlisted ----
expected=$(grep -v '^\s*#' "$file_list" | sed '/^\s*$/d' | sort)
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [ "$expected" != "$installed" ]; then
    fail "installed files differ from $file_list (< listed only, > installed only):"
    diff <(echo "$expected") <(echo "$installed") | grep '^[<>]' >&2
fi
# The installed programs answer --version without a display, as a packaged program is first
# tried, and name the version the package carries.
for program in keypiano swfplay swfdump; do
    if [ ! -x "$prefix/bin/$program" ]; then
        fail "bin/$program is not an executable"
        continue
    fi
    answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$program" --version 2>&1)
    [ "$answer" = "$program $version" ] ||
        fail "bin/$program --version says \"$answer\", not \"$program $version\""
done

# ---- menu entry ----
desktop="$prefix/share/applications/$app_id.desktop"
if [ -f "$desktop" ]; then
    # Hints count too: they are what a menu shows wrongly (an entry listed twice, say).
    report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate exit status"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
    entry_value() { sed -n "s/^$1=//p" "$desktop"; }
    exec_program=$(entry_value Exec | cut -d' ' -f1)
    [ -x "$prefix/bin/$exec_program" ] || fail "Exec=$exec_program names no installed program"
    icon=$(entry_value Icon)
    [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
        fail "Icon=$icon has no scalable icon in the hicolor theme"
    [ "$(entry_value StartupNotify)" = true ] || fail "StartupNotify is not true"
    for key in Name Comment; do
        [ -n "$(entry_value "$key")" ] || fail "no English $key"
        [ -n "$(entry_value "$key\[zh_CN\]")" ] || fail "no Chinese $key[zh_CN]"
    done
else
    fail "no menu entry $app_id.desktop"
fi

# ---- metainfo ----
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
if [ -f "$metainfo" ]; then
    report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) ||
        fail "appstreamcli validate: $report"
    report=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) ||
        fail "appstreamcli validate-tree: $report"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $app_id.desktop"
    grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\"" "$metainfo" ||
        fail "the metainfo has no dated release $version"
else
    fail "no metainfo $app_id.metainfo.xml"
fi

# ---- icons: every PNG is as large as its folder says ----
for png in "$prefix"/share/icons/hicolor/*x*/apps/*.png; do
    [ -f "$png" ] || continue
    folder=$(basename "$(dirname "$(dirname "$png")")")
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
    size="$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))x$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))"
    [ "$size" = "$folder" ] || fail "${png#"$prefix"/} is $size"
done

# ---- manual pages: render at 80 columns without a single roff warning ----
# Plain `man -l` keeps groff's warnings off; --warnings=w turns all of them on (an unknown macro,
# a bad argument), so that a page that renders wrongly fails here.
for page in keypiano swfplay swfdump; do
    file="$prefix/share/man/man1/$page.1.gz"
    [ -f "$file" ] || continue
    errors=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings=w -l "$file" 2>&1 >"$prefix/$page.txt") ||
        fail "man -l $page exit status"
    [ -z "$errors" ] || fail "man -l $page: $errors"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
        grep -q "^$section\$" "$prefix/$page.txt" || fail "$page(1) has no $section section"
    done
    grep -q "keypiano $version" "$prefix/$page.txt" || fail "$page(1) does not name version $version"
    ! grep -n '@' "$prefix/$page.txt" >&2 || fail "$page(1) has an unfilled @placeholder@"
    rm -f "$prefix/$page.txt"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install tree of $version: all checks passed"
