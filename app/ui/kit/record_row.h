#pragma once

#include "ui/kit/chips.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>

#include <optional>

class QPainter;

/// One record row: an optional leading icon tile, a title (two lines at most), an optional
/// muted subtitle (two lines), meta chips, an optional trailing text, a tap flag (adds the
/// chevron) and an optional 3-pixel stripe at the left. `key` is the row's view key.
struct KRecordRowData
{
    QString key;
    QIcon leadingIcon;
    QColor leadingColor = QColor(0x1A, 0x2C, 0x4E);
    QString title;
    QString subtitle;
    QList<KMetaChipData> chips;
    QString trailing;
    std::optional<QColor> trailingColor;
    bool tappable = false;
    std::optional<QColor> stripe;
};

/// How a row is being shown.
struct KRecordRowState
{
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
};

/// The measuring and painting of record rows, shared by KRecordList and KRecordListView so
/// that a row looks the same in both. Pure painting; UI thread (fonts).
namespace KRecordRowPaint {
/// The row's height at `width` pixels (the divider not included).
[[nodiscard]] int height(const KRecordRowData &row, int width);
void paint(QPainter &p, const QRect &r, const KRecordRowData &row, const KRecordRowState &state);
/// `text` in at most `maxLines` lines of `width` pixels, the last one cut with "…".
[[nodiscard]] QStringList elidedLines(const QString &text, const QFont &font, int width,
                                      int maxLines);
} // namespace KRecordRowPaint
