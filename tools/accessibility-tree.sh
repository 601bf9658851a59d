#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens a sample document in Verbanto on a display of its own, with the
# accessibility bus on, prints the window's accessibility tree as a screen
# reader reads it and fails when a name a reader needs is missing.
# Usage: tools/accessibility-tree.sh [VERBANTO]
# Without VERBANTO it builds the program first. Exits with 77 when the tools
# it needs (xvfb-run, dbus-run-session, at-spi2-core, python3-pyatspi) are
# not installed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
# The window needs a few seconds on a busy machine; the whole run never
# outlasts this.
seconds=${ACCESSIBILITY_TREE_SECONDS:-25}
attempts=3

# Inside the display and the D-Bus session: the program and the reader.
if [[ ${1:-} == --inside ]]; then
    program=$2 python=$3
    "$program" "$work/esempio.vbf" >"$work/verbanto.log" 2>&1 &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
    status=0
    "$python" "$here/accessibility-tree.py" "$pid" "$attempts" "$seconds" || status=$?
    if [[ $status -ne 0 ]] && [[ -s $work/verbanto.log ]]; then
        echo "--- Verbanto said:" >&2
        cat "$work/verbanto.log" >&2
    fi
    exit "$status"
fi

skip() {
    echo "accessibility-tree: $1, skipped" >&2
    exit 77
}
for tool in xvfb-run xauth dbus-run-session timeout; do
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

program=${1:-}
if [[ -z $program ]]; then
    cd "$root"
    [[ -f build/default/CMakeCache.txt ]] || cmake --preset default
    cmake --build --preset default --target verbanto
    program=$root/build/default/ui/verbanto
fi
[[ -x $program ]] || { echo "accessibility-tree: no program at $program" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
printf '[MAIN]\nfrase=Caro mare\nanagramma=Arco\n[COMPLETI]\n1=Orca mare\n2=Roca amare\n' \
    >"$work/esempio.vbf"

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0 LANG=C.UTF-8
unset DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY
status=0
timeout -k 5 $((seconds + 20)) \
    xvfb-run -a -s '-screen 0 1280x800x24 -nolisten tcp' \
    dbus-run-session -- bash "$here/accessibility-tree.sh" --inside "$program" "$python" ||
    status=$?
[[ $status -eq 124 ]] && echo "accessibility-tree: no answer within $((seconds + 20)) s" >&2
exit "$status"
