#!/bin/sh
# Start-up time and memory of keypiano: starts it RUNS times on a virtual display with a window
# manager (Xvfb and openbox) and prints, for each run and as medians, the milliseconds from the
# exec of the program to each step it reports with KEYPIANO_STARTUP_TRACE set (main window mapped,
# first frame painted, piano frame painted), then its proportional set size once it has settled
# (Pss of /proc/PID/smaps_rollup).
#
#   bench/host/startup.sh [PROGRAM] [RUNS] [SETTLE_SECONDS]
#
# PROGRAM defaults to build/test/host/keypiano, RUNS to 5, SETTLE_SECONDS (after the piano frame,
# before the memory is read) to 3. Sound goes to SDL's dummy driver unless SDL_AUDIODRIVER says
# otherwise. Each run has a fresh home, so no remembered choice carries over.
set -eu
program=$(realpath "${1:-build/test/host/keypiano}")
runs=${2:-5}
settle=${3:-3}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset XDG_CONFIG_HOME

work=$(mktemp -d)
display=:$(( 150 + $$ % 50 ))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
wm=
app=
trap 'kill $app $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1

# The time of a step in the trace, in ms after the start, or "-" when it was not reported.
step_ms() {
    awk -v step="$1" -v start="$2" '$1 == "keypiano-startup" && $2 == step {
        printf "%.1f", ($3 - start) / 1e6; found = 1; exit } END { if (!found) printf "-" }' "$3"
}

printf '%-4s %10s %10s %12s %12s %10s\n' run main mapped first-frame piano-frame pss-MiB
: > "$work/all"
run=1
while [ "$run" -le "$runs" ]; do
    mkdir -p "$work/home$run"
    trace=$work/trace$run
    # The start is taken by the shell that then becomes the program.
    HOME=$work/home$run DISPLAY=$display KEYPIANO_STARTUP_TRACE=1 sh -c \
        'date +%s%N > "$1"; exec "$2" 2> "$3"' sh "$work/start$run" "$program" "$trace" &
    app=$!
    waited=0
    until grep -q 'frame-4-painted' "$trace" 2>/dev/null || [ "$waited" -ge 300 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    sleep "$settle"
    pss=$(awk '/^Pss:/ { printf "%.1f", $2 / 1024 }' /proc/"$app"/smaps_rollup)
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
    start=$(cat "$work/start$run")
    line=$(printf '%s %s %s %s %s' "$(step_ms main "$start" "$trace")" \
        "$(step_ms mapped "$start" "$trace")" "$(step_ms first-frame-painted "$start" "$trace")" \
        "$(step_ms frame-4-painted "$start" "$trace")" "$pss")
    echo "$line" >> "$work/all"
    set -- $line
    printf '%-4s %10s %10s %12s %12s %10s\n' "$run" "$1" "$2" "$3" "$4" "$5"
    run=$((run + 1))
done

median() {
    cut -d' ' -f"$1" "$work/all" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
printf '%-4s %10s %10s %12s %12s %10s\n' median "$(median 1)" "$(median 2)" "$(median 3)" \
    "$(median 4)" "$(median 5)"
