#include "screens/reports/report_panel.h"

#include "core/detach.h"
#include "core/session.h"
#include "ui/kit/kit_label.h"
#include "ui/theme/lucide.h"

#include <QPushButton>
#include <QVBoxLayout>

// The list face: its header (title and the new-report button), then the rows' area. The rows,
// tabs and search of the list are drawn by their own face; until then the area shows the
// failure of the last load, if any.
QWidget *ReportPanelHome::listView()
{
    const ReportPanelPalette pal = palette();
    auto *face = new QWidget;
    face->setObjectName(QStringLiteral("report-panel-list"));
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *title = new KKitLabel(t(QStringLiteral("rpanel_my_reports")), 17, QFont::Bold, pal.text());
    title->setObjectName(QStringLiteral("report-panel-title"));
    QList<QWidget *> actions;
    if (KSession::instance().can(QStringLiteral("bug_reports.create"))) {
        auto *add = new QPushButton(KLucide::icon(QStringLiteral("plus"), Qt::white, 16),
                                    t(QStringLiteral("rpanel_new_report")));
        add->setObjectName(QStringLiteral("report-panel-new"));
        add->setCursor(Qt::PointingHandCursor);
        add->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;"
                                          "border-radius:10px;padding:6px 12px;font-weight:600;}")
                               .arg(kReportPanelAccent.name()));
        connect(add, &QPushButton::clicked, this, [this] {
            kDetach(newReport(), QStringLiteral("opening the report composer"));
        });
        actions.append(add);
    }
    column->addWidget(header(title, actions, nullptr));
    if (m_listError && !m_loading) {
        auto *retry = new QPushButton(t(QStringLiteral("rpanel_retry")));
        retry->setObjectName(QStringLiteral("report-panel-retry"));
        connect(retry, &QPushButton::clicked, this, [this] {
            kDetach(loadList(), QStringLiteral("loading the report panel list"));
        });
        column->addWidget(stateBox(QStringLiteral("cloud_off"), t(QStringLiteral("rpanel_load_fail")), retry), 1);
    } else {
        column->addStretch(1);
    }
    return face;
}
