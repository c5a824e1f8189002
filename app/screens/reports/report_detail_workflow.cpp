/*
 * Turns a user's decision about a report into a server request and shows the outcome. Buttons
 * built for the workflow panel start a coroutine, which asks in an overlay dialog and then sends
 * the choice by one of two routes: confirm, undo and reopen go through `act`, while triage, status
 * moves and minutes go through `post`. Both routes hold the screen's busy flag during the request,
 * and an answer from the server, accepted or refused, is followed by a silent reload. The screen
 * can be closed during a wait, so the coroutines hold it in a QPointer and test that before
 * touching members again. The link label, box and button helpers at the top supply the look.
 */
#include "l10n/failure_text.h"
#include "screens/reports/report_detail_parts.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/reports_palette.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "core/timers.h"
#include "l10n/s.h"
#include "screens/reports/model/endpoints.h"
#include "screens/reports/report_card_actions.h"
#include "screens/reports/report_common.h"
#include "screens/reports/reports_type.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <chrono>
#include <functional>

namespace {

// The controls that `_busy` disables carry this mark; a disabled status move keeps it off.
constexpr char kRdetStaysOff[] = "rdetStaysOff";

// A dialog page: its title, then `body`, then the buttons at the right.
QWidget *rdetDialog(const QString &title, QWidget *body, QList<QPushButton *> buttons,
                    const QString &key)
{
    auto *content = new QWidget;
    content->setObjectName(key);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(14);
    auto *heading = new KKitLabel(title, reports_type::kRdetDialogHeadingDemiBoldPx,
                                  QFont::DemiBold, KTheme::kText, content);
    heading->setObjectName(key + QStringLiteral("-title"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    // A null `body` is allowed and leaves a title with buttons. Otherwise the stretch of 1 gives
    // the body the spare height, so the buttons stay at the bottom edge.
    if (body)
        column->addWidget(body, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *button : buttons)
        row->addWidget(button);
    column->addLayout(row);
    return content;
}

QPlainTextEdit *rdetTextArea(const QString &placeholder, int minLines, int maxLines,
                             const QString &key)
{
    auto *edit = new QPlainTextEdit;
    edit->setObjectName(key);
    edit->setPlaceholderText(placeholder);
    // Heights follow the widget's own font, plus 14 pixels. With a line spacing of 16, a field of
    // 3 to 6 lines is between 16 * 3 + 14 = 62 and 16 * 6 + 14 = 110 pixels high; longer text
    // scrolls inside it.
    const int line = edit->fontMetrics().lineSpacing();
    edit->setMinimumHeight(line * minLines + 14);
    edit->setMaximumHeight(line * maxLines + 14);
    return edit;
}

} // namespace

// ---- small views

RdetLinkLabel::RdetLinkLabel(QString url, QWidget *parent)
    : KTappable(parent), m_url(std::move(url))
{
    setObjectName(QStringLiteral("report-detail-link"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_url.toHtmlEscaped());
    setAccessibleName(m_url);
    QFont f = font();
    f.setPixelSize(reports_type::kRdetLinkLabelPx);
    f.setUnderline(true);
    f.setBold(true);
    setFont(f);
    // Layouts ask for `heightForWidth` when the size policy carries this flag, so without it the
    // label would not grow to two lines in a narrow column.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Splits the address by measured width into at most two lines, breaking between any two characters
// because an address has no spaces to wrap at. If 40 equal characters fit, an address of 60 gives
// lines of 40 and 20, and one of 100 gives 40 and then the remaining 60 cut with an ellipsis. An
// empty address gives an empty list.
QStringList RdetLinkLabel::lines(int width) const
{
    // The floor of 20 pixels covers a label that has no real width yet.
    const QFontMetrics fm(font());
    const int room = std::max(20, width);
    QStringList out;
    QString rest = m_url;
    while (!rest.isEmpty() && out.size() < 2) {
        int n = rest.size();
        // Stops at one character even if that is wider than the room, so each pass consumes
        // something and the outer loop ends.
        while (n > 1 && fm.horizontalAdvance(rest.left(n)) > room)
            --n;
        // Text is left over after the second line, so the whole rest is elided rather than cut at
        // `n`; the ellipsis shows that the address goes on.
        if (out.size() == 1 && n < rest.size()) {
            out.append(fm.elidedText(rest, Qt::ElideRight, room));
            return out;
        }
        out.append(rest.left(n));
        rest = rest.mid(n);
    }
    return out;
}

int RdetLinkLabel::heightForWidth(int width) const
{
    // Uses the same `lines` split as painting, so the reserved height matches what is drawn. An
    // empty address still counts as one line, and 2 pixels are added below.
    return QFontMetrics(font()).lineSpacing() * int(std::max<qsizetype>(1, lines(width).size())) +
           2;
}

QSize RdetLinkLabel::sizeHint() const
{
    // The width stops at 480, and the height is worked out for that width. An address 300 pixels
    // long asks for 304 and one line; one of 900 asks for 480 and two lines.
    return {std::min(QFontMetrics(font()).horizontalAdvance(m_url) + 4, 480), heightForWidth(480)};
}

QSize RdetLinkLabel::minimumSizeHint() const
{
    return {40, QFontMetrics(font()).lineSpacing() + 2};
}

void RdetLinkLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(reportspal::kLink);
    const int line = QFontMetrics(font()).lineSpacing();
    int y = 0;
    // The split is done again at the current width on each paint, so a resize needs no cached
    // lines to be renewed.
    for (const QString &text : lines(width())) {
        p.drawText(QRect(0, y, width(), line), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += line;
    }
    paintFeedback(p);
}

RdetBox::RdetBox(const QString &key, QColor fill, QColor border, int radius, QWidget *parent)
    : QWidget(parent), m_fill(std::move(fill)), m_border(std::move(border)), m_radius(radius)
{
    setObjectName(key);
}

void RdetBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A fully transparent border means no pen at all, so the shape is just its fill.
    p.setPen(m_border.alpha() ? QPen(m_border, 1) : QPen(Qt::NoPen));
    p.setBrush(m_fill);
    // A pen 1 pixel wide is centred on the path. Moving the path in by half a pixel puts the whole
    // stroke inside the widget, where otherwise its outer half would be clipped and the line would
    // look thin.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

QWidget *rdetDivider()
{
    auto *line = new RdetBox(QString(), KTheme::kLine, Qt::transparent, 0);
    line->setFixedHeight(1);
    return line;
}

QPushButton *rdetButton(const QString &label, const QString &icon, const QColor &colour,
                        bool filled, const QString &key, int minHeight)
{
    auto *button = new QPushButton(kPlainButtonText(label));
    button->setObjectName(key);
    if (!icon.isEmpty())
        button->setIcon(KIcons::named(icon, filled ? QColor(Qt::white) : colour));
    button->setMinimumHeight(minHeight);
    button->setCursor(Qt::PointingHandCursor);
    // The disabled look is the same colour at 45% opacity, written as #AARRGGBB because the style
    // sheet needs the alpha: #204060 becomes #73204060.
    QColor faded = colour;
    faded.setAlphaF(0.45f);
    const QString rule =
        filled ? QStringLiteral("QPushButton{background:%1;color:white;font-weight:700;border:none;"
                                "border-radius:%3px;padding:0 14px;}"
                                "QPushButton:disabled{background:%2;}")
               : QStringLiteral("QPushButton{background:transparent;color:%1;font-weight:700;"
                                "border:1.5px solid %1;border-radius:%3px;padding:0 14px;}"
                                "QPushButton:disabled{color:%2;border-color:%2;}");
    // The two-argument `arg` fills %1 and %2 together, and the second call then fills the lowest
    // place left, %3, with the corner radius.
    button->setStyleSheet(
        rule.arg(colour.name(), faded.name(QColor::HexArgb)).arg(KTheme::kRadiusControl));
    return button;
}

// ---- the workflow panel

void ReportDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    // Panel buttons are replaced when the page is rebuilt, so the list holds QPointers and entries
    // whose widget has been deleted are skipped.
    for (const QPointer<QWidget> &control : m_busyControls) {
        // A control without the mark yields an invalid property, which reads as false, so it is
        // enabled again when the work ends. A status move marked as off stays disabled in both
        // directions.
        if (control)
            control->setEnabled(!busy && !control->property(kRdetStaysOff).toBool());
    }
    // The card on the latest reply can start the same actions as the panel, so it has to follow
    // the same busy state.
    if (m_cardActions)
        m_cardActions->setBusy(busy);
}

void ReportDetailScreen::toast(const QString &text, bool ok)
{
    KSnackBar::show(this, text, ok ? reportspal::kDone : reportspal::kFailure);
}

// Builds the panel from the loaded page and the user's rights, so `m_page` must hold a page here.
// The rights are tested separately, and one user may get several groups of buttons, in the order
// of the code below.
QWidget *ReportDetailScreen::workflowCard()
{
    const ReportDetailFacts &facts = m_page->facts;
    const bool awaiting = facts.awaiting;
    const bool confirmFlag = can().confirm;
    const bool onBehalf = can().confirmOnBehalf;
    const bool manage = can().manage;
    QPointer<ReportDetailScreen> self(this);
    // Registers a button with `setBusy`. One left out of this list would stay enabled while a
    // request runs.
    const auto track = [this](QPushButton *button) {
        m_busyControls.append(button);
        return button;
    };
    // A tap runs `act` on the screen unless it is busy by then.
    const auto onTap = [this, self](QPushButton *button, auto act, const QString &what) {
        // `std::invoke` accepts a member function pointer as well as a lambda taking the screen,
        // so `confirm` and `triage(true)` go through the same path. Busy is tested at the moment
        // of the click, since another control may have started an action after this button was
        // built.
        connect(button, &QPushButton::clicked, this, [self, act, what] {
            if (self && !self->m_busy)
                kDetach(std::invoke(act, self.data()), what);
        });
    };

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    if (awaiting) {
        QString text;
        QColor colour = reportspal::kLink;
        // The on-behalf notice wins over the ordinary confirm notice when the user has both
        // rights. Someone with neither sees the text that came with the page's facts.
        if (onBehalf) {
            text = l(QStringLiteral("on_behalf_notice"));
            colour = reportspal::kWaiting;
        } else if (confirmFlag) {
            text = l(QStringLiteral("confirm_notice"));
        } else {
            text = facts.awaitingNotice;
        }
        auto *alert = new KAlert(text, colour, KIcons::named(QStringLiteral("info"), colour));
        alert->setObjectName(QStringLiteral("report-detail-awaiting"));
        column->addWidget(alert);
    }
    // The button depends on `confirm` alone; the on-behalf right changes its wording. A user with
    // just the on-behalf right therefore sees the notice above without this button.
    if (confirmFlag) {
        QPushButton *button = track(rdetButton(
            l(onBehalf ? QStringLiteral("confirm_on_behalf") : QStringLiteral("confirm")),
            QStringLiteral("done_all"), reportspal::kDone, true,
            QStringLiteral("report-detail-confirm")));
        onTap(button, &ReportDetailScreen::confirm, QStringLiteral("confirming a report"));
        column->addWidget(button);
    }
    if (can().reopen) {
        QPushButton *button =
            track(rdetButton(l(QStringLiteral("reopen")), QStringLiteral("replay"),
                             reportspal::kProblem, false, QStringLiteral("report-detail-reopen")));
        onTap(button, &ReportDetailScreen::reopen, QStringLiteral("reopening a report"));
        column->addWidget(button);
    }
    if (can().approveTriage) {
        column->addWidget(new KAlert(l(QStringLiteral("approve_hint")), reportspal::kWaiting,
                                     KIcons::named(QStringLiteral("rule"), reportspal::kWaiting)));
        auto *row = new QHBoxLayout;
        row->setSpacing(KTheme::kSpaceS);
        QPushButton *approve = track(rdetButton(l(QStringLiteral("approve")), {}, reportspal::kDone,
                                                true, QStringLiteral("report-detail-approve")));
        QPushButton *decline =
            track(rdetButton(l(QStringLiteral("decline")), {}, reportspal::kWaiting, false,
                             QStringLiteral("report-detail-decline")));
        // `triage` needs an argument, so a lambda supplies it where the other buttons pass the
        // method itself.
        onTap(
            approve, [](ReportDetailScreen *screen) { return screen->triage(true); },
            QStringLiteral("approving a triage"));
        onTap(
            decline, [](ReportDetailScreen *screen) { return screen->triage(false); },
            QStringLiteral("declining a triage"));
        row->addWidget(approve, 1);
        row->addWidget(decline, 1);
        column->addLayout(row);
    }
    const QList<ReportDetailAction> &actions = m_page->actions;
    if (manage && !actions.isEmpty()) {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(8);
        int index = 0;
        for (const ReportDetailAction &entry : actions) {
            const QColor colour = KTheme::fromCss(entry.color, reportspal::kSlate);
            const bool disabled = entry.disabled;
            const bool current = entry.current;
            auto *button = new QPushButton;
            button->setObjectName(QStringLiteral("report-detail-status-") + entry.status);
            button->setAccessibleName(entry.label);
            button->setMinimumHeight(38);
            auto *inside = new QHBoxLayout(button);
            inside->setContentsMargins(10, 0, 10, 0);
            inside->setSpacing(KTheme::kSpaceS);
            auto *icon = new RFa(entry.icon, 13, colour);
            // This button's style sheet has no rule for the disabled state, so an unavailable move
            // is dimmed by hand: the icon gets 0.4 opacity here and the border 0.25 instead of
            // 0.60 below.
            if (disabled) {
                auto *dim = new QGraphicsOpacityEffect(icon);
                dim->setOpacity(0.4);
                icon->setGraphicsEffect(dim);
            }
            // The icon and the text are child widgets lying on the button. Without this attribute
            // they would be the target of the mouse press instead of the button.
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            inside->addWidget(icon);
            auto *text = new KKitLabel(entry.label, reports_type::kWorkflowCardTextDemiBoldPx,
                                       QFont::DemiBold, colour);
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            inside->addWidget(text, 1);
            QColor fill = colour;
            // The report's current status gets a 10% tint of its colour; the others have a fully
            // transparent background.
            fill.setAlphaF(current ? 0.10f : 0.0f);
            QColor border = colour;
            border.setAlphaF(disabled ? 0.25f : 0.60f);
            button->setStyleSheet(
                QStringLiteral("QPushButton{background:%1;color:%2;border:1.5px solid %3;"
                               "border-radius:%4px;}")
                    .arg(fill.name(QColor::HexArgb), colour.name(), border.name(QColor::HexArgb))
                    .arg(KTheme::kRadiusControl));
            // Must be set before the next `setBusy(false)`, which would otherwise enable an
            // unavailable move as soon as some other action finished.
            button->setProperty(kRdetStaysOff, disabled);
            button->setEnabled(!disabled);
            // The entry is captured by value: `entry` refers into `m_page`, and a reload may
            // replace that page while the button still exists.
            connect(button, &QPushButton::clicked, this, [self, entry] {
                if (self && !self->m_busy && !entry.disabled)
                    kDetach(self->setStatus(entry), QStringLiteral("moving a report"));
            });
            track(button);
            // Fills the grid two to a row: index 3 lands in row 1, column 1, and a fifth action
            // starts row 2 on the left.
            grid->addWidget(button, index / 2, index % 2);
            ++index;
        }
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        column->addLayout(grid);
    } else if (!manage && !confirmFlag && !awaiting) {
        // Shown to someone who can neither manage nor confirm, while the report is not awaiting
        // confirmation. A manager with an empty action list gets neither the grid nor this notice.
        auto *notice =
            new KKitLabel(l(QStringLiteral("owner_notice")),
                          reports_type::kWorkflowCardNoticeNormalPx, QFont::Normal, KTheme::kMuted);
        notice->setObjectName(QStringLiteral("report-detail-owner-notice"));
        notice->setWordWrap(true);
        column->addWidget(notice);
    }
    if (can().editMinutes) {
        QPushButton *button =
            track(rdetButton(l(QStringLiteral("minutes")), QStringLiteral("edit_note"),
                             reportspal::kSlate, false, QStringLiteral("report-detail-minutes")));
        onTap(button, &ReportDetailScreen::editMinutes, QStringLiteral("editing report minutes"));
        column->addWidget(button);
    }

    KPanelParams params;
    params.title = l(QStringLiteral("update_status"));
    params.icon = KIcons::named(QStringLiteral("published_with_changes"), KTheme::kChosen);
    params.trailing = new KChipLabel(facts.statusLabel,
                                     reportspal::kStatusPillCompact.tinted(
                                         KTheme::fromCss(facts.statusColor, reportspal::kSlate)));
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("report-detail-workflow"));
    return panel;
}

// ---- dialogs

QCoro::Task<bool> ReportDetailScreen::askYesNo(QString title, QString text, QString yes,
                                               QColor yesColour, QString key)
{
    auto *bodyLabel =
        new KKitLabel(text, reports_type::kAskYesNoBodyLabelNormalPx, QFont::Normal, KTheme::kText);
    bodyLabel->setWordWrap(true);
    QPushButton *no = rdetButton(S::t(QStringLiteral("common_cancel")), {}, KTheme::kMuted, false,
                                 key + QStringLiteral("-no"), 38);
    QPushButton *ok = rdetButton(yes, {}, yesColour, true, key + QStringLiteral("-yes"), 38);
    QWidget *content = rdetDialog(title, bodyLabel, {no, ok}, key);
    // The value given to `close` is what the awaited dialog yields. With `content` as the context
    // object, the connection ends together with the dialog.
    connect(no, &QPushButton::clicked, content, [content] { KOverlayHost::close(content, false); });
    connect(ok, &QPushButton::clicked, content, [content] { KOverlayHost::close(content, true); });
    KOverlayOptions options;
    options.objectName = key;
    options.maxWidth = 460;
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(this)->showDialog(content, options);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // A dialog that ends without a value counts as "no", the same as Cancel, so callers go on just
    // after an explicit yes.
    co_return answer && answer->toBool();
}

QCoro::Task<void> ReportDetailScreen::confirm()
{
    QPointer<ReportDetailScreen> self(this);
    QCoro::Task<bool> asking =
        askYesNo(l(QStringLiteral("confirm")), l(QStringLiteral("confirm_body")),
                 l(QStringLiteral("confirm")), reportspal::kDone,
                 QStringLiteral("report-detail-confirm-dialog"));
    const bool yes = co_await std::move(asking);
    // The screen may have gone while the dialog was open, so `self` is tested before `doConfirm`
    // is called on it.
    if (!self || !yes)
        co_return;
    QCoro::Task<void> confirming = doConfirm();
    co_await std::move(confirming);
}

QCoro::Task<void> ReportDetailScreen::doConfirm()
{
    // The tap handler tested busy before the dialog opened, but another action may have begun
    // while it was on show. Testing again here stops a second request from overlapping it.
    if (m_busy)
        co_return;
    QPointer<ReportDetailScreen> self(this);
    QCoro::Task<std::optional<ReportActionResult>> call = act(QStringLiteral("confirm"), {});
    const std::optional<ReportActionResult> answer = co_await std::move(call);
    // `act` gives no value when the screen went during the request. Past this point `this` is
    // still valid, so the success branch needs no further test.
    if (!answer)
        co_return;
    const ReportActionResult &result = *answer;
    if (result.ok) {
        KSnackBar::hide(this);
        const std::chrono::milliseconds offer = result.undoOffer();
        // The bar's own time is longer: the screen's timer ends the offer, so it lasts exactly
        // that long (and tests can move that clock).
        KSnackBar *bar = KSnackBar::show(
            this,
            result.message.isEmpty() ? S::t(QStringLiteral("rcard_confirmed")) : result.message,
            reportspal::kDone, int(offer.count()) + 60'000);
        bar->setObjectName(QStringLiteral("rcard-confirm-snack"));
        // Once the server has answered an undo with a bad request, `undoConfirm` sets this flag
        // and later confirmations on this screen show the bar without its undo button.
        if (!m_undoUnavailable) {
            bar->setAction(
                S::t(QStringLiteral("rcard_undo_action")),
                [self] {
                    if (self)
                        kDetach(self->undoConfirm(), QStringLiteral("undoing a confirmation"));
                },
                QStringLiteral("rcard-undo"));
        }
        // Set before the timer starts, so that the timeout closes the bar of the latest
        // confirmation. If that bar has already been deleted, the pointer is null and the timeout
        // does nothing.
        m_undoBar = bar;
        if (!m_undoTimer) {
            m_undoTimer = KTimers::make(this);
            m_undoTimer->setSingleShot(true);
            connect(m_undoTimer, &KTimer::timeout, this, [this] {
                if (m_undoBar)
                    m_undoBar->close();
            });
        }
        // With an offer of 10 seconds the bar is given 70,000 ms of its own and this timer 10,000,
        // so the timer is what closes it.
        m_undoTimer->start(offer);
    } else {
        QCoro::Task<void> refusal =
            showReportActionRefusal(this, result, KSession::instance().lang());
        co_await std::move(refusal);
        if (!self)
            co_return;
    }
    // Reached after success and after a refusal alike, because the report may differ from the
    // shown page in both cases. The file list is fetched too.
    QCoro::Task<void> reloading = reloadQuietly(true);
    co_await std::move(reloading);
}

// The result is empty when the screen has gone, whereas a refusal is a result whose `ok` is false;
// callers must keep the two apart.
QCoro::Task<std::optional<ReportActionResult>> ReportDetailScreen::act(QString action,
                                                                       kjson::Object extra)
{
    QPointer<ReportDetailScreen> self(this);
    setBusy(true);
    QCoro::Task<ReportActionResult> call = reportAction(m_id, std::move(action), std::move(extra));
    ReportActionResult result = co_await std::move(call);
    if (!self)
        co_return std::nullopt;
    // Busy ends as soon as the answer is in, before the caller shows a message or reloads. `post`
    // differs here: it stays busy through both.
    setBusy(false);
    co_return result;
}

QCoro::Task<void> ReportDetailScreen::undoConfirm()
{
    QPointer<ReportDetailScreen> self(this);
    QCoro::Task<std::optional<ReportActionResult>> call = act(QStringLiteral("undo_confirm"), {});
    const std::optional<ReportActionResult> answer = co_await std::move(call);
    if (!answer)
        co_return;
    const ReportActionResult &result = *answer;
    if (result.ok) {
        toast(result.message.isEmpty() ? S::t(QStringLiteral("rcard_undone")) : result.message);
    } else if (result.badRequest) {
        // A bad request is treated as the server not offering undo, which is remembered for later
        // confirmations. Other failures go to the common refusal display and leave the flag alone.
        m_undoUnavailable = true;
        toast(S::t(QStringLiteral("rcard_undo_unavailable")), false);
    } else {
        QCoro::Task<void> refusal =
            showReportActionRefusal(this, result, KSession::instance().lang());
        co_await std::move(refusal);
    }
    // Needed for the refusal branch, which waits and may outlive the screen.
    if (!self)
        co_return;
    QCoro::Task<void> reloading = reloadQuietly(true);
    co_await std::move(reloading);
}

QCoro::Task<void> ReportDetailScreen::reopen()
{
    QPointer<ReportDetailScreen> self(this);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    auto *hint = new KKitLabel(l(QStringLiteral("reopen_hint")), reports_type::kReopenHintNormalPx,
                               QFont::Normal, KTheme::kMuted);
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addWidget(new KKitLabel(l(QStringLiteral("reopen_label")), reports_type::kReopenBoldPx,
                                    QFont::Bold, KTheme::kText));
    QPlainTextEdit *field = rdetTextArea(l(QStringLiteral("reopen_placeholder")), 3, 6,
                                         QStringLiteral("report-detail-reopen-reason"));
    column->addWidget(field);
    QPushButton *no = rdetButton(S::t(QStringLiteral("common_cancel")), {}, KTheme::kMuted, false,
                                 QStringLiteral("report-detail-reopen-dialog-no"), 38);
    QPushButton *ok = rdetButton(l(QStringLiteral("reopen")), {}, reportspal::kProblem, true,
                                 QStringLiteral("report-detail-reopen-dialog-yes"), 38);
    QWidget *content = rdetDialog(l(QStringLiteral("reopen_title")), body, {no, ok},
                                  QStringLiteral("report-detail-reopen-dialog"));
    // The text is looked up now and captured as a string, so the click handler needs nothing from
    // the screen.
    const QString required = l(QStringLiteral("reopen_required"));
    connect(no, &QPushButton::clicked, content,
            [content] { KOverlayHost::close(content, std::nullopt); });
    connect(ok, &QPushButton::clicked, content, [content, field, required] {
        // Trimming comes first, so a reason made of spaces and line breaks counts as empty. The
        // dialog then stays open with a message and keeps what was typed.
        const QString reason = field->toPlainText().trimmed();
        if (reason.isEmpty()) {
            KSnackBar::show(content, required, KSnackTone::Failure);
            return;
        }
        KOverlayHost::close(content, reason);
    });
    KOverlayOptions options;
    options.objectName = QStringLiteral("report-detail-reopen-dialog");
    options.maxWidth = 460;
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(this)->showDialog(content, options);
    // A QCoro task runs at once up to its first suspension, so `showDialog` has already started
    // when the focus is set. After the `co_await` it would be too late, as the dialog has closed
    // by then.
    field->setFocus();
    const std::optional<QVariant> answer = co_await std::move(shown);
    if (!self || !answer)
        co_return;
    const QString reason = answer->toString();
    // An answer that carries no text also ends here, so no request goes out without a reason.
    if (reason.isEmpty())
        co_return;
    QCoro::Task<bool> reopening = doReopen(reason);
    co_await std::move(reopening);
}

// Returns true just when the server accepted the reopening. False covers a screen that is busy,
// one that went during the request, and a refusal.
QCoro::Task<bool> ReportDetailScreen::doReopen(QString reason)
{
    if (m_busy)
        co_return false;
    QPointer<ReportDetailScreen> self(this);
    kjson::Object extra;
    extra["reopen_reason"] = kjson::jstr(reason);
    QCoro::Task<std::optional<ReportActionResult>> call = act(QStringLiteral("reopen"), extra);
    const std::optional<ReportActionResult> answer = co_await std::move(call);
    if (!answer)
        co_return false;
    const ReportActionResult &result = *answer;
    if (result.ok) {
        toast(result.message.isEmpty() ? S::t(QStringLiteral("rcard_reopened")) : result.message);
    } else {
        QCoro::Task<void> refusal =
            showReportActionRefusal(this, result, KSession::instance().lang());
        co_await std::move(refusal);
    }
    if (self) {
        QCoro::Task<void> reloading = reloadQuietly(true);
        co_await std::move(reloading);
    }
    // `result` refers to `answer` in the coroutine's own frame, so it can be read even if the
    // screen has gone by now.
    co_return result.ok;
}

QCoro::Task<void> ReportDetailScreen::triage(bool approve)
{
    QPointer<ReportDetailScreen> self(this);
    const QString label = l(approve ? QStringLiteral("approve") : QStringLiteral("decline"));
    // The button's label serves as the title and as the yes button, so the dialog names the
    // decision being made.
    QCoro::Task<bool> asking = askYesNo(label, l(QStringLiteral("approve_hint")), label,
                                        approve ? reportspal::kDone : reportspal::kWaiting,
                                        QStringLiteral("report-detail-triage-dialog"));
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    kjson::Object body;
    body["action"] = approve ? "approve" : "decline";
    QCoro::Task<void> posting = post(std::move(body));
    co_await std::move(posting);
}

// The entry is taken by value because the coroutine goes on after the click handler has returned,
// and a reload may replace the page's action list meanwhile.
QCoro::Task<void> ReportDetailScreen::setStatus(ReportDetailAction entry)
{
    QPointer<ReportDetailScreen> self(this);
    const QString status = entry.status;
    const QString label = entry.label;
    kjson::Object body;
    body["action"] = "status";
    body["status"] = kjson::jstr(status);
    // Moves that need minutes ask for them in a dialog whose Save button is also the confirmation;
    // the others get a plain yes or no question.
    if (entry.needsMinutes) {
        const int current = int(m_page ? m_page->facts.resolutionMinutes : 0);
        QCoro::Task<std::optional<Minutes>> asking = minutesDialog(current, label, true);
        const std::optional<Minutes> given = co_await std::move(asking);
        if (!self || !given)
            co_return;
        body["resolution_minutes"] = given->minutes;
        // Empty notes are left out of the request instead of being sent as blank strings.
        if (!given->note.isEmpty())
            body["release_note"] = kjson::jstr(given->note);
        if (!given->comment.isEmpty())
            body["resolution_comment"] = kjson::jstr(given->comment);
    } else {
        // For report 42 and a move labelled Done the question reads "#42 → Done".
        QCoro::Task<bool> asking = askYesNo(label, QStringLiteral("#%1 → %2").arg(m_id).arg(label),
                                            S::t(QStringLiteral("common_ok")), KTheme::kChosen,
                                            QStringLiteral("report-detail-status-dialog"));
        const bool yes = co_await std::move(asking);
        if (!self || !yes)
            co_return;
    }
    QCoro::Task<void> posting = post(std::move(body));
    co_await std::move(posting);
}

QCoro::Task<std::optional<ReportDetailScreen::Minutes>>
ReportDetailScreen::minutesDialog(int current, QString title, bool withNotes)
{
    QPointer<ReportDetailScreen> self(this);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(new KKitLabel(l(QStringLiteral("minutes_label")),
                                    reports_type::kMinutesDialogBoldPx, QFont::Bold,
                                    KTheme::kText));
    auto *row = new QHBoxLayout;
    // A report without recorded minutes, where `current` is 0, starts with 15 in the field; one
    // with 40 starts with 40.
    auto *minutes = new QLineEdit(current > 0 ? QString::number(current) : QStringLiteral("15"));
    minutes->setObjectName(QStringLiteral("report-detail-minutes-field"));
    // At most six digits: the number always fits.
    minutes->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), minutes));
    minutes->setMinimumHeight(36);
    row->addWidget(minutes, 1);
    row->addWidget(new KKitLabel(QStringLiteral("min"), reports_type::kMinutesDialogNormalPx,
                                 QFont::Normal, KTheme::kMuted));
    column->addLayout(row);
    QPlainTextEdit *note = nullptr;
    QPlainTextEdit *comment = nullptr;
    if (withNotes) {
        column->addWidget(new KKitLabel(l(QStringLiteral("release_note")),
                                        reports_type::kMinutesDialogBoldPx, QFont::Bold,
                                        KTheme::kText));
        note = rdetTextArea({}, 2, 4, QStringLiteral("report-detail-release-note"));
        // QPlainTextEdit has no length limit of its own, so the text is cut after each change:
        // pasting up to 520 characters keeps the first 500. `setPlainText` fires this signal
        // again, but the second pass finds 500 and stops. It also puts the cursor at the start,
        // hence the move to the end.
        connect(note, &QPlainTextEdit::textChanged, note, [note] {
            const QString text = note->toPlainText();
            if (text.size() > 500) {
                note->setPlainText(text.left(500));
                note->moveCursor(QTextCursor::End);
            }
        });
        column->addWidget(note);
        auto *hint =
            new KKitLabel(l(QStringLiteral("release_note_hint")),
                          reports_type::kMinutesDialogHintNormalPx, QFont::Normal, KTheme::kHint);
        hint->setWordWrap(true);
        column->addWidget(hint);
        column->addWidget(new KKitLabel(l(QStringLiteral("resolution_comment")),
                                        reports_type::kMinutesDialogBoldPx, QFont::Bold,
                                        KTheme::kText));
        comment = rdetTextArea({}, 2, 6, QStringLiteral("report-detail-resolution-comment"));
        column->addWidget(comment);
    }
    QPushButton *no = rdetButton(S::t(QStringLiteral("common_cancel")), {}, KTheme::kMuted, false,
                                 QStringLiteral("report-detail-minutes-dialog-no"), 38);
    QPushButton *save = rdetButton(S::t(QStringLiteral("common_save")), {}, KTheme::kChosen, true,
                                   QStringLiteral("report-detail-minutes-dialog-yes"), 38);
    // The fields scroll while the buttons stay outside the scroller, so Save and Cancel remain in
    // view when the window is low.
    auto *scroller = new KContentScroll(body);
    QWidget *content =
        rdetDialog(title, scroller, {no, save}, QStringLiteral("report-detail-minutes-dialog"));
    connect(no, &QPushButton::clicked, content,
            [content] { KOverlayHost::close(content, std::nullopt); });
    connect(save, &QPushButton::clicked, content, [content, minutes, note, comment] {
        bool number = false;
        const int value = minutes->text().trimmed().toInt(&number);
        // The validator lets through an empty field and zero, so both are caught here. The click
        // then does nothing and the dialog stays open.
        if (!number || value <= 0)
            return;
        // The order is minutes, release note, resolution comment, and it must match the indexes
        // read after the dialog closes. Without the notes part both pointers are null and empty
        // strings take their places.
        QVariantList out{value, note ? note->toPlainText().trimmed() : QString(),
                         comment ? comment->toPlainText().trimmed() : QString()};
        KOverlayHost::close(content, out);
    });
    KOverlayOptions options;
    options.objectName = QStringLiteral("report-detail-minutes-dialog");
    options.maxWidth = 480;
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(this)->showDialog(content, options);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // Cancel and other ways of closing yield no list, which callers see as no minutes given.
    if (!self || !answer || answer->typeId() != QMetaType::QVariantList)
        co_return std::nullopt;
    const QVariantList values = answer->toList();
    co_return Minutes{values.value(0).toInt(), values.value(1).toString(),
                      values.value(2).toString()};
}

QCoro::Task<void> ReportDetailScreen::editMinutes()
{
    QPointer<ReportDetailScreen> self(this);
    const int current = int(m_page ? m_page->facts.resolutionMinutes : 0);
    // The same dialog without the notes part, so `note` and `comment` come back empty and are not
    // sent.
    QCoro::Task<std::optional<Minutes>> asking =
        minutesDialog(current, l(QStringLiteral("minutes")), false);
    const std::optional<Minutes> given = co_await std::move(asking);
    if (!self || !given)
        co_return;
    kjson::Object body;
    body["action"] = "minutes";
    body["resolution_minutes"] = given->minutes;
    QCoro::Task<void> posting = post(std::move(body));
    co_await std::move(posting);
}

QCoro::Task<void> ReportDetailScreen::post(kjson::Object body)
{
    QPointer<ReportDetailScreen> self(this);
    setBusy(true);
    // The report id goes in first and the caller's entries are copied over it, so a body must not
    // carry an "id" of its own, which would replace this one.
    kjson::Object sent;
    sent["id"] = m_id;
    for (const auto &entry : body)
        sent[entry.key()] = entry.value();
    try {
        QCoro::Task<kjson::Object> call =
            KApi::instance().post(area::reports::endpoints::kReportViewPage.url(), sent);
        const kjson::Object answer = co_await std::move(call);
        if (!self)
            co_return;
        const ReportPostAnswer posted = ReportPostAnswer::fromJson(answer);
        // A request can succeed as a call and still be refused in its answer. The same JSON is
        // then read as an action result, so the refusal is shown in the same way as for confirm
        // and reopen.
        if (posted.refused) {
            const ReportActionResult result = reportActionFromJson(answer);
            QCoro::Task<void> refusal =
                showReportActionRefusal(this, result, KSession::instance().lang());
            co_await std::move(refusal);
            if (!self)
                co_return;
        } else {
            const QString &message = posted.message;
            toast(message.isEmpty() ? S::t(QStringLiteral("common_saved")) : message);
        }
        // Still inside the busy period, so the panel's actions stay blocked until the reload has
        // ended.
        QCoro::Task<void> reloading = reloadQuietly(true);
        co_await std::move(reloading);
    } catch (const KApiError &error) {
        // A failed call leaves the shown page without a reload. The handler can just show a
        // message, since C++ does not allow `co_await` inside a catch block; control then goes on
        // to the reset at the end.
        if (self)
            toast(kFailureText(error), false);
    } catch (...) {
        // Other exceptions go on to whoever awaits this task, so the reset at the end is not
        // reached and busy must be cleared here first.
        if (self)
            setBusy(false);
        throw;
    }
    // Ends the busy state after success, refusal and API errors. The early returns above skip it
    // because they are taken when the screen no longer exists.
    if (self)
        setBusy(false);
}
