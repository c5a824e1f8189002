#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <QWindow>

/// Sends one key press and release to the window of `anyInWindow`, where the scanner's filter
/// sees it before the focused widget, stamped `timeMs`.
inline void kScanKey(QWidget *anyInWindow, int key, const QString &text, quint64 timeMs,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow *window = anyInWindow->window()->windowHandle();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    press.setTimestamp(timeMs);
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    release.setTimestamp(timeMs);
    QApplication::sendEvent(window, &release);
}

/// Types `text` (code point by code point) starting at `startMs`, `gapMs` apart; upper-case
/// letters carry Shift. Returns the time of the last character.
inline quint64 kScanType(QWidget *anyInWindow, const QString &text, quint64 startMs, quint64 gapMs)
{
    quint64 t = startMs;
    const QList<uint> points = text.toUcs4();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t one[] = {char32_t(points[i])};
        const QString character = QString::fromUcs4(one, 1);
        const QChar first = character.front();
        const int key = points[i] < 0x80 ? int(first.toUpper().unicode()) : int(Qt::Key_unknown);
        const Qt::KeyboardModifiers mods = first.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        t = startMs + quint64(i) * gapMs;
        kScanKey(anyInWindow, key, character, t, mods);
    }
    return t;
}
