# SPDX-License-Identifier: GPL-3.0-or-later
# The private devices tests run against: an X server, a session bus, a virtual
# microphone. Source it; call start_test_env, and stop_test_env on exit.
ORVANTA_TESTENV_PIDS=()
ORVANTA_TESTENV_DIRS=()

start_xvfb() {
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$fdfile" 2>/dev/null &
    ORVANTA_TESTENV_PIDS+=($!)
    for _ in $(seq 100); do
        [ -s "$fdfile" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
    echo "Xvfb on $DISPLAY"
}

start_session_bus() {
    local out
    out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=$(echo "$out" | sed -n 1p)
    ORVANTA_TESTENV_PIDS+=("$(echo "$out" | sed -n 2p)")
    echo "session bus at $DBUS_SESSION_BUS_ADDRESS"
}

# A private PulseAudio server whose default source is a virtual microphone:
#   vmic_in       null sink, 48 kHz mono: play into it (scripts/vmic play, paplay -d vmic_in)
#   vmic          remap of vmic_in.monitor, the default source: what QAudioSource records
#                 (Qt ignores monitor sources when choosing the default input)
#   vmic_idle     null source looped into vmic_in, so the sink runs from the start
#                 (without it the first data arrives ~2 s late)
#   noise bed     a faint white noise stream played into vmic_in all the time, as a real
#                 microphone hears a room: recognisers adapt to digital silence badly
# Exports XDG_RUNTIME_DIR and PULSE_SERVER; stop_test_env ends the server.
start_virtual_mic() {
    local dir
    dir=$(mktemp -d /tmp/orvanta-pulse.XXXXXX)
    ORVANTA_TESTENV_DIRS+=("$dir")
    mkdir -p "$dir/runtime"
    chmod 700 "$dir/runtime"
    cat >"$dir/vmic.pa" <<PA
load-module module-native-protocol-unix socket=$dir/runtime/pulse/native auth-anonymous=1
load-module module-null-sink sink_name=vmic_in rate=48000 channels=1 sink_properties=device.description=VirtualMicInput
load-module module-remap-source source_name=vmic master=vmic_in.monitor channels=1 source_properties=device.description=VirtualMicrophone
load-module module-null-source source_name=vmic_idle rate=48000 channels=1
load-module module-loopback source=vmic_idle sink=vmic_in latency_msec=20
set-default-sink vmic_in
set-default-source vmic
PA
    export XDG_RUNTIME_DIR="$dir/runtime"
    export PULSE_SERVER="unix:$dir/runtime/pulse/native"
    # As root PulseAudio warns that it should run as a system daemon; a private
    # per-test server is what we want.
    pulseaudio -D -n -F "$dir/vmic.pa" --exit-idle-time=-1 --log-target=file:"$dir/pulse.log" \
        --daemonize=yes 2>/dev/null
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    if ! pactl info >/dev/null 2>&1; then
        echo "virtual microphone did not start; see $dir/pulse.log" >&2
        return 1
    fi
    # Ends by itself when the server exits.
    (sox -R -n -r 48000 -c 1 -b 16 -t raw - synth 86400 whitenoise vol 0.003 2>/dev/null |
        pacat -d vmic_in --raw --format=s16le --rate=48000 --channels=1 --client-name=vmic-noise-bed \
            2>/dev/null) &
    # The first recording stream after the server starts gets its first data ~1.7 s late;
    # take that once here so every test sees a microphone that delivers at once.
    timeout 10 parec -d vmic --raw --format=s16le --rate=48000 --channels=1 2>/dev/null |
        head -c 9600 >/dev/null || true
    echo "virtual microphone at $PULSE_SERVER (default source $(pactl get-default-source))"
}

stop_virtual_mic() {
    [ -n "${PULSE_SERVER:-}" ] && pactl exit 2>/dev/null || true
}

start_test_env() {
    start_xvfb
    start_session_bus
    start_virtual_mic
    # Chromium refuses to run as root with its sandbox; tests only, never the product.
    export QTWEBENGINE_DISABLE_SANDBOX=1
}

stop_test_env() {
    stop_virtual_mic
    for pid in "${ORVANTA_TESTENV_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    # A server that is still shutting down may write into its folder while it goes;
    # the test result must not depend on that race.
    for dir in "${ORVANTA_TESTENV_DIRS[@]}"; do
        rm -rf "$dir" 2>/dev/null || { sleep 1; rm -rf "$dir" 2>/dev/null; } || true
    done
}
