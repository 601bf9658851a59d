#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The engine's folders depend one way: letters at the bottom, files on it,
# attempts on both; words on letters and files, search on words; settings on
# top. Fails naming every include that reaches a folder it may not, and every
# folder that has no place here yet.
set -euo pipefail
engine=$1
declare -A may_include=(
    [letters]="letters"
    [files]="letters files"
    [attempts]="letters files attempts"
    [words]="letters files words"
    [search]="letters files words search"
    [settings]="letters files attempts words search settings"
)
status=0
for folder in "$engine"/*/; do
    name=$(basename "$folder")
    if [[ ! -v may_include[$name] ]]; then
        echo "engine/$name: a folder with no place in the layering"
        status=1
        continue
    fi
    while IFS=: read -r file line text; do
        included=${text#*\"}
        included=${included%%/*}
        if [[ " ${may_include[$name]} " != *" $included "* ]]; then
            echo "${file#"$engine"/}:$line: engine/$name may not include engine/$included"
            status=1
        fi
    done < <(grep -rn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]*/' "$folder" || true)
done
exit $status
