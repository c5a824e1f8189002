#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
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

/// One work order of the list (`items`): its texts as `str` ("" when absent), the id only from
/// a JSON number (0 otherwise), `overdue` true only for the flag true, the client as "C-7 Acme"
/// (the client number, a blank and the client; the client alone without a number), the
/// person's picture trimmed, the state and section colours as the CSS texts sent (the list
/// turns them into colours). `drawing` is a free-form block kept whole when it is a map, for the
/// drawings' tile and peek. Value type.
struct TicketsItem {
    qint64 id = 0;
    QString caseNo;
    QString title;
    QString stateLabel;
    QString stateColor;
    QString stateIcon;
    QString sectionLabel;
    QString sectionColor;
    std::optional<kjson::Object> drawing;
    QString productNo;
    QString client;
    QString endUser;
    QString qty;
    QString due;
    bool overdue = false;
    QString responsible;
    QString responsiblePhoto;

    [[nodiscard]] static TicketsItem fromJson(const kjson::Object &item);
};

/// The work-order list's starting arguments (the web page's query, which the route hands on
/// whole), read once: `fstate`, `section`, `case` and `status` when sent (as `str`, whatever
/// their kind), `q` as `str`, `show_internal` on only for the text "1" (as `str`: the number 1
/// too), the product scope only for `scope` "product", `qa_rows` only for the text "1". Nothing
/// fails. Value type.
struct TicketsStart {
    std::optional<QString> fstate;
    std::optional<QString> section;
    std::optional<QString> caseId;
    std::optional<QString> status;
    QString search;
    bool showInternal = false;
    bool productScope = false;
    bool qaRows = false;

    [[nodiscard]] static TicketsStart fromJson(const kjson::Object &initial);
};

/// The answer of cases_page.php: the hero's texts, the position (total, page, pages), the key
/// figures, the flow chips, the sections, the items, the list's texts (`labels`, read once: a
/// missing or blank text reads "") and the drawings' texts (`drawing_texts`, handed on as they
/// came). No answer fails the load: texts read as `str` (a number as its digits, "" for none),
/// the total as it comes ("0" when it is not there), page and pages only from a JSON number (1
/// otherwise), counts only from a JSON number (0 otherwise), a list member that is no list
/// reads as empty (entries that are not maps skipped), a map member that is no map as an empty
/// one. Value type.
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
    QList<TicketsItem> items;
    QHash<QString, QString> labels;
    kjson::Object drawingTexts;

    /// The `labels` entry `key` (`str`); "" when it has none.
    [[nodiscard]] QString label(std::string_view key) const;

    [[nodiscard]] static TicketsPage fromJson(const kjson::Object &answer);
};

} // namespace area::operations
