#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints Verbanto's accessibility tree as a screen reader reads it over
AT-SPI, and checks the names a reader needs. Started by
tools/accessibility-tree.sh, inside its own display and D-Bus session.

Usage: accessibility-tree.py PID ATTEMPTS SECONDS
Exit status: 0 all found, 1 something is missing or wrong, 2 the window
never showed up on the bus."""

import sys
import time

import pyatspi

# Roles a person reaches with the keyboard or reads on purpose: each needs
# a name of its own.
NAMED_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box",
    "text", "entry", "spin button", "slider", "list", "table", "tree table",
    "page tab", "page tab list", "menu", "menu item", "check menu item",
}
# Long lists are cut short in the printout: the words are many.
SHOWN_CHILDREN = 6


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def children(node):
    result = []
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            result.append(child)
    return result


def walk(node, depth=0):
    yield node, depth
    for child in children(node):
        yield from walk(child, depth + 1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def label(node):
    """The label a reader says before an item that names itself by its value."""
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets():
            return relation.getTarget(0).name
    return ""


def line(node, depth):
    text = f"{'  ' * depth}[{node.getRoleName()}] \"{node.name}\""
    if label(node) and label(node) != node.name:
        text += f" (label \"{label(node)}\")"
    if node.description:
        text += f" — {node.description}"
    return text


def print_tree(node, depth=0):
    print(line(node, depth))
    nodes = children(node)
    for child in nodes[:SHOWN_CHILDREN] if len(nodes) > SHOWN_CHILDREN * 2 else nodes:
        print_tree(child, depth + 1)
    if len(nodes) > SHOWN_CHILDREN * 2:
        print(f"{'  ' * (depth + 1)}… {len(nodes) - SHOWN_CHILDREN} more")


def find(app, role, name):
    for node, _ in walk(app):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def ready(app, attempts):
    """The document is open, and the word list read."""
    tabs = find(app, "page tab list", "Schede dei tentativi")
    words = find(app, "list", "Parole che entrano")
    return (tabs is not None and tabs.childCount == attempts
            and words is not None and words.childCount > 0)


def problems(app, attempts):
    found = []

    def expect(condition, what):
        if not condition:
            found.append(what)

    tabs = find(app, "page tab list", "Schede dei tentativi")
    expect(tabs is not None, 'no tab strip "Schede dei tentativi"')
    if tabs is not None:
        expect(tabs.childCount == attempts, f"the strip has {tabs.childCount} tabs, not {attempts}")
        for tab in children(tabs):
            expect(tab.getRoleName() == "page tab" and tab.name and tab.description,
                   f'tab "{tab.name}" has no name or no status')
    # Qt's bridge reports a grouping as a panel.
    board = find(app, "panel", "Lettere libere")
    expect(board is not None, 'no board "Lettere libere"')
    if board is not None:
        expect(board.description.startswith("libere:"), "the board does not say its letters")
        names = [child.name for child in children(board)]
        expect(names == ["Vocali residue", "Consonanti residue"],
               f"the board's children are {names}, not the two residual lines")
    words = find(app, "list", "Parole che entrano")
    expect(words is not None and words.childCount > 0, 'no word list "Parole che entrano"')
    expect(find(app, "push button", "Nuova scheda") is not None, 'no button "Nuova scheda"')

    seen = set()
    for node, _ in walk(app):
        if not showing(node):
            continue
        role, name = node.getRoleName(), node.name.strip()
        expect(role != "unknown", f'an item of no known kind, "{name}"')
        expect(not name or not node.description.startswith(name),
               f'[{role}] "{name}" says its name again in its description')
        if role in NAMED_ROLES:
            expect(bool(name), f"a {role} without a name")
            expect(not name or (role, name) not in seen, f'two of [{role}] "{name}"')
            seen.add((role, name))
    return found


def main():
    pid, attempts, seconds = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    deadline = time.monotonic() + seconds
    app = None
    while time.monotonic() < deadline:
        try:
            app = app or application(pid)
            if app is not None and ready(app, attempts):
                break
        except Exception:
            # The tree changes while it is read: ask again.
            pass
        time.sleep(0.2)
    if app is None:
        print("accessibility-tree: Verbanto did not appear on the accessibility bus",
              file=sys.stderr)
        return 2
    print_tree(app)
    found = problems(app, attempts)
    for what in found:
        print(f"accessibility-tree: {what}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
