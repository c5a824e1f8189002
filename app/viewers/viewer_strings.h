#pragma once

#include "l10n/s.h"

#include <QString>

/// The texts of the document viewer, the drawing viewer and the 3D model viewer in one
/// language. Keys are the short words of the viewer ("prev", "page", "measureTitle"); their
/// texts live in the interface tables under "vw_" + key, every key in all seven languages.
///
/// The language is the code given, normalised: one of the seven codes as is, "ja" as "jp",
/// anything else (the empty code too) as "en". A text missing in that language falls back as
/// the interface texts do (to Portuguese, then to the Japanese the viewer's text data
/// declares), then to the key itself. Immutable value; any thread.
class ViewerStrings final {
public:
    explicit ViewerStrings(QString code = {});

    /// The code it was made with, unchanged.
    [[nodiscard]] const QString &code() const { return m_code; }
    /// The effective language.
    [[nodiscard]] const QString &lang() const { return m_lang; }
    /// The text of `key`; the key itself when no table has it.
    [[nodiscard]] QString t(const QString &key) const;
    /// `t(key)` with every "{name}" replaced, entry after entry; the others stay as written.
    [[nodiscard]] QString f(const QString &key, const S::Values &values) const;

private:
    QString m_code;
    QString m_lang;
};
