#pragma once

#include "viewers/viewer_item.h"

#include <QList>
#include <QWidget>

#include <optional>

class KFileViewerScreen;

/// The viewer page of one project or work-order attachment: the file viewer as its whole
/// body, on the given items from `initial`, or on the one project file item of the
/// attachment (named by the label until the server names the file). Keeps no state of its
/// own. Owned by its navigator page; UI thread.
class ProjectFileScreen final : public QWidget {
    Q_OBJECT
public:
    ProjectFileScreen(qint64 projectId, qint64 attachmentId, QString label, int initial = 0,
                      std::optional<QList<KViewerItem>> items = std::nullopt,
                      std::optional<QString> lang = std::nullopt, QWidget *parent = nullptr);

    [[nodiscard]] KFileViewerScreen *viewer() const { return m_viewer; }

private:
    KFileViewerScreen *m_viewer;
};
