/*
 * Keeps the drive's folder path, workspace, page model and loading flag, and turns label keys into
 * text with a fallback.
 */
#include "screens/pages/drive_state.h"

#include "desktop/file_drop.h"

DriveState::DriveState(QString workspace, QString startPath, QObject *parent)
    : QObject(parent), path(std::move(startPath)),
      m_workspace(workspace.isEmpty() ? QStringLiteral("drive") : std::move(workspace))
{
}

area::pages::DriveLabels DriveState::labels() const
{
    return ui ? ui->labels : area::pages::DriveLabels();
}

void DriveState::beginLoad()
{
    // Set before the signal, so directly connected slots already see the load running.
    loading = true;
    Q_EMIT changed();
}

void DriveState::close(const QWidget *screen)
{
    m_closed = true;
    // Without a drop handler there is nothing to unregister, so `instance()` isn't called.
    if (KFileDrop::hasInstance())
        KFileDrop::instance().remove(screen);
}

QString driveLabel(const area::pages::DriveLabels &labels, const QString &key,
                   const QString &fallback)
{
    // Key "log" reads "velmar_drive_log"; a label present but empty also gives the fallback.
    const QString text = labels.value(QStringLiteral("velmar_drive_") + key);
    return text.isEmpty() ? fallback : text;
}
