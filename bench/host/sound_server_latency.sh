#!/bin/sh
# From a key press to its note through a real sound server: starts a private PipeWire with its
# PulseAudio service and a null sink, keypiano on a virtual display with a window manager playing
# into that sink, presses H several times with xdotool, and times each press against the first
# sample above -40 dBFS recorded from the sink's monitor. Once with the notes as authored, once with
# prompt notes (chosen through the settings file). Prints every press and the medians, in ms.
#
#   bench/host/sound_server_latency.sh [PROGRAM] [PRESSES]
#
# PROGRAM defaults to build/test/host/keypiano, PRESSES to 5. Needs pipewire, pipewire-pulse,
# wireplumber, pulseaudio-utils (pactl, parecord), dbus, Xvfb, openbox, xdotool and python3. The
# time includes the recording side's own latency (parecord asks for 2 ms), so it is an upper bound
# of what reaches the sink.
set -eu
program=$(realpath "${1:-build/test/host/keypiano}")
presses=${2:-5}
work=$(mktemp -d)
pids=
trap 'kill $pids 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
dbus-daemon --session --address="unix:path=$work/bus" --nofork --nopidfile >/dev/null 2>&1 &
pids="$pids $!"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
sleep 0.5
pipewire >/dev/null 2>&1 &
pids="$pids $!"
sleep 0.5
wireplumber >/dev/null 2>&1 &
pids="$pids $!"
pipewire-pulse >/dev/null 2>&1 &
pids="$pids $!"
sleep 2
pactl load-module module-null-sink sink_name=null >/dev/null
pactl set-default-sink null

display=:$(( 150 + $$ % 50 ))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids="$pids $!"
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
pids="$pids $!"
sleep 1

for timing in as-authored prompt; do
    home=$work/home-$timing
    mkdir -p "$home/.config/keypiano"
    if [ "$timing" = prompt ]; then
        printf '[sound]\nprompt_notes=true\n' > "$home/.config/keypiano/keypiano.conf"
    fi
    HOME=$home DISPLAY=$display SDL_AUDIODRIVER=pulseaudio "$program" >/dev/null 2>&1 &
    app=$!
    pids="$pids $app"
    DISPLAY=$display xdotool search --sync --onlyvisible --pid "$app" >/dev/null
    sleep 2  # the piano frame, and the focus on the piano
    echo "$timing:"
    DISPLAY=$display python3 - "$presses" <<'PY'
import statistics, subprocess, sys, threading, time
presses = int(sys.argv[1])
rate, level = 48000, 328  # -40 dBFS of 16-bit samples
recorder = subprocess.Popen(["parecord", "-d", "null.monitor", "--raw", "--format=s16le",
                             "--rate=%d" % rate, "--channels=1", "--latency-msec=2"],
                            stdout=subprocess.PIPE)
loud = []  # times at which a sample above the level arrived
def read():
    while True:
        chunk = recorder.stdout.read1(4096)
        if not chunk:
            return
        now = time.monotonic()
        samples = memoryview(chunk).cast("h") if len(chunk) % 2 == 0 else []
        for i, v in enumerate(samples):
            if abs(v) >= level:
                loud.append(now - (len(samples) - i) / rate)
                break
threading.Thread(target=read, daemon=True).start()
time.sleep(1.0)
results = []
for n in range(presses):
    before = len(loud)
    pressed = time.monotonic()
    subprocess.run(["xdotool", "key", "h"], check=True)
    deadline = pressed + 2
    while time.monotonic() < deadline and not [t for t in loud[before:] if t >= pressed]:
        time.sleep(0.005)
    heard = [t for t in loud[before:] if t >= pressed]
    results.append((heard[0] - pressed) * 1000 if heard else float("nan"))
    print("  press %d: %.1f ms" % (n + 1, results[-1]))
    time.sleep(3.2)  # the note ends after 2.77 s
recorder.terminate()
print("  median: %.1f ms" % statistics.median(results))
PY
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
done
