/*
 * Defines the HTTP log category, which logging rules address as "brisel.http".
 */
#include "core/logging.h"

Q_LOGGING_CATEGORY(lcHttp, "brisel.http")
