/*
 * Gathers the problem-report settings from build constants, configuration and session, and wraps
 * the window content for reporting.
 */
#include "kits/report/report.h"

#include "brisel_build_config.h"
#include "core/config.h"
#include "core/session.h"
#include "kits/report/report_capture.h"
#include "kits/report/report_entry.h"

#include <QDesktopServices>

namespace {

QCoro::Task<void> openInBrowser(QUrl url)
{
    QDesktopServices::openUrl(url);
    co_return;
}

} // namespace

VelmarReportConfig briselReportConfig()
{
    VelmarReportConfig config;
    config.appId = QStringLiteral("brisel");
    config.version = QString::fromUtf8(brisel::build::kVersion);
    config.build = QString::fromUtf8(brisel::build::kBuildNumber);
    config.baseUrl = KConfig::coreBaseUrl();
    config.headers = &KConfig::credentialHeaders;
    config.urlOpener = openInBrowser;
    config.language = KSession::hasInstance() ? KSession::instance().lang() : QStringLiteral("pt");
    return config;
}

QWidget *briselWrapForReports(QWidget *content)
{
    // The function is passed, not its result, so the configuration is built again at each report
    // and follows a changed language. The capture wrapper is the outer one, so `capture` draws the
    // shortcut widget with its content.
    return new VelmarReportCapture(new VelmarReportShortcut(briselReportConfig, content));
}
