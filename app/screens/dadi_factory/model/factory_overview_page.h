#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace area::dadi_factory {

/// One entry of the overview's recent history: the entry as it came (the floor's history tile
/// draws it), its order's text, the words a search looks in (order, title, actor and step, in
/// lower case), the work order it opens (its `ticket_id` when that is a JSON number from 1 up
/// to 9·10¹⁸, else none: the entry opens nothing) and the step it opens on. Value type.
struct FactoryHistoryEntry {
    kjson::Object entry;
    QString ticket;
    QString searchText;
    std::optional<qint64> ticketId;
    QString stepKey;

    [[nodiscard]] static FactoryHistoryEntry fromJson(const kjson::Object &entry);
};

/// The accepted answer of the factory overview (one whose `ok` is true; the screen shows any
/// other as failed before it reads this): whether the user manages the panel, the key figures,
/// the tabs' counts, the recent history, when the server made the answer and its texts. No
/// accepted answer fails the load: a `kpis`, `tab_counts` or `texts` that is no map reads as
/// empty and its members read as `str` (a number as its digits, "" for null or a container),
/// a `history` that is no list as no entries (entries that are not maps are skipped), a
/// `can_manage_panel` other than the literal true as false. Value type.
struct FactoryOverviewPage {
    bool canManage = false;
    /// As the server wrote it; a new value makes the panel tabs load again.
    QString generatedAt;
    /// The key figures by key; a key without a member is missing (the figure shows 0).
    QHash<QString, QString> kpis;
    /// The tabs' counts by tab key; a tab without a member shows none.
    QHash<QString, QString> tabCounts;
    /// The server's texts by key ("" reads as none where they are shown).
    QHash<QString, QString> texts;
    /// The history entries in list order.
    QList<FactoryHistoryEntry> history;

    [[nodiscard]] static FactoryOverviewPage fromJson(const kjson::Object &answer);
};

} // namespace area::dadi_factory
