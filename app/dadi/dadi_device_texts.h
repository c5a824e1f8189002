#pragma once

#include "dadi/model/dadi_texts.h"

#include <QString>

/// The texts of the floor's device views (scan page, badge reader, operator station), kept in
/// l10n/data/dadi_device.json under "dadi.scan.*" and "dadi.operator.*". Picked for the floor
/// language of `texts` by `kPick`: the language's own text when the table has one, else, for
/// the extra languages, the English text through the phrase dictionary, else Portuguese.
[[nodiscard]] QString dadiDeviceText(const DadiS &texts, const QString &key);
/// A text of a pt/jp/en-only key whose other languages take the English text as it stands.
[[nodiscard]] QString dadiDeviceTextEn(const DadiS &texts, const QString &key);
/// An operator text by its short key ("ready", "hint", "badge", "operator", "exit", "cancel",
/// "camera", "recent", "qty", "unknown", "idle").
[[nodiscard]] QString stockOperatorText(const DadiS &texts, const QString &key);
