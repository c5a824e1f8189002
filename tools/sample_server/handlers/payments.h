#pragma once

#include "sample_server.h"

#include <QString>

/// How many payment statements of the workspace at `host` wait for the signed-in user's stamp
/// now (the hub's and the approvals inbox's "payments" count follow the decisions).
int kSamplePaymentsAwaiting(KSampleServer &server, const QString &host);
