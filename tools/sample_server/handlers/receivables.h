#pragma once

// What the receivables ledger's handler shares with the entry's detail.

#include "sample_lang.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class KSampleServer;

namespace receivables_sample {

/// The ledger's entries as they stand (changes made by actions included).
[[nodiscard]] QJsonArray rowsOf(KSampleServer &server);
/// The entry `row` (as `rowsOf` holds it) with its texts in `lang`.
[[nodiscard]] QJsonObject inLanguage(const QJsonObject &row, KSampleLang lang);
/// The ledger's texts (its action dialogs open from an entry's page too).
[[nodiscard]] QJsonObject labels(KSampleLang lang = KSampleLang::Pt);
/// The entry's open balance (the older lists write it as a numeric text).
[[nodiscard]] double balanceOf(const QJsonObject &row);
/// "¥1,234" for an amount.
[[nodiscard]] QString yen(double value);

} // namespace receivables_sample
