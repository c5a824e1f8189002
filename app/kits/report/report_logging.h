#pragma once

#include <QLoggingCategory>

// Developer log of the problem-report kit; lines begin with "[report]".
Q_DECLARE_LOGGING_CATEGORY(lcReport)
