#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

/// A person the calendar's people filter offers: id (a whole number, 0 when it is none), name,
/// department and the lower-cased "name department alias" text the search matches.
struct CalendarFilterPerson {
    qint64 id = 0;
    QString name;
    QString department;
    QString haystack; ///< name, department and alias in lower case, for the search
};

/// The calendar page's people filter, read when the filter sheet opens: the people offered
/// (`options`), the reader's own id (`me`, 0 when it is none) and the filter's words (`labels`,
/// a missing one reads ""). Texts read as `str`; a list or map of another kind reads as empty.
/// Value type.
struct CalendarPeopleFilter {
    QList<CalendarFilterPerson> people;
    qint64 me = 0;
    QHash<QString, QString> labels;

    [[nodiscard]] QString label(const QString &key) const { return labels.value(key); }

    [[nodiscard]] static CalendarPeopleFilter fromJson(const kjson::Object &filter);
};

/// A tool the calendar's filter sheet offers: its key, text, the route it opens with its id (a
/// whole number, 0 when it is none) and its web address. Texts read as `str`.
struct CalendarTool {
    QString key;
    QString label;
    QString route;
    qint64 routeId = 0;
    QString webUrl;

    [[nodiscard]] static CalendarTool fromJson(const kjson::Object &tool);
};
