#pragma once

#include <QLoggingCategory>

// One logging category per component. Lines carry the component prefix ("[http] …").
// Tokens, passwords, tickets and one-time codes are never logged.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)
