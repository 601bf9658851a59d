#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens a sample document in Verbanto on a display of its own, with the
# accessibility bus on, prints the window's accessibility tree as a screen
# reader reads it and fails when a name a reader needs is missing.
# Usage: tools/accessibility-tree.sh [VERBANTO VERBANTO_CLI]
# Without the programs it builds them first. Exits with 77 when the tools it
# needs (Xvfb, dbus-run-session, at-spi2-core, python3-pyatspi) are not
# installed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
# The window needs a second or two, more on a busy machine; the whole run
# never outlasts this.
seconds=${ACCESSIBILITY_TREE_SECONDS:-25}
attempts=3

# Inside the D-Bus session: the program and the reader.
if [[ ${1:-} == --inside ]]; then
    program=$2 python=$3
    "$program" "$work/esempio.vbf" >"$work/verbanto.log" 2>&1 &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
    exec "$python" "$here/accessibility-tree.py" "$pid" "$attempts" "$seconds" \
        >"$work/tree.txt" 2>"$work/faults.txt"
fi

skip() {
    echo "accessibility-tree: $1, skipped" >&2
    exit 77
}
for tool in Xvfb dbus-run-session dbus-daemon timeout; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "at-spi2-core is not installed"
python=
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import pyatspi' >/dev/null 2>&1; then
        python=$candidate
        break
    fi
done
[[ -n $python ]] || skip "python3-pyatspi is not installed"

program=${1:-} cli=${2:-}
if [[ -z $program ]]; then
    cd "$root"
    [[ -f build/default/CMakeCache.txt ]] || cmake --preset default
    cmake --build --preset default --target verbanto verbanto-cli
    program=$root/build/default/ui/verbanto cli=$root/build/default/cli/verbanto-cli
fi
for file in "$program" "$cli"; do
    [[ -x $file ]] || { echo "accessibility-tree: no program at '$file'" >&2; exit 2; }
done

work=$(mktemp -d)
cleanup() {
    [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export work
# A home of its own: no settings, history or word list of the user's.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME/.verbanto" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '[MAIN]\nWORDLIST=%s\nLINGUA=it\n' "$root/tests/data/words/italiano-crlf.txt" \
    >"$XDG_CONFIG_HOME/.verbanto/verbanto.ini"
# One attempt begun, one exact, one with a letter too many; the first is the
# one shown, so that the word list has letters left to fill.
"$cli" new "$work/esempio.vbf" --sentence "Caro mare" \
    --attempt "Arco" --attempt "Orca mare" --attempt "Roca amare"

# Xvfb picks a free display number and writes it to the descriptor.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "accessibility-tree: Xvfb did not start" >&2; exit 2; }
export DISPLAY=:$(cat "$work/display")

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
export LANG=C.UTF-8
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY
status=0
# The buses talk on their own: what they say is shown only when nothing else
# explains a failure.
timeout -k 5 $((seconds + 20)) dbus-run-session -- \
    bash "$here/accessibility-tree.sh" --inside "$program" "$python" >"$work/buses.log" 2>&1 ||
    status=$?
[[ -f $work/tree.txt ]] && cat "$work/tree.txt"
[[ -f $work/faults.txt ]] && cat "$work/faults.txt" >&2
if [[ $status -ne 0 ]]; then
    [[ $status -eq 124 ]] && echo "accessibility-tree: no answer within $((seconds + 20)) s" >&2
    for log in verbanto buses; do
        [[ -s $work/$log.log ]] && { echo "--- $log.log:" >&2; cat "$work/$log.log" >&2; }
    done
fi
exit "$status"
