#pragma once

#include "screens/project_library/model/project_library_page.h"
#include "ui/runtime/screen.h"
#include "viewers/viewer_item.h"

#include <QPointer>

#include <optional>

class KLoading;
class QFileDialog;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

/// One project of the library: its facts (description, tags, budget figures, expected time,
/// dates, a link to edit it on the web), its files and its parts (a table from 900 pixels of
/// width, blocks below). A file the viewer shows opens in the viewer page, any other one in
/// the browser; its download button saves the bytes where the user chooses (a web file opens
/// its web download instead). One download runs at a time; one that finishes after the user
/// signed out or changed is dropped without a dialog.
///
/// Owned by its navigator page; UI thread. Closing it drops the answers still on their way.
class ProjectLibraryDetailScreen final : public KScreen {
    Q_OBJECT
public:
    ProjectLibraryDetailScreen(qint64 id, QString name, QWidget *parent = nullptr);
    ~ProjectLibraryDetailScreen() override;

    [[nodiscard]] qint64 projectId() const { return m_id; }
    [[nodiscard]] const std::optional<ProjectLibraryDetailPage> &page() const { return m_page; }
    [[nodiscard]] bool downloading() const { return m_downloading; }
    [[nodiscard]] QString titleText() const;
    /// True while the parts show as a table.
    [[nodiscard]] bool showsPartsTable() const { return m_wide; }

    /// Opens a file: the viewer for a file it shows, else its web page.
    void openFile(const ProjectLibraryFile &file);
    /// Opens the file with this id once the project has loaded (links that name a file).
    void setOpenOnLoad(qint64 fileId) { m_openOnLoad = fileId; }
    /// Saves a file's bytes through the save dialog (or opens its web download).
    QCoro::Task<void> downloadFile(ProjectLibraryFile file);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void setDownloading(bool downloading);
    [[nodiscard]] QWidget *factsCard();
    [[nodiscard]] QWidget *filesCard();
    [[nodiscard]] QWidget *fileRow(const ProjectLibraryFile &file);
    [[nodiscard]] QWidget *partsCard();
    [[nodiscard]] QWidget *partsTable(const QList<ProjectLibraryPart> &parts);
    [[nodiscard]] QWidget *partsBlocks(const QList<ProjectLibraryPart> &parts);
    [[nodiscard]] QString t(std::string_view key, const QString &fallback = {}) const;

    qint64 m_id;
    QString m_name;
    std::optional<ProjectLibraryDetailPage> m_page;
    bool m_downloading = false;
    bool m_wide = false;
    qint64 m_openOnLoad = 0;

    QLabel *m_title = nullptr;
    QStackedLayout *m_body = nullptr;
    KLoading *m_loadingView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPointer<QWidget> m_content;
    QList<QWidget *> m_downloadButtons;
};
