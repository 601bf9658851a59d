#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every relative link and picture of the README and of docs/ must lead
somewhere: the pages link into each other's sections, and renaming a
heading would otherwise break a link without anyone noticing.

Usage: links_test.py SOURCE_FOLDER"""
import os
import re
import sys


def anchors(path):
    """The anchors a page's headings make, as Markdown hosts make them."""
    result = set()
    with open(path, encoding="utf-8") as page:
        for line in page:
            heading = re.match(r"#+\s+(.*)", line)
            if heading:
                text = heading.group(1).strip().lower()
                result.add(re.sub(r"[^\w\- ]", "", text).replace(" ", "-"))
    return result


def faults(page_path):
    with open(page_path, encoding="utf-8") as page:
        # Indented blocks hold commands, not links.
        text = re.sub(r"^    .*$", "", page.read(), flags=re.M)
    for link in re.finditer(r"\]\(([^)\s]+)\)", text):
        target = link.group(1)
        if re.match(r"[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        full = os.path.normpath(os.path.join(os.path.dirname(page_path), path)) if path else page_path
        if not os.path.isfile(full):
            yield f"{page_path}: {target} does not exist"
        elif anchor and full.endswith(".md") and anchor not in anchors(full):
            yield f"{page_path}: {target} names no heading"


def main(source):
    docs = os.path.join(source, "docs")
    pages = [os.path.join(source, "README.md")]
    if os.path.isdir(docs):
        pages += sorted(os.path.join(docs, n) for n in os.listdir(docs) if n.endswith(".md"))
    found = [fault for page in pages for fault in faults(page)]
    for fault in found:
        print(fault)
    print(f"{len(pages)} pages checked")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
