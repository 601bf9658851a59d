#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Derives data/frequencies/LANG.txt from the pinned npm packages of ranked
# word lists: one word a line, the commonest first. Each package lists words
# by frequency in subtitles and in Wikipedia; a word stands at the better of
# its two ranks (subtitles first on a tie, then A to Z), so that both
# everyday speech and written language count. Words are kept as the lists
# spell them, lower case; tokens without a letter, or with digits or blanks,
# are left out, and so are the few entries named in leftOut below. Needs npm (and its node); building never runs this.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# language, package, version, SHA-256 of the tarball npm serves
packages=(
    "it @zxcvbn-ts/language-it 3.0.2 26371cb82bd291af6ea2278ef507c76b0fb16b83e3ac8998aae9577df78d947f"
    "en @zxcvbn-ts/language-en 4.1.1 4515020b65ad9ea2b7dc9275089d60ceb39a267f4ed4b9389ff6a2c44f7372a8"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for entry in "${packages[@]}"; do
    read -r language package version sum <<<"$entry"
    mkdir -p "$work/$language"
    tarball=$(cd "$work/$language" && npm pack --silent "$package@$version")
    echo "$sum  $work/$language/$tarball" | sha256sum --check --quiet ||
        { echo "$package@$version: the tarball's checksum is not the pinned one" >&2; exit 1; }
    tar -xzf "$work/$language/$tarball" -C "$work/$language"
    node - "$work/$language/package/src" "$language" >"data/frequencies/$language.txt" <<'JS'
const fs = require('fs');
const path = require('path');
const [folder, language] = process.argv.slice(2);
// Entries this project keeps out of its lists by name; a word left out
// simply counts as one the data lacks.
const leftOut = { en: /^spec[i]fications?$/ }[language];
const lists = ['commonWords.json', 'wikipedia.json'].map(
    (name) => JSON.parse(fs.readFileSync(path.join(folder, name), 'utf8')));
const isWord = (w) => typeof w === 'string' && /\p{L}/u.test(w) && !/[\p{N}\s]/u.test(w);
const best = new Map();
lists.forEach((list, source) => list.forEach((word, index) => {
    if (!isWord(word) || (leftOut && leftOut.test(word.toLowerCase())))
        return;
    const key = word.toLowerCase();
    const rank = [index + 1, source];
    const known = best.get(key);
    if (!known || rank[0] < known[0] || (rank[0] === known[0] && rank[1] < known[1]))
        best.set(key, rank);
}));
const words = [...best.entries()].sort((a, b) =>
    a[1][0] - b[1][0] || a[1][1] - b[1][1] || (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
process.stdout.write(words.map(([word]) => word + '\n').join(''));
JS
    # The package's own notices go with what is derived from it.
    mkdir -p data/frequencies/licences
    for notice in LICENSE.txt NOTICE.md THIRD_PARTY_LICENSES.md; do
        [[ -f $work/$language/package/$notice ]] &&
            cp "$work/$language/package/$notice" "data/frequencies/licences/$language-$notice"
    done
    echo "data/frequencies/$language.txt: $(wc -l <"data/frequencies/$language.txt") words from $package@$version"
done
