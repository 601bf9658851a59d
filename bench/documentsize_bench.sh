#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Time and peak memory of reading hostile and large documents: verbanto-cli
# show on 10 MB of empty attempts, on 10 MB of empty INI entries, on a
# document of 100,000 attempts (the most a document may hold) and one of
# 30,000; then the real window, offscreen, opening those two (the peak
# memory of the second includes the first's).
# Usage: bench/documentsize_bench.sh   (after building verbanto-cli and
# verbanto-window-bench); VERBANTO_CLI=PATH measures another verbanto-cli,
# and SKIP_WINDOW=1 leaves the window out.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=build/default
cli=${VERBANTO_CLI:-$build/cli/verbanto-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import struct, sys
folder = sys.argv[1]
order = "ABCDEFGHIJKLMNOPQRSTUVWXYZ".encode("utf-16le")

def record(text):
    return struct.pack("<i", len(text)) + text.encode("utf-16le")

def document(name, sentence, attempts):
    with open(f"{folder}/{name}", "wb") as out:
        out.write(b"\x13b\x01" + order + record(sentence))
        out.writelines(record(a) for a in attempts)

document("empty-10mb.vbf", "", ("" for _ in range(2_500_000)))
# About 60 bytes an attempt, as in documents composed by hand.
sentence = "Nel mezzo del cammin di nostra vita"
document("limit.vbf", sentence, (f"mi ritrovai per una selva {i}" for i in range(100_000)))
document("real-30k.vbf", sentence, (f"mi ritrovai per una selva {i}" for i in range(30_000)))
with open(f"{folder}/empty-10mb.ini", "wb") as out:
    out.write(b"[COMPLETI]\n" + b"a=\n" * 3_333_000)
PY

for doc in empty-10mb.vbf empty-10mb.ini limit.vbf real-30k.vbf; do
    size=$(stat -c %s "$work/$doc")
    status=0
    /usr/bin/time -f "%e s, peak %M KiB" -o "$work/time" \
        "$cli" show "$work/$doc" >/dev/null 2>"$work/err" || status=$?
    printf 'show %-15s %9d bytes: exit %d, %s %s\n' "$doc" "$size" "$status" \
        "$(tail -n1 "$work/time")" "$(head -c 120 "$work/err")"
done
[[ -n ${SKIP_WINDOW:-} ]] && exit 0
XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
    "$build/bench/verbanto-window-bench" --open "$work/real-30k.vbf" "$work/limit.vbf"
