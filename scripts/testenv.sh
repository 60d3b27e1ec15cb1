# SPDX-License-Identifier: GPL-3.0-or-later
# The private devices tests run against: an X server, a session bus. Source it; call
# start_test_env, and stop_test_env on exit.
ORVANTA_TESTENV_PIDS=()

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

start_test_env() {
    start_xvfb
    start_session_bus
    # Chromium refuses to run as root with its sandbox; tests only, never the product.
    export QTWEBENGINE_DISABLE_SANDBOX=1
}

stop_test_env() {
    for pid in "${ORVANTA_TESTENV_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
