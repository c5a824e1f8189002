#pragma once

#include <QLoggingCategory>

// Lines of the help wiki begin with "velmar_wiki: ".
Q_DECLARE_LOGGING_CATEGORY(lcWiki)
