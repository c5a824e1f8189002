#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>

#include <string_view>

namespace area::operations {

/// A column of the worklist's tables: the key of its cells, its heading, whether its cells are
/// set in figures (`mono`) and whether they are amounts aligned right (`num`).
struct GyoumuColumn {
    QString key;
    QString label;
    bool mono = false;
    bool num = false;
};

/// The answer of gyoumu_worklist_page.php for one kind (receiving, delivery, billing): the hero's
/// texts, the note, the search field's labels, the columns, whether the user may act, the texts
/// of the buttons and questions (members of the answer itself) and the groups. The groups stay
/// the maps the server sent: the worklist's group readers (`gyoumu::receivingProgress`,
/// `gyoumu::billingLines`, …) and the views read them. No answer fails the load: texts read as
/// `str` (a number as its digits, "" for none), `can_act` and a column's flags only for the
/// JSON literal true, a `groups` or `columns` that is no list reads as empty (entries that are
/// not maps skipped), a `labels` that is no map as an empty one. Value type.
struct GyoumuWorklistPage {
    QString title;
    QString subtitle;
    QString backLabel;
    QString chip;
    QString note;
    QString empty;
    QString webUrl;
    bool canAct = false;
    QList<GyoumuColumn> columns;
    QList<kjson::Object> groups;
    /// The search field's and the groups' labels (`labels`).
    kjson::Labels labels;
    /// The answer's own text members (the buttons' and questions' texts).
    kjson::Labels texts;

    /// The answer's text member `key`; "" when it has none.
    [[nodiscard]] QString text(std::string_view key) const { return valueOf(texts, key); }
    /// The `labels` entry `key`; "" when it has none.
    [[nodiscard]] QString label(std::string_view key) const { return valueOf(labels, key); }

    [[nodiscard]] static GyoumuWorklistPage fromJson(const kjson::Object &answer);

private:
    [[nodiscard]] static QString valueOf(const kjson::Labels &table, std::string_view key)
    {
        return table.entries.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    }
};

} // namespace area::operations
