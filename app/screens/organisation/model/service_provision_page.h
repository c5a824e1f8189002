#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace svcprov {
/// The route key, record id, arguments and web address of an action (`route` map and `url`).
/// `args` is the navigation's free-form values, passed on as they come.
struct Destination {
    QString route;
    qint64 id = 0;
    kjson::Object args;
    QString url;
};
[[nodiscard]] Destination destination(const kjson::Object &action);
} // namespace svcprov

/// A tag of a ticket (priority, status): its label and `tag_class`.
struct ServiceLabel {
    QString label;
    QString tagClass;
};

/// One summary count: its label, value ("0" when empty) and tone word.
struct ServiceCount {
    QString label;
    QString value;
    QString tone;
};

/// One service ticket of the list. Texts are read as they come (a number as its digits,
/// missing or another kind as ""); `id` by `kjson::wholeText`; `overdue` only as the literal
/// true; `profiles` as the text of every entry.
struct ServiceRow {
    qint64 id = 0;
    QString code;
    QString title;
    QString client;
    QStringList profiles;
    bool overdue = false;
    QString due;
    svcprov::Destination view;
    svcprov::Destination edit;
    ServiceLabel priority;
    ServiceLabel status;

    [[nodiscard]] static ServiceRow fromJson(const kjson::Object &row);
};

/// One page of the service tickets (`service_provision_page.php`) as the screen reads it: the
/// labels (`t` gives "" for a missing one), the page number and status the server answered,
/// the counts, the web and "new" actions, the rows, the total ("0" when empty) and the number
/// of pages. Lists of another kind read as none and their entries that are not maps are
/// skipped. Value type.
struct ServiceProvisionPage {
    kjson::Labels labels;
    qint64 page = 0;
    QString status;
    QList<ServiceCount> counts;
    svcprov::Destination web;
    svcprov::Destination create;
    QList<ServiceRow> rows;
    QString total;
    qint64 totalPages = 0;

    [[nodiscard]] QString t(const char *key) const
    {
        return labels.entries.value(QString::fromUtf8(key));
    }

    [[nodiscard]] static ServiceProvisionPage fromJson(const kjson::Object &answer);
};
