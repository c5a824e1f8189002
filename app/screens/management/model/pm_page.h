#pragma once

#include "core/json.h"
#include "nav/screen_args.h"
#include "screens/management/model/v19_values.h"

#include <QColor>
#include <QList>
#include <QString>

#include <tuple>

/// The company's projects as the project-management page describes them: one page of a
/// filtered, searched list, the stages they move through and the status choices. Widget-free;
/// every value goes through the management readers. Value types; any thread.
namespace area::management {

/// The project-management page's address (`endpoints::kPmPage`).
[[nodiscard]] QString pmEndpoint();

/// The arguments of the projects screen: the view it starts on ("board", anything else the
/// list).
struct PmProjectsArgs {
    static constexpr const char *kScreen = "PmProjectsScreen";
    QString view;

    static constexpr auto fields()
    {
        return std::tuple{kargs::text(&PmProjectsArgs::view, "view", "view")};
    }
    [[nodiscard]] static PmProjectsArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<PmProjectsArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the screen asks: the status filter, the search text and the page (from 1).
struct PmQuery {
    QString status = QStringLiteral("open");
    QString search;
    qint64 page = 1;

    /// `status`, then `q` only when the search is not empty, then `page`.
    [[nodiscard]] kjson::Object toJson() const;
};

/// One stage of the board.
struct PmStage {
    QString key;
    QString label;
    /// Six hex digits with or without "#", else slate.
    QColor color = KRole::kTextMuted;
};

/// One project of the page.
struct PmProject {
    qint64 id = 0;
    QString title;
    /// The code and the client, the non-empty ones joined by " · ".
    QString subtitle;
    QString stage;
    /// The stage step and label joined by a blank, trimmed.
    QString stageChip;
    QColor stageColor = KRole::kTextMuted;
    /// The flag chip shows for every priority but "normal" (none included).
    bool flagged = false;
    QString priorityLabel;
    QColor priorityColor = KRole::kTextMuted;
    QString responsible;
    qint64 parts = 0;
    qint64 media = 0;
};

/// A status choice.
struct PmStatusOption {
    QString key;
    QString label;
};

/// The page (GET with the query of `PmQuery`).
struct PmPage {
    QString title;
    QString intro;
    qint64 total = 0;
    qint64 totalPages = 0;
    QList<PmStatusOption> statusOptions;
    QList<PmStage> stages;
    QList<PmProject> items;
    QString webUrl;

    /// The projects of `stage`, in page order (the stage key compared as text).
    [[nodiscard]] QList<PmProject> inStage(const QString &stage) const;

    [[nodiscard]] static PmPage fromJson(const kjson::Object &answer);
};

} // namespace area::management
