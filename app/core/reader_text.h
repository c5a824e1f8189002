#pragma once

#include "core/json.h"

#include <QString>
#include <QStringList>

/// The choice between a user-written text as translated for the reader and as it was written.
/// A record carries the translation in `<field>` and, when a translation is shown in its
/// place, the written text in `<field>_original`. Pure functions; any thread.

/// The text of `field` (empty when missing); with `showOriginal`, its `<field>_original` when
/// that is a text that is not blank.
[[nodiscard]] QString readerText(const kjson::Object &record, const QString &field,
                                 bool showOriginal = false);
/// True when, for any of `fields`, the original and the shown text differ (both trimmed).
[[nodiscard]] bool readerHasOriginal(const kjson::Object &record, const QStringList &fields);

/// One user-written text of a record read once: as translated for the reader (`shown`) and as
/// it was written (`original`, by `readerText`'s rule). Value type.
struct KReaderText {
    QString shown;
    QString original;

    /// The text to show, the written one with `showOriginal`.
    [[nodiscard]] const QString &text(bool showOriginal) const
    {
        return showOriginal ? original : shown;
    }
    /// Whether the written text differs from the shown one (both trimmed).
    [[nodiscard]] bool differs() const { return original.trimmed() != shown.trimmed(); }

    /// `field` of `record` and its written form.
    [[nodiscard]] static KReaderText of(const kjson::Object &record, const QString &field)
    {
        return {readerText(record, field), readerText(record, field, true)};
    }
};
