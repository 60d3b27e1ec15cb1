#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Idle memory of the real application: VmRSS 10 s after five small Markdown slots and the
# 260 KB reference were each shown once (the reference last, on stage), without and with
# a local web page shown before it. Needs an X server (scripts/testenv.sh) and xdotool.
set -euo pipefail
app="@ORVANTA_BINARY@"
corpus="@ORVANTA_CORPUS@"
measure() {
    local with_web=$1 home slots="" i
    home=$(mktemp -d)
    mkdir -p "$home/data/orvanta/docs"
    for i in 1 2 3 4 5; do
        printf '# Page %s\n\nA short page of the talk.\n\n- one\n- two\n' "$i" > "$home/data/orvanta/docs/page$i.md"
        slots+="{\"id\":\"s$i\",\"title\":\"Page $i\",\"type\":\"markdown\",\"source\":\"$home/data/orvanta/docs/page$i.md\",\"displayOrder\":$i,\"createdAt\":\"2026-12-16T00:00:00.000Z\"},"
    done
    printf '<!doctype html><title>Local</title><h1>A local page</h1><p>Shown in the web stage.</p>' > "$home/data/orvanta/docs/page.html"
    slots+="{\"id\":\"s6\",\"title\":\"Local page\",\"type\":\"html\",\"source\":\"$home/data/orvanta/docs/page.html\",\"displayOrder\":6,\"createdAt\":\"2026-12-16T00:00:00.000Z\"},"
    slots+="{\"id\":\"s7\",\"title\":\"Reference\",\"type\":\"markdown\",\"source\":\"$corpus/node-api-fs.md\",\"displayOrder\":7,\"createdAt\":\"2026-12-16T00:00:00.000Z\"}"
    cat > "$home/data/orvanta/config.json" <<JSON
{"schemaVersion":2,"workspaces":[{"id":"w1","name":"Bench","slots":[${slots}],
"recordingPolicy":{"frameRate":30,"audioSidecar":false,"fileNamingPattern":"talk","recordingQuality":"standard"},
"freezeSlotSourcesDuringRecording":false,"sidebarState":"open","webcamPlacement":{"dx":0.0,"dy":0.0,"scale":1.0},
"createdAt":"2026-12-16T00:00:00.000Z","updatedAt":"2026-12-16T00:00:00.000Z"}],
"activeWorkspaceId":"w1","globalSettings":{"defaultLocale":"en","showOnboarding":false}}
JSON
    HOME=$home XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state XDG_CONFIG_HOME=$home/config \
        QTWEBENGINE_DISABLE_SANDBOX=1 "$app" >"$home/app.log" 2>&1 &
    local pid=$!
    for i in $(seq 60); do
        xdotool search --name '^Orvanta$' >/dev/null 2>&1 && break
        sleep 0.5
    done
    sleep 2
    xdotool search --name '^Orvanta$' windowfocus >/dev/null 2>&1 || true
    local keys="1 2 3 4 5"
    [ "$with_web" = yes ] && keys="$keys 6"
    for i in $keys 7; do
        xdotool key "ctrl+$i"
        sleep 1.5
    done
    sleep 10
    local rss
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    if [ -n "${ORVANTA_RSS_DETAIL:-}" ]; then
        # Where it goes: resident KB by mapping.
        awk '/^[0-9a-f]+-[0-9a-f]+ /{n=$6; if(n=="")n="[anon]"} /^Rss:/{r[n]+=$2} END{for(n in r) printf "%8d KB %s\n", r[n], n}' \
            "/proc/$pid/smaps" | sort -rn | head -12 >&2
        [ -n "${DISPLAY:-}" ] && ffmpeg -v error -y -f x11grab -video_size 1440x900 -i "$DISPLAY" -frames:v 1 "/tmp/idle_rss_$with_web.png" || true
    fi
    kill -TERM "$pid"
    wait "$pid" || true
    rm -rf "$home"
    echo "$rss"
}
without=$(measure no)
with=$(measure yes)
printf 'idle VmRSS, five Markdown slots and the 260 KB reference shown: %d MB without a web slot shown, %d MB after a web slot\n' \
    $((without / 1024)) $((with / 1024))
