#!/usr/bin/env bash
# Makes the comma-decimal locale de_DE.UTF-8 available, which the tests use to show that numbers in
# scripts do not follow the user's locale. Idempotent: does nothing when the locale exists.
set -euo pipefail
wanted="de_DE.UTF-8"
if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then sudo_cmd=(sudo); else
        echo "keypiano: the locale $wanted is missing and there are no root rights to generate it" >&2
        exit 1
    fi
fi
echo "keypiano: generating the locale $wanted"
"${sudo_cmd[@]}" sed -i "s/^#[[:space:]]*\($wanted UTF-8\)/\1/" /etc/locale.gen
if ! grep -qx "$wanted UTF-8" /etc/locale.gen; then
    echo "$wanted UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
fi
"${sudo_cmd[@]}" locale-gen
