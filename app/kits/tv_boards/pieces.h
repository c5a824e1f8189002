#pragma once

#include "core/json.h"
#include "kits/tv_boards/model/board_values.h"
#include "kits/tv_boards/tv_boards.h"
#include "kits/tv_frame/tv_frame.h"
#include "ui/theme/mix_white.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

/// The small pieces every board of the TV boards kit is built from (the reader of the colour
/// text `tvb::hexColor` is in model/board_values.h): colour helpers, the Japan clock,
/// the pager and the icon lookup by Font Awesome class text. Pure functions (the clock reads the
/// kit clock); UI thread.
namespace tvb {

/// A whole number as text, left-padded with "0" to two characters.
[[nodiscard]] QString two(qint64 n);

/// The current instant as UTC plus 9 hours: its fields read as the wall clock in Japan.
[[nodiscard]] QDateTime jstNow();

/// Calls `running` with whether `board` is on show each time that changes, and with true at
/// once when it is on show already: a board's timers and seconds run only while it is seen.
/// The connection is `board`'s; it is returned for a board that ends it early.
QMetaObject::Connection runWhileShown(QWidget *board, std::function<void(bool)> running);

/// Pages of a list `count` items long, `size` per page (at least 1).
struct Pager {
    qsizetype count = 0;
    qsizetype size = 1;

    /// 1 when `size` ≤ 0; else ceil(count / size), 1 to 999.
    [[nodiscard]] int pages() const;
    /// The first item of the page for `tick`; the last page holds the last `size` items.
    [[nodiscard]] qsizetype start(qint64 tick) const;
    /// How many items the page for `tick` shows.
    [[nodiscard]] qsizetype length() const { return size >= count ? count : size; }
};

/// The icon of a Font Awesome class text: the presentation kit's lookup, then the boards'
/// own table, else none (an outlined circle is drawn). `people` marks the drawn icon of
/// "fa-people-arrows" (no glyph of the font).
struct BoardIcon {
    std::optional<VaduIcon> glyph;
    bool people = false;

    [[nodiscard]] bool circle() const { return !glyph && !people; }
};
[[nodiscard]] BoardIcon faIcon(const QString &name);

/// The initial an avatar shows for a name: its first user-perceived character, upper-cased;
/// "?" for a blank name.
[[nodiscard]] QString initial(const QString &name);

} // namespace tvb
