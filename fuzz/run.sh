#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the document reader for SECONDS (default 600) from the seed corpus,
# or with a second argument TARGET (iniwrite, settings, wordlist,
# personallist, documentlayout) from its own under fuzz/corpus/TARGET. New
# inputs go to build/fuzz/corpus; crashes to fuzz/crashes, where the test
# suite replays them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${1:-600}
target=${2:-document}
corpus=fuzz/corpus
crashes=fuzz/crashes/
if [[ $target != document ]]; then
    corpus=fuzz/corpus/$target
    crashes=fuzz/crashes/$target/
fi
bash tools/install-deps.sh
cmake --preset fuzz
cmake --build --preset fuzz
mkdir -p "build/fuzz/corpus/$target"
exec "build/fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 \
    -artifact_prefix="$crashes" -print_final_stats=1 "build/fuzz/corpus/$target" "$corpus"
