/*
 * Combines the program's motion factor with a desktop setting read once by a background gsettings
 * process. The first call of instance starts that read; its answer updates the flag and emits
 * changed only when the value differs.
 */
#include "ui/theme/reduced_motion.h"

#include "ui/theme/motion.h"

#include <QProcess>
#include <QStandardPaths>

KReducedMotion &KReducedMotion::instance()
{
    KReducedMotion &self = KSingleInstance::instance();
    self.readDesktop();
    return self;
}

bool KReducedMotion::current()
{
    // Without an instance the factor alone answers, and no desktop read is started.
    return hasInstance() ? instance().active() : !KMotion::enabled();
}

KReducedMotion::~KReducedMotion()
{
    // A read still running ends with its owner and reports nothing.
    if (m_reading) {
        // Disconnecting first keeps the signals caused by the kill from running the handlers on an
        // object being destroyed.
        m_reading->disconnect(this);
        m_reading->kill();
        m_reading->waitForFinished(1000);
    }
}

void KReducedMotion::readDesktop()
{
    if (m_read)
        return;
    // Set before the lookup, so a missing tool is not searched for again.
    m_read = true;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (tool.isEmpty())
        return;
    m_reading = new QProcess(this);
    QProcess *process = m_reading;
    connect(process, &QProcess::finished, this, [this, process](int code) {
        // A non-zero exit code, or output other than "false", counts as animations on.
        const bool off =
            code == 0 && process->readAllStandardOutput().trimmed() == QByteArrayLiteral("false");
        m_reading = nullptr;
        process->deleteLater();
        if (off != m_desktopOff) {
            m_desktopOff = off;
            Q_EMIT changed();
        }
    });
    connect(process, &QProcess::errorOccurred, this, [this, process] {
        m_reading = nullptr;
        process->deleteLater();
    });
    process->start(tool, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                          QStringLiteral("enable-animations")});
}

bool KReducedMotion::active() const
{
    return !KMotion::enabled() || m_desktopOff;
}
