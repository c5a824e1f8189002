/*
 * Detaches a reply from its receiver before aborting it, because `abort()` emits `finished()`
 * synchronously.
 */
#include "core/reply_drop.h"

void kDropReply(QPointer<QNetworkReply> &reply, QObject *receiver)
{
    if (!reply)
        return;
    QNetworkReply *dropped = reply;
    reply = nullptr;
    dropped->disconnect(receiver);
    if (dropped->isRunning())
        dropped->abort();
    dropped->deleteLater();
}
