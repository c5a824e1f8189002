#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

/// One option of a described choice field: its `value` and `label` as texts, and whether it is
/// `disabled` (only the literal true).
struct NativeFieldOption {
    QString value;
    QString label;
    bool disabled = false;
};

/// One field of a server-described form as the native form draws and checks it. `raw` is the
/// description as the server sent it, a free-form block (the form's callers keep the list of
/// them). Read from it, never failing: `key` (`workflow::nativeFieldKey`), the control `kind`
/// ("multi" for a `multiple` "select" or "checkbox", "select" for "radio", "hidden" and the
/// known kinds as named, "text" for any other `type`), the `caption` (`label` when there and not
/// null, else the key), `section`, `placeholder`, `accept`, `min` and `max` as texts (a number as
/// its digits), `maxLength` as a whole number (`kjson::integer`; below 1, or no number, no limit),
/// the flags only as the literal true, `options` (the map entries of a list; none for another
/// kind), `value` the default (null when missing) and `i18n` (a map; another kind reads as an
/// empty map). Value type.
struct NativeField {
    kjson::Object raw;
    QString key;
    QString kind;
    QString caption;
    QString section;
    QString placeholder;
    QString accept;
    QString min;
    QString max;
    qint64 maxLength = 0;
    bool disabled = false;
    bool readonly = false;
    bool required = false;
    bool multiple = false;
    QList<NativeFieldOption> options;
    kjson::Value value;
    kjson::Object i18n;

    /// The field's value in `values`: the record's, or the default while the record holds null
    /// or nothing.
    [[nodiscard]] kjson::Value current(const kjson::Object &values) const;
    /// The texts per language of an "i18n" field: the record's `<key>_i18n` map while it holds
    /// one that is not null (another kind reading as an empty map), else `i18n`.
    [[nodiscard]] kjson::Object languages(const kjson::Object &values) const;
    /// The text an "i18n" field shows in `lang`: that language's text of `languages`; the plain
    /// value (`current`, as text) when the map holds no text at all.
    [[nodiscard]] QString languageText(const kjson::Object &values, const QString &lang) const;
    /// What the options show, as one text: a change of it rebuilds a choice's entries.
    [[nodiscard]] QString optionsSignature() const;

    [[nodiscard]] static NativeField fromJson(const kjson::Object &described);
};

/// The names of the picked files a file field's value holds: each `{"path", "name"}` map of the
/// list that has a `path`, in order (none for a value that is no list).
[[nodiscard]] QStringList nativePickedFileNames(const kjson::Value &value);
