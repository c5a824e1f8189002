#pragma once

#include "core/json.h"

#include <QString>
#include <QStringList>

/// The production monitor's own part of zvr_fenlo_page.php, beside its boards' pages: which
/// boards the page offers, which one it starts on and the boards' web addresses, read once when
/// the page arrives. Nothing fails the load: `boards` that is no list reads as none (the view
/// then shows the production board alone); every entry and text is read as written (numbers as
/// their digits, a list or map as its JSON text, "" for none or null); `start` is a whole
/// number (a number in a text reads as the number), -1 when it does not read. Value type; any
/// thread.
namespace zvr_fenlo {

struct MonitorPage {
    /// The board keys as the page lists them, known or not, in order.
    QStringList boards;
    /// "start_key", and the index "start" into `boards` it falls back to.
    QString startKey;
    qint64 start = -1;
    /// The web addresses of the logistics ("dk_web") and production ("zvr_web") boards.
    QString dkWeb;
    QString zvrWeb;

    /// The key of the start board: `startKey`, or when that is empty the `start`-th board ("" for
    /// an index outside the list).
    [[nodiscard]] QString startBoard() const;

    [[nodiscard]] static MonitorPage fromJson(const kjson::Object &answer);
};

/// The monitor's saved settings, the store's text {"board", "playing"}: the board shown last
/// (read as written, "" for none) and whether rotation runs (stopped only by the JSON literal
/// false). A text that is no JSON map is no saved settings (`saved` false).
struct SavedUi {
    bool saved = false;
    QString board;
    bool playing = true;

    [[nodiscard]] static SavedUi fromText(const QString &text);
};

} // namespace zvr_fenlo
