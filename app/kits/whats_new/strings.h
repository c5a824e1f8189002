#pragma once

#include "kits/whats_new/model.h"

#include <QList>
#include <QString>

#include <utility>

/// The texts of the what's-new views in the kit's seven languages, with "{name}" placeholders.
/// A view makes one for the language the controller resolved. Value type, any thread.
class WhatsNewStrings final {
public:
    using Values = QList<std::pair<QString, QString>>;

    /// Serves the normalised language when the kit has it, else Japanese.
    explicit WhatsNewStrings(const QString &lang = {});

    [[nodiscard]] QString lang() const { return m_lang; }
    /// The text of `key` (Japanese when the language lacks it, the key when both do), with
    /// every "{name}" of `values` replaced, in order.
    [[nodiscard]] QString t(const QString &key, const Values &values = {}) const;
    /// "March 2025" for a date starting "2025-03"; the "older" text for anything else.
    [[nodiscard]] QString month(const std::optional<QString> &date) const;
    /// The label of a note's kind.
    [[nodiscard]] QString type(WhatsNewType type) const;

    /// The languages the kit has texts for.
    [[nodiscard]] static QStringList languages();

private:
    QString m_lang;
};

namespace velmar_whats_new_detail {
struct WhatsNewStringsRow {
    const char *lang;
    const char *key;
    const char *text; ///< UTF-8
};
const QList<WhatsNewStringsRow> &whatsNewStringRows();
} // namespace velmar_whats_new_detail
