#pragma once

#include <QString>
#include <QtGlobal>

/// The wall clock the television views' header clocks read (and measure a server's clock
/// against): the system clock. A development run against the sample workspace may stand it at
/// the time the sample server is stood at, so a picture at a stood time shows that time on the
/// televisions too; it then runs on with the timers' clock (`KTimers::now`) from that moment.
/// UI thread.
class KWallClock final {
public:
    /// Milliseconds since the epoch, UTC.
    [[nodiscard]] static qint64 nowMs();
    /// Stands the clock at `utcMs` from now on; 0 gives it back to the system clock.
    static void standAt(qint64 utcMs);
    /// The development stand: `sampleNow` (an ISO date and time with its offset) when `devHosts`
    /// maps hosts to a local server, so a real workspace's clock is never moved. True when the
    /// clock was stood.
    static bool standForDevelopment(const QString &devHosts, const QString &sampleNow);
};
