/*
 * Defines the logging category declared in the header, named "brisel.shell".
 */
#include "shell/shell_log.h"

Q_LOGGING_CATEGORY(lcAppShell, "brisel.shell")
