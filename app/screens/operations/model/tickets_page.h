#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <string_view>

namespace area::operations {

/// A key figure of the tickets list: its key (the icon), tone, value as it comes ("0" when it
/// is not there) and label.
struct TicketsKpi {
    QString key;
    QString tone;
    QString value;
    QString label;
};

/// A flow chip of the tickets list: the flow state it picks, its text, count, CSS colour and
/// icon.
struct TicketsFlow {
    QString key;
    QString label;
    qint64 count = 0;
    QString color;
    QString icon;
};

/// A section the list may be scoped to: the value it sends and its text.
struct TicketsSection {
    QString value;
    QString label;
};

/// The answer of cases_page.php around its items (which `TicketListItem::from` reads where they
/// arrive): the hero's texts, the position (total, page, pages), the key figures, the flow chips,
/// the sections, and the texts maps the list draws with (`labels`, `drawing_texts`, handed to it
/// as they came). No answer fails the load: texts read as `str` (a number as its digits, "" for
/// none), the total as it comes ("0" when it is not there), page and pages only from a JSON
/// number (1 otherwise), counts only from a JSON number (0 otherwise), a list member that is no
/// list reads as empty (entries that are not maps skipped), a map member that is no map as an
/// empty one. Value type.
struct TicketsPage {
    QString title;
    QString subtitle;
    QString allLabel;
    QString total = QStringLiteral("0");
    qint64 page = 1;
    qint64 totalPages = 1;
    qint64 flowTotal = 0;
    QList<TicketsKpi> kpis;
    QList<TicketsFlow> flow;
    QList<TicketsSection> sections;
    kjson::Object labels;
    kjson::Object drawingTexts;

    /// The `labels` entry `key` (`str`); "" when it has none.
    [[nodiscard]] QString label(std::string_view key) const;

    [[nodiscard]] static TicketsPage fromJson(const kjson::Object &answer);
};

} // namespace area::operations
