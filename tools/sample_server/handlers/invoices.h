#pragma once

#include "sample_server.h"

#include <QJsonArray>
#include <QString>

/// How many invoices of the workspace at `host` wait for the signed-in user's stamp now (the
/// hub's and the approvals inbox's "invoices" count follow the decisions).
int kSampleInvoicesAwaiting(KSampleServer &server, const QString &host);

/// `extras` (the hub's `approval_extras` or the inbox's `extra`) with the counts of the
/// management pages' entries following their decisions: "invoices" (`kSampleInvoicesAwaiting`),
/// "payments" (`kSamplePaymentsAwaiting`) and "registrations" (`kSampleRegistrationsPending`).
QJsonArray kSampleFollowApprovals(KSampleServer &server, const QString &host, QJsonArray extras);
