#pragma once

#include "kits/whats_new/whats_new.h"

#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>

/// The what's-new views' entry points. UI thread; the tasks never throw.
namespace VelmarWhatsNewUi {

/// Acts on a start-up decision: "show" opens the notes (when `context` is still on screen) and
/// then marks the version seen; "opted_out" raises a one-day notice for the newest release;
/// every kind but "same" marks the version seen. True when the dialog was shown.
QCoro::Task<bool> present(VelmarWhatsNew *whatsNew, QWidget *context, WhatsNewDecision decision);
/// Opens the notes dialog over `context`'s window and completes once it closed and the
/// "don't show again" choice (only ever a yes) is stored.
QCoro::Task<void> show(VelmarWhatsNew *whatsNew, QWidget *context, QList<WhatsNewRelease> releases);
/// Pushes the history screen on `context`'s navigator; completes when it is popped.
QCoro::Task<void> openHistory(VelmarWhatsNew *whatsNew, QWidget *context);

/// The languages that occur in the texts of the releases' notes.
[[nodiscard]] QStringList languagesOf(const QList<WhatsNewRelease> &releases);

} // namespace VelmarWhatsNewUi

/// Gives every button inside `widget` at least 64 × 44 pixels, as the kit's views want.
void whatsNewButtonSizes(QWidget *widget);
/// The kit's surface: the button sizes above, and a 200 ms fade-in when `widget` first shows
/// (no fade while animations are off).
void whatsNewThemed(QWidget *widget);
