#include "screens/pages/drive_state.h"

#include "desktop/file_drop.h"

DriveState::DriveState(QString workspace, QString startPath, QObject *parent)
    : QObject(parent), path(std::move(startPath)),
      m_workspace(workspace.isEmpty() ? QStringLiteral("drive") : std::move(workspace))
{
}

kjson::Object DriveState::labels() const
{
    return ui ? ui->labels : kjson::Object();
}

void DriveState::beginLoad()
{
    loading = true;
    Q_EMIT changed();
}

void DriveState::close(const QWidget *screen)
{
    m_closed = true;
    if (KFileDrop::hasInstance())
        KFileDrop::instance().remove(screen);
}

QString driveLabel(const kjson::Object &labels, const QString &key, const QString &fallback)
{
    const QString text =
        kjson::str(kjson::at(labels, (QStringLiteral("velmar_drive_") + key).toStdString()));
    return text.isEmpty() ? fallback : text;
}
