#pragma once

#include <QLoggingCategory>

// Logging of the UI runtime (navigators, overlays, screens); lines carry "[ui]".
Q_DECLARE_LOGGING_CATEGORY(lcUiRuntime)
