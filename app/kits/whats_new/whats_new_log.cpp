/*
 * Defines the kit's logging category, filterable by the name "brisel.whats_new".
 */
#include "kits/whats_new/whats_new_log.h"

Q_LOGGING_CATEGORY(lcWhatsNew, "brisel.whats_new")
