#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

namespace area::operations {

/// A tag of a project row: its text and its tone ("open", "high", …; any other tone draws grey).
struct FactoryLabel {
    QString label;
    QString tone;
};

/// One project of the factory list.
struct FactoryRow {
    qint64 id = 0;
    /// The id as the server wrote it (the row's control names carry it).
    QString idText;
    QString code;
    QString title;
    QString client;
    QString responsible;
    QString responsiblePhoto;
    QString updatedAt;
    QString editUrl;
    FactoryLabel status;
    FactoryLabel priority;
    qint64 parts = 0;
    qint64 media = 0;
};

/// A person the list may be filtered by.
struct FactoryUser {
    qint64 id = 0;
    QString name;
};

/// The answer of factory_list_page.php: one page of the factory's projects, the people to
/// filter by, the web addresses of the list's modes and the page's texts. No answer fails the
/// load: texts read as `str` (a number as its digits, "" for none), whole numbers as `integer`
/// (0 when they do not read), a `rows` or `users` that is no list reads as empty and their
/// entries that are not maps are skipped, a `web`, `t` or tag that is no map reads as an empty
/// one. Value type.
struct FactoryListPage {
    qint64 page = 0;
    qint64 pages = 0;
    QList<FactoryRow> rows;
    QList<FactoryUser> users;
    /// The web addresses by mode ("list", "kanban", …); "" for a mode without one.
    QHash<QString, QString> web;
    /// The page's labels (`t`); `label` gives the key itself for one without a text.
    kjson::Labels texts;

    [[nodiscard]] QString webUrl(const QString &mode) const { return web.value(mode); }

    [[nodiscard]] static FactoryListPage fromJson(const kjson::Object &answer);
};

} // namespace area::operations
