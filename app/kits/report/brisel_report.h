#pragma once

#include "kits/report/report_config.h"

class QWidget;

/// The application's problem-report configuration, built from the session at the moment:
/// app "brisel", this build's version and number, the core host's report site, the session's
/// token and language, and the system browser as URL opener. UI thread.
[[nodiscard]] VelmarReportConfig briselReportConfig();

/// Wraps the window content in the screen capture and the Ctrl+Shift+R shortcut; returns the
/// wrapper that takes the content's place.
[[nodiscard]] QWidget *briselWrapForReports(QWidget *content);
