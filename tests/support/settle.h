#pragma once

#include "test_support.h"

#include "core/http_transport.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>

/// The requests of the shared HTTP transport still waiting for their answer, event streams
/// aside.
inline int kOpenRequests()
{
    if (!KHttpTransport::hasInstance())
        return 0;
    const QList<QNetworkReply *> replies =
        KHttpTransport::instance().manager()->findChildren<QNetworkReply *>(
            Qt::FindDirectChildrenOnly);
    int open = 0;
    for (const QNetworkReply *reply : replies) {
        if (!reply->isFinished() &&
            reply->request().rawHeader("Accept") != QByteArrayLiteral("text/event-stream"))
            ++open;
    }
    return open;
}

/// `kSettle` for a test that holds answers back on purpose: drains the event loop and waits
/// until at most `held` requests are still open, so a request the test did not expect keeps
/// the count above and the check fails. False when more than `held` answers are still missing
/// after `timeoutMs`.
[[nodiscard]] inline bool kSettleHolding(int held, int timeoutMs = 5000)
{
    QElapsedTimer spent;
    spent.start();
    for (;;) {
        kDrainEvents();
        if (kOpenRequests() <= held)
            return true;
        const int left = int(timeoutMs - spent.elapsed());
        if (left <= 0 || !kWaitFor([held] { return kOpenRequests() <= held; }, left))
            return false;
    }
}
