#include "ui/theme/reduced_motion.h"

#include "ui/theme/motion.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

KReducedMotion &KReducedMotion::instance()
{
    static auto *self = new KReducedMotion;
    return *self;
}

KReducedMotion::KReducedMotion() : QObject(QCoreApplication::instance())
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (tool.isEmpty())
        return;
    auto *process = new QProcess(this);
    connect(process, &QProcess::finished, this, [this, process](int code) {
        const bool off =
            code == 0 && process->readAllStandardOutput().trimmed() == QByteArrayLiteral("false");
        process->deleteLater();
        if (off != m_desktopOff) {
            m_desktopOff = off;
            Q_EMIT changed();
        }
    });
    connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
    process->start(tool, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                          QStringLiteral("enable-animations")});
}

bool KReducedMotion::active() const
{
    return !KMotion::enabled() || m_desktopOff;
}
