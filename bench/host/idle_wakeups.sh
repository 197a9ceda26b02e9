#!/bin/sh
# Idle wake-ups of the whole keypiano process: starts it on a virtual display with a window
# manager, lets it settle, then counts the voluntary context switches of every thread over a
# measuring window and prints them per thread and in total.
#
#   bench/host/idle_wakeups.sh [PROGRAM] [SETTLE_SECONDS] [MEASURE_SECONDS]
#
# PROGRAM defaults to build/test/host/keypiano. Sound goes to SDL's dummy driver unless
# SDL_AUDIODRIVER says otherwise. Needs Xvfb and openbox.
set -eu
program=${1:-build/test/host/keypiano}
settle=${2:-12}
window=${3:-10}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

display=:$(( 150 + $$ % 50 ))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm $app $xvfb 2>/dev/null || true' EXIT INT TERM
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
DISPLAY=$display "$program" >/dev/null 2>&1 &
app=$!
sleep "$settle"

# Voluntary context switches of every thread, as "tid name count" lines.
switches() {
    for task in /proc/"$app"/task/*; do
        printf '%s %s %s\n' "${task##*/}" "$(cat "$task"/comm | tr ' ' _)" \
            "$(sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "$task"/status)"
    done
}
switches | sort > /tmp/keypiano-wakeups.$$.a
sleep "$window"
switches | sort > /tmp/keypiano-wakeups.$$.b
echo "voluntary context switches over $window s, after $settle s idle:"
join -a2 -e0 -o 2.1,2.2,1.3,2.3 /tmp/keypiano-wakeups.$$.a /tmp/keypiano-wakeups.$$.b |
    awk -v w="$window" '{ d = $4 - $3; total += d; printf "  %-8s %-20s %6d\n", $1, $2, d }
        END { printf "total %d, %.1f per second\n", total, total / w }'
rm -f /tmp/keypiano-wakeups.$$.a /tmp/keypiano-wakeups.$$.b
