#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tasks {

/// A figure of the projects' header: its key, text and value (`kjson::textOr` with "0": "0" when
/// missing or null).
struct ProjectsStat {
    QString key;
    QString label;
    QString value;
};

/// The header of the projects list: the title (none when missing or null: the list's own title
/// shows), the subtitle and the figures (entries that are no maps skipped).
struct ProjectsHeader {
    std::optional<QString> title;
    QString subtitle;
    QList<ProjectsStat> stats;
};

/// A project as its card shows it. Texts read as `str`; the stage counts as whole numbers (0
/// when they are none); the id opens the project's ticket only when it is a number from 1 up
/// (else 0), `idText` names the card.
struct ProjectsItem {
    qint64 id = 0;
    QString idText;
    QString code;
    QString status;
    QString statusLabel;
    QString title;
    QString client;
    qint64 stagesDone = 0;
    qint64 stagesTotal = 0;
    QString dueDate;
    QString address;

    /// Whether the status reads as finished ("done" or "resolved").
    [[nodiscard]] bool finished() const { return status == u"done" || status == u"resolved"; }
};

/// The answer of the projects list. The items are read strictly: a missing or null `items` is
/// no projects, anything but a list of maps fails the load (`KShapeError`). The header comes
/// only with an answer whose `stats` is a list (none otherwise: the screen keeps the header it
/// showed). Value type.
struct ProjectsPage {
    std::optional<ProjectsHeader> header;
    QList<ProjectsItem> items;

    [[nodiscard]] static ProjectsPage fromJson(const kjson::Object &answer);
};

} // namespace tasks
