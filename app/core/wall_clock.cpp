#include "core/wall_clock.h"

#include "core/host_rules.h"
#include "core/timers.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>

namespace {

struct Stand {
    qint64 atMs = 0;     ///< the stood wall time
    qint64 steadyMs = 0; ///< `KTimers::now` when it was stood
};

Stand &stand()
{
    static Stand value;
    return value;
}

} // namespace

qint64 KWallClock::nowMs()
{
    const Stand &stood = stand();
    if (stood.atMs < 1)
        return QDateTime::currentMSecsSinceEpoch();
    return stood.atMs + (KTimers::now() - stood.steadyMs);
}

void KWallClock::standAt(qint64 utcMs)
{
    stand() = utcMs < 1 ? Stand{} : Stand{utcMs, KTimers::now()};
}

bool KWallClock::standForDevelopment(const QString &devHosts, const QString &sampleNow)
{
    if (devHosts.trimmed().isEmpty() || sampleNow.trimmed().isEmpty())
        return false;
    // Every mapped host goes to this machine: the run talks to the sample server only.
    for (const QString &pair : devHosts.split(u',', Qt::SkipEmptyParts)) {
        if (!KHostRules::isLoopbackHost(QUrl(pair.section(u'=', 1).trimmed()).host()))
            return false;
    }
    const QDateTime at = QDateTime::fromString(sampleNow.trimmed(), Qt::ISODate);
    if (!at.isValid())
        return false;
    standAt(at.toMSecsSinceEpoch());
    return true;
}
