#pragma once

#include <QLoggingCategory>

// Logging of the program's start, root view and mobile shell; lines carry "[app]" or "[shell]".
Q_DECLARE_LOGGING_CATEGORY(lcAppShell)
