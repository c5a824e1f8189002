#pragma once

#include <QLoggingCategory>

// Lines of the what's-new kit begin with "velmar_whats_new: ".
Q_DECLARE_LOGGING_CATEGORY(lcWhatsNew)
