#pragma once

#include "screens/pages/model/drive_page.h"

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

/// What the company drive shows between loads: the workspace ("drive" when empty), the page
/// model, the entries of the shown folder or search, the folder, the search text, the last
/// failure's message, the flags of loads and writes, the upload's progress, the load number
/// and the sort. Owned by its screen (a child object); UI thread. The screen changes the fields
/// and calls `notify()`, which emits `changed`.
class DriveState final : public QObject {
    Q_OBJECT
public:
    /// Sort keys of `sortBy`.
    enum Sort { ByName = 0, BySize = 1, ByTime = 2 };

    DriveState(QString workspace, QString startPath, QObject *parent = nullptr);

    [[nodiscard]] const QString &workspace() const { return m_workspace; }

    std::optional<area::pages::DrivePage> ui;
    QList<area::pages::DriveEntry> entries;
    QString path;
    QString searchText;
    std::optional<QString> errorText;
    bool loading = true;
    bool limited = false;
    bool writing = false;
    bool confirmed = false;
    int uploadTotal = 0;
    int uploadDone = 0;
    int sortBy = ByName;
    bool ascending = true;

    /// The drive's display labels (the page model's `labels`; empty without one).
    [[nodiscard]] area::pages::DriveLabels labels() const;
    /// The upload limit of the page model (`area::pages::kDriveMaxUpload` without one).
    [[nodiscard]] std::optional<qint64> uploadCap() const
    {
        return ui ? ui->uploadCap : std::optional<qint64>(area::pages::kDriveMaxUpload);
    }
    /// A load starts (the screen's load cycle drops the answers of older ones).
    void beginLoad();
    void notify() { Q_EMIT changed(); }
    /// The screen closes: `screen` stops taking dropped files.
    void close(const QWidget *screen);
    [[nodiscard]] bool closed() const { return m_closed; }

Q_SIGNALS:
    void changed();

private:
    QString m_workspace;
    bool m_closed = false;
};

/// The drive label "velmar_drive_<key>" of `labels` as plain text, or `fallback` when it is
/// missing or empty.
[[nodiscard]] QString driveLabel(const area::pages::DriveLabels &labels, const QString &key,
                                 const QString &fallback = {});
