#pragma once

#include <QJsonObject>
#include <QString>

/// The texts of the receive dialog and its result, in the language of `uiLang` ("ja" or "jp",
/// "en", else Portuguese): the goods receiving page and the purchase receipt page hand them
/// to the dialog with their own labels.
[[nodiscard]] QJsonObject kSampleReceiveDialogLabels(const QString &uiLang);
