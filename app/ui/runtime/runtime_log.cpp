/*
 * Defines the logging category that the header declares for its includers.
 */
#include "ui/runtime/runtime_log.h"

Q_LOGGING_CATEGORY(lcUiRuntime, "brisel.ui.runtime")
