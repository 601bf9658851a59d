// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

// A dark desktop as many users have it: near-black behind light text.
inline QPalette DarkPalette()
{
    QPalette Palette;
    const QColor Window(0x1E, 0x1E, 0x1E), Base(0x12, 0x12, 0x12), Text(0xE6, 0xE6, 0xE6);
    Palette.setColor(QPalette::Window, Window);
    Palette.setColor(QPalette::WindowText, Text);
    Palette.setColor(QPalette::Base, Base);
    // AlternateBase takes the window color so alternating rows stand slightly apart from Base.
    Palette.setColor(QPalette::AlternateBase, Window);
    Palette.setColor(QPalette::Text, Text);
    // Placeholder text is a mid grey, dimmer than Text, so hints read as hints on the dark base.
    Palette.setColor(QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
    Palette.setColor(QPalette::Button, QColor(0x2D, 0x2D, 0x2D));
    Palette.setColor(QPalette::ButtonText, Text);
    Palette.setColor(QPalette::Highlight, QColor(0x3A, 0x6E, 0xA5));
    // White keeps highlighted text readable on the blue selection.
    Palette.setColor(QPalette::HighlightedText, Qt::white);
    return Palette;
}
