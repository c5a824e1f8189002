#pragma once

#include "sample_server.h"

#include <QString>

/// How many registrations of the workspace at `host` still wait for a decision (the hub's and
/// the approvals inbox's "registrations" count follow the decisions).
int kSampleRegistrationsPending(KSampleServer &server, const QString &host);
