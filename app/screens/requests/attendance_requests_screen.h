#pragma once

#include "core/json.h"
#include "screens/requests/model/attendance_requests_page.h"
#include "screens/requests/requests.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QString>

#include <optional>

/// A read-only list of attendance requests of one scope (the route gives "mine"): date, what
/// was asked, the person, the reason and the state of each, under a note that requests are
/// handled on the web. It stands in for the approvals inbox for users whose module hub offers
/// no approvals.
///
/// Every load shows the progress indicator in place of the list; a failed load shows the
/// failed-load pane. Owned by its navigator page; UI thread.
class AttendanceRequestsScreen final : public KScreen {
    Q_OBJECT
public:
    explicit AttendanceRequestsScreen(QString scope, QWidget *parent = nullptr);

    [[nodiscard]] const QString &scope() const { return m_scope; }
    [[nodiscard]] const std::optional<AttendanceRequestsPage> &page() const { return m_page; }

    /// The grey detail line of a request ("" when there is none).
    [[nodiscard]] static QString detailLine(const AttendanceRequestItem &request);
    /// The tone word of the status chip in the program's tone map: "success" approved,
    /// "danger" rejected, "pending" pending, "neutral" otherwise.
    [[nodiscard]] static QStringView statusTone(const QString &status);
    /// The status chip's text in the session's language; a status the client does not know
    /// shows as the server wrote it.
    [[nodiscard]] static QString statusText(const QString &status);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    QWidget *requestCard(const AttendanceRequestItem &request);

    QString m_scope;
    std::optional<AttendanceRequestsPage> m_page;
    KScreenFrame m_frame;
};
