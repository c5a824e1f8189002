#pragma once

#include <QNetworkReply>
#include <QPointer>

class QObject;

/// Lets go of a long-lived reply (a stream or a long poll): `reply` is cleared first, so the
/// reply's own signals cannot reach `receiver` again, then the reply is aborted while it runs
/// and deleted later. Does nothing when `reply` is already gone. UI thread.
void kDropReply(QPointer<QNetworkReply> &reply, QObject *receiver);
