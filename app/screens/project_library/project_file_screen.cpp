/*
 * Shows the file viewer as the whole page, fed with a ready list of items or with one item built
 * from the two ids and the label.
 */
#include "screens/project_library/project_file_screen.h"

#include "viewers/file_viewer_screen.h"

#include <QVBoxLayout>

ProjectFileScreen::ProjectFileScreen(qint64 projectId, qint64 attachmentId, QString label,
                                     int initial, std::optional<QList<KViewerItem>> items,
                                     std::optional<QString> lang, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ProjectFileScreen"));
    const bool given = items.has_value();
    QList<KViewerItem> list =
        given ? std::move(*items)
              : QList<KViewerItem>{projectFileItem(attachmentId, std::move(label), projectId)};
    // `initial` is an index into the given list; the single built item is shown from index 0
    // whatever was passed.
    m_viewer = new KFileViewerScreen(std::move(list), given ? initial : 0, std::move(lang),
                                     QString(), this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_viewer);
    // Focus set on the page goes to the viewer, which then gets the keys.
    setFocusProxy(m_viewer);
}
