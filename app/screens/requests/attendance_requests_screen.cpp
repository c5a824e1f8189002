/*
 * Fetches the requests of one scope and shows them as a column of cards. load() puts a progress
 * view in place of the body, stores the answer in m_page and calls render(), which builds a new
 * content widget with a card per item and hands it to the frame. The static helpers turn an item's
 * kind, times and status into the texts and tones that requestCard() places. The screen only
 * displays; nothing here changes a request.
 */
#include "screens/requests/attendance_requests_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "l10n/s.h"
#include "screens/requests/model/endpoints.h"
#include "screens/requests/requests.h"
#include "screens/requests/requests_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

/// Plain text in at most `lines` lines, the last one cut with "…".
class ClippedText final : public QWidget {
public:
    // Takes whatever width it is offered and derives its height from that, so a long text makes
    // the card taller, up to the line limit, rather than wider.
    ClippedText(QString text, int lines, QWidget *parent = nullptr)
        : QWidget(parent), m_text(std::move(text)), m_lines(lines)
    {
        setFont(KKitStyle::font(requests_type::kClippedTextSetPx));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The painted lines may be cut, and a widget that paints itself exposes no text, so screen
        // readers get the whole text here.
        setAccessibleName(m_text);
    }
    [[nodiscard]] const QString &text() const { return m_text; }
    // Makes layouts ask heightForWidth() for the real width; otherwise they would go by
    // sizeHint(), which is worked out for a width of 200.
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // The same split as in paintEvent(), so the height fits the lines drawn. With a line
        // height of 18, three lines take 54 pixels, and a split that yields no lines still takes
        // 18.
        const qsizetype count = KRecordRowPaint::elidedLines(m_text, font(), width, m_lines).size();
        return int(qMax<qsizetype>(1, count)) * fontMetrics().height();
    }
    [[nodiscard]] QSize sizeHint() const override { return {200, heightForWidth(200)}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(KRequestPalette::kInk);
        int y = 0;
        const int line = fontMetrics().height();
        // Split anew on each paint, since a resize can move the line breaks.
        for (const QString &text : KRecordRowPaint::elidedLines(m_text, font(), width(), m_lines)) {
            p.drawText(QRect(0, y, width(), line), Qt::AlignLeft | Qt::AlignVCenter, text);
            y += line;
        }
    }

private:
    QString m_text;
    int m_lines;
};

} // namespace

// Sets up the frame only; the list arrives with load(), which sends the scope to the server
// unchanged.
AttendanceRequestsScreen::AttendanceRequestsScreen(QString scope, QWidget *parent)
    : KScreen(parent), m_scope(std::move(scope))
{
    setObjectName(QStringLiteral("AttendanceRequestsScreen"));
    setAutoFillBackground(true);
    // While the error stands the previous list is not shown.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    KScreenFrameOptions frame;
    frame.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("ar"), frame);
    m_frame.loading->setObjectName(QStringLiteral("ar-loading"));
    m_frame.bar->setTitle(S::t(QStringLiteral("att_requests")));
}

// Picks the line by kind: minutes for overtime, the type for an absence (its period if no type is
// given), and for other kinds the two times, as in "09:00 – 18:00". A blank line comes back empty,
// and requestCard() then leaves the label out.
QString AttendanceRequestsScreen::detailLine(const AttendanceRequestItem &request)
{
    const QString &kind = request.kind;
    QString line;
    if (kind == u"overtime") {
        line = kMinutes(int(request.minutes));
    } else if (kind == u"absence") {
        line = request.attendanceType.value_or(request.period);
    } else {
        line = request.requestedInTime + QStringLiteral(" – ") + request.requestedOutTime;
    }
    return line.trimmed().isEmpty() ? QString() : line;
}

// The returned view points at string literals, which live as long as the program, so it does not
// depend on the argument. A cancelled request and an unknown status both get the neutral tone.
QStringView AttendanceRequestsScreen::statusTone(const QString &status)
{
    if (status == u"approved")
        return u"success";
    if (status == u"rejected")
        return u"danger";
    if (status == u"pending")
        return u"pending";
    return u"neutral";
}

QString AttendanceRequestsScreen::statusText(const QString &status)
{
    // Only the listed statuses lead to a translation: "approved" looks up
    // att_request_status_approved. Any other status is shown as received.
    for (const char *known : {"pending", "approved", "rejected", "cancelled"}) {
        if (status == QLatin1String(known))
            return S::t(QStringLiteral("att_request_status_") + QLatin1String(known));
    }
    return status;
}

QCoro::Task<void> AttendanceRequestsScreen::load(KLoadTicket ticket)
{
    // The whole body is the progress indicator while a load runs.
    m_frame.showLoading();
    // The old list has just left the view, so the load cycle must not count it as content if this
    // load fails.
    loadCycle().setHasContent(false);
    kjson::Object query;
    query["scope"] = kjson::jstr(m_scope);
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::requests::endpoints::kAttendanceRequests.url(), query);
    kjson::Object answer = co_await std::move(request);
    // A late answer of a superseded load must not replace the newer list.
    if (!ticket)
        co_return;
    m_page = AttendanceRequestsPage::fromJson(answer);
    render();
}

// Runs after load() has filled m_page, which it reads. The content is built anew each time, so no
// card keeps data of an earlier answer.
void AttendanceRequestsScreen::render()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ar-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceS);
    KKitLabel *note = kKitText(S::t(QStringLiteral("att_requests_web_only")),
                               requests_type::kAttendanceRequestsScreenNoteNormalPx, QFont::Normal,
                               KRequestPalette::kGrey);
    note->setObjectName(QStringLiteral("ar-note"));
    column->addWidget(note);
    const QList<AttendanceRequestItem> &items = m_page->items;
    // With no items the placeholder stands in and the loop below adds nothing; the note above
    // shows in both cases.
    if (items.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("att_no_records")),
                                 KIcons::named(QStringLiteral("inbox"), KTheme::kMuted));
        empty->setObjectName(QStringLiteral("ar-empty"));
        column->addWidget(empty);
    }
    for (const AttendanceRequestItem &item : items)
        column->addWidget(requestCard(item));
    // Takes up the spare height, so that a few cards stay at the top instead of spreading out.
    column->addStretch(1);
    m_frame.showContent(content);
}

// Puts icon, texts and status chip in one row. Kinds other than overtime and absence keep the
// calendar icon, in line with detailLine(), which shows their times.
QWidget *AttendanceRequestsScreen::requestCard(const AttendanceRequestItem &request)
{
    const QString &kind = request.kind;
    QString icon = QStringLiteral("edit_calendar");
    if (kind == u"overtime")
        icon = QStringLiteral("more_time");
    else if (kind == u"absence")
        icon = QStringLiteral("event_busy");
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceM);
    auto *mark = new KIconView(KIcons::named(icon, KTheme::kMuted), 22, KTheme::kMuted);
    // The object name carries the icon, not the kind: an overtime card gets ar-kind-more_time.
    mark->setObjectName(QStringLiteral("ar-kind-") + icon);
    row->addWidget(mark, 0, Qt::AlignTop);
    auto *texts = new QWidget;
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    KKitLabel *dateLabel = kKitText(request.date, requests_type::kRequestCardDateLabelBoldPx,
                                    QFont::Bold, KRequestPalette::kInk);
    dateLabel->setObjectName(QStringLiteral("ar-date"));
    column->addWidget(dateLabel);
    const QString detail = detailLine(request);
    if (!detail.isEmpty()) {
        KKitLabel *label = kKitText(detail, requests_type::kRequestCardLabelNormalPx, QFont::Normal,
                                    KRequestPalette::kGrey);
        label->setObjectName(QStringLiteral("ar-detail"));
        column->addWidget(label);
    }
    const QString &person = request.personName;
    if (!person.isEmpty()) {
        KKitLabel *label = kKitText(person, requests_type::kRequestCardLabelNormalPx2,
                                    QFont::Normal, KRequestPalette::kGrey);
        label->setObjectName(QStringLiteral("ar-person"));
        column->addWidget(label);
    }
    const QString &reason = request.reason;
    if (!reason.isEmpty()) {
        // A reason can be long, so it is limited to 3 lines to keep one request from filling the
        // list.
        auto *label = new ClippedText(reason, 3);
        label->setObjectName(QStringLiteral("ar-reason"));
        column->addWidget(label);
    }
    KRequestViews::shareRow(texts);
    row->addWidget(texts, 1);
    const QString &status = request.status;
    auto *chip = new KChipLabel(statusText(status), kKitPill.withTone(statusTone(status)), {});
    // Keeps the chip at its own size; the width left over goes to the texts, which have the
    // stretch.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    chip->setObjectName(QStringLiteral("ar-status"));
    row->addWidget(chip, 0, Qt::AlignTop);
    auto *card = new KCard(body);
    card->setObjectName(QStringLiteral("ar-card"));
    return card;
}
