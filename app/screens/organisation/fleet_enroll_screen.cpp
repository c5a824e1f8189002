/*
 * Lists device enrolment requests, pending ones as cards with approve and reject buttons and
 * decided ones below, and sends the decisions. `load` fills `m_page`, `render` rebuilds the cards
 * from it, and a timer repeats the load unless a decision or dialog is in progress. Rejecting asks
 * for a reason and posts through `decide`; approving opens `FleetApproveDialog`, which posts
 * through a callback and stays open on an error, and the screen reloads once it closes. `m_busy`
 * and `m_dialogOpen` keep these paths apart. The decision coroutines test a `QPointer` after
 * waiting, since their widget can be gone by then.
 */
#include "screens/organisation/fleet_enroll_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "nav/nav.h"
#include "screens/organisation/model/endpoints.h"
#include "screens/organisation/organisation_palette.h"
#include "screens/organisation/organisation_type.h"
#include "screens/organisation/organisation_widgets.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/dot.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"
#include "ui/timers/screen_periodic.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace fleet {

// A status not named here, "pending" among them, gets the neutral tone, so a new server status
// still has a colour.
QColor statusColor(const QString &status)
{
    const KToneKind kind = status == u"approved"    ? KToneKind::Success
                           : status == u"rejected"  ? KToneKind::Danger
                           : status == u"installed" ? KToneKind::Info
                                                    : KToneKind::Neutral;
    return orgpal::kFleetTones.of(kind).fg;
}

} // namespace fleet

namespace fleet_view {

using orgview::DecisionButton;

/// A check code in equal cells (Qt has no tabular figures), as large as `px` allows within the
/// width it gets, aligned left.
class CodeView final : public QWidget {
public:
    CodeView(QString text, qreal px, qreal spacing, QWidget *parent = nullptr)
        : QWidget(parent), m_text(std::move(text)), m_px(px), m_spacing(spacing)
    {
        // The Ignored policy lets a layout make the view narrower than its size hint, and
        // `paintEvent` then shrinks the code. The height is fixed for the full `m_px`, so the
        // surrounding card keeps its height whatever the width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setAccessibleName(m_text);
        setFixedHeight(qCeil(QFontMetricsF(font(m_px)).height()));
    }
    [[nodiscard]] QSize sizeHint() const override { return {qCeil(naturalWidth(m_px)), height()}; }

protected:
    // Scales font and spacing together when the code is wider than the widget. With `m_px` 46,
    // spacing 6, a natural width of 400 and 200 available, `px` becomes 23 and the spacing 3. The
    // font is never drawn below 8 pixels.
    void paintEvent(QPaintEvent *) override
    {
        qreal px = m_px;
        const qreal natural = naturalWidth(px);
        if (natural > width() && natural > 0)
            px = std::max(8.0, px * width() / natural);
        const QFont f = font(px);
        const QFontMetricsF fm(f);
        const qreal cell = cellWidth(fm);
        const qreal spacing = m_spacing * px / m_px;
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(f);
        p.setPen(orgpal::kInk);
        // The baseline that centres the line vertically: height 60, ascent 45 and descent 15 give
        // (60 + 45 − 15) / 2 = 45, leaving the glyph box from 0 to 60.
        const qreal base = (height() + fm.ascent() - fm.descent()) / 2.0;
        qreal x = 0;
        for (const QChar c : m_text) {
            const qreal w = fm.horizontalAdvance(c);
            // A space takes its own advance and not a full cell, so groups of the code stay close
            // together. `naturalWidth` counts it the same way; the two must agree or the scaling
            // is off.
            if (c.isSpace()) {
                x += w + spacing;
                continue;
            }
            // Each character is centred in its cell: one 12 wide in a cell of 20 starts 4 further
            // right.
            p.drawText(QPointF(x + (cell - w) / 2.0, base), QString(c));
            x += cell + spacing;
        }
    }

private:
    static QFont font(qreal px) { return KKitStyle::font(px, QFont::ExtraBold); }
    /// The cell of every character: the widest digit or character of the code.
    [[nodiscard]] qreal cellWidth(const QFontMetricsF &fm) const
    {
        // The ten digits are always measured along with the code, so codes made of digits get the
        // same cell whichever digits they contain, and cards line up with each other.
        qreal cell = 0;
        for (const QChar c : QStringLiteral("0123456789") + m_text) {
            if (!c.isSpace())
                cell = std::max(cell, fm.horizontalAdvance(c));
        }
        return cell;
    }
    [[nodiscard]] qreal naturalWidth(qreal px) const
    {
        const QFontMetricsF fm(font(px));
        const qreal cell = cellWidth(fm);
        const qreal spacing = m_spacing * px / m_px;
        qreal width = 0;
        for (const QChar c : m_text)
            width += (c.isSpace() ? fm.horizontalAdvance(c) : cell) + spacing;
        // The loop adds spacing after the last character too, which is taken off here: four digits
        // in cells of 20 with spacing 6 give 4 × 26 − 6 = 98. An empty code returns 0, as it has
        // no spacing to take off.
        return m_text.isEmpty() ? 0 : width - spacing;
    }

    QString m_text;
    qreal m_px;
    qreal m_spacing;
};

QLabel *text(const QString &value, qreal px, QFont::Weight weight, const QColor &color,
             bool wrap = true)
{
    auto *shown = new KKitLabel(value, px, weight, color);
    // `QLabel` guesses the format by default and would render a value that looks like markup. As
    // plain text, names and notes from the server appear exactly as received.
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(wrap);
    return shown;
}

QLabel *iconLabel(const QString &icon, const QColor &color, int px)
{
    auto *shown = new QLabel;
    shown->setPixmap(KIcons::named(icon, color).pixmap(px, px));
    shown->setFixedSize(px, px);
    return shown;
}

/// A note: an 18-pixel icon and the text in the tone's colour on its rounded fill.
QWidget *note(const QString &icon, const QString &value, const KToneColors &tone,
              const QString &name)
{
    auto *box = new KPaintedBox(tone.bg, tone.bg, 0, 10);
    box->setObjectName(name);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(iconLabel(icon, tone.fg, 18), 0, Qt::AlignTop);
    row->addWidget(text(value, organisation_type::kNoteMediumPx, QFont::Medium, tone.fg), 1);
    return box;
}

/// A caption in a 118-pixel column and the value as selectable text; nothing for a blank value.
QWidget *keyValue(const QString &key, const QString &value)
{
    // A value of spaces alone counts as blank. Callers must allow for the null result;
    // `pendingCard` skips such rows.
    if (value.trimmed().isEmpty())
        return nullptr;
    auto *host = new QWidget;
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceS);
    QLabel *caption =
        text(key, organisation_type::kKeyValueCaptionNormalPx, QFont::Normal, orgpal::kMuted);
    caption->setFixedWidth(118);
    row->addWidget(caption, 0, Qt::AlignTop);
    QLabel *shown =
        text(value, organisation_type::kKeyValueShownNormalPx, QFont::Normal, orgpal::kInk);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    row->addWidget(shown, 1);
    return host;
}

/// A line field with the character counter under it.
QWidget *counted(QLineEdit *field, int max)
{
    // The field must be empty and already have its object name: the counter starts at "0/max"
    // without reading the text, and its own name is the field's name plus "-count".
    auto *host = new QWidget;
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    field->setMaxLength(max);
    col->addWidget(field);
    QLabel *count = text(QStringLiteral("0/%1").arg(max), organisation_type::kCountedNormalPx,
                         QFont::Normal, orgpal::kMuted);
    count->setAlignment(Qt::AlignRight);
    count->setObjectName(field->objectName() + QStringLiteral("-count"));
    // The label is the connection's context object, so the handler goes away with it.
    // `textChanged` also reports text set by code, which keeps the counter right in that case too.
    QObject::connect(field, &QLineEdit::textChanged, count, [count, max](const QString &now) {
        count->setText(QStringLiteral("%1/%2").arg(now.size()).arg(max));
    });
    col->addWidget(count);
    return host;
}

/// A caption above a field.
QWidget *captioned(const QString &caption, QWidget *field)
{
    auto *host = new QWidget;
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(KTheme::kSpaceXs);
    col->addWidget(
        text(caption, organisation_type::kCaptionedDemiBoldPx, QFont::DemiBold, orgpal::kMuted));
    col->addWidget(field);
    return host;
}

/// The reject dialog's content: closes with the reason's text (reject) or false (cancel).
QWidget *rejectContent(const FleetRequest &request, const FleetEnrollPage &page, QLineEdit *reason)
{
    // Captures `page` by reference and is used only while the dialog is being built; the button
    // handlers below do not hold it.
    const auto t = [&page](const char *key) { return page.label(QString::fromUtf8(key)); };
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("fleet-reject-dialog"));
    content->setMinimumWidth(340);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(22, 20, 22, 16);
    col->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(iconLabel(QStringLiteral("block"), orgpal::kReject, 24));
    head->addWidget(text(t("app_reject_title"), organisation_type::kRejectContentBoldPx,
                         QFont::Bold, orgpal::kInk),
                    1);
    col->addLayout(head);
    col->addWidget(text(t("r_confirm"), organisation_type::kRejectContentNormalPx, QFont::Normal,
                        orgpal::kInk));
    col->addWidget(text(
        QStringLiteral("#") + request.idText + QStringLiteral(" · ") + fleet::what(request.info),
        organisation_type::kRejectContentDemiBoldPx, QFont::DemiBold, orgpal::kInk));
    col->addWidget(new CodeView(fleet::code(request.check), 28, 4));
    reason->setObjectName(QStringLiteral("fleet-reject-reason"));
    reason->setPlaceholderText(t("r_reason"));
    reason->setAccessibleName(t("r_reason"));
    // `reason` is created by the caller but becomes a child of `content` through these layouts, so
    // deleting `content` deletes the field as well.
    col->addWidget(captioned(t("r_reason"), counted(reason, FleetEnrollScreen::kReasonMax)));
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QToolButton;
    cancel->setObjectName(QStringLiteral("fleet-reject-cancel"));
    cancel->setText(t("cancel"));
    cancel->setAccessibleName(t("cancel"));
    cancel->setAutoRaise(true);
    cancel->setCursor(Qt::PointingHandCursor);
    // Cancel and confirm are told apart by the type of the result, bool here and string below. An
    // empty reason is therefore still a rejection.
    QObject::connect(cancel, &QToolButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(false)); });
    actions->addWidget(cancel);
    auto *confirm = new DecisionButton(t("reject"), QStringLiteral("block"), orgpal::kReject, true);
    confirm->setObjectName(QStringLiteral("fleet-reject-confirm"));
    confirm->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QObject::connect(confirm, &QAbstractButton::clicked, content,
                     [content, reason] { KOverlayHost::close(content, QVariant(reason->text())); });
    actions->addWidget(confirm);
    col->addLayout(actions);
    return content;
}

} // namespace fleet_view

using namespace fleet_view;

// ---- the screen

FleetEnrollScreen::FleetEnrollScreen(qint64 focusId, QWidget *parent)
    : KScreen(parent), m_focusId(focusId)
{
    setObjectName(QStringLiteral("FleetEnrollScreen"));
    // The timer reloads without being asked, so a failed reload is kept silent.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("fleet"));
    m_frame.loading->setObjectName(QStringLiteral("fleet-loading"));
    m_webAction = new QToolButton;
    m_webAction->setObjectName(QStringLiteral("fleet-open-web"));
    m_webAction->setIcon(KIcons::named(QStringLiteral("open_in_new")));
    m_webAction->setAutoRaise(true);
    m_webAction->setCursor(Qt::PointingHandCursor);
    // Hidden until `render` finds a web address in the loaded page.
    m_webAction->hide();
    connect(m_webAction, &QToolButton::clicked, this, [this] { openWebPage(); });
    m_refresh = new QToolButton;
    m_refresh->setObjectName(QStringLiteral("fleet-refresh"));
    m_refresh->setIcon(KIcons::named(QStringLiteral("refresh")));
    m_refresh->setAutoRaise(true);
    m_refresh->setCursor(Qt::PointingHandCursor);
    connect(m_refresh, &QToolButton::clicked, this, [this] { reload(); });
    m_frame.bar->addTrailing(m_refresh);
    m_frame.bar->addTrailing(m_webAction);
    QPointer<FleetEnrollScreen> self(this);
    // A tick during a decision or an open dialog is skipped, not queued, so cards are not rebuilt
    // by the timer in the middle of either. The next tick tries again.
    m_timer = screenPeriodic(this, std::chrono::milliseconds(kPeriodMs), [self](KScreenTimer *) {
        if (self && !self->m_busy && !self->m_dialogOpen)
            self->reload();
    });
    render();
}

// False until the first page has arrived, since the permission comes with it.
bool FleetEnrollScreen::canDecide() const
{
    return m_page && m_page->canDecide;
}

// The labels are part of the server's page, so texts are empty before the first answer; `render`
// then sets empty tooltips and fills them on the next call.
QString FleetEnrollScreen::t(const QString &key) const
{
    return m_page ? m_page->label(key) : QString();
}

QList<FleetRequest> FleetEnrollScreen::requests() const
{
    return m_page ? m_page->requests : QList<FleetRequest>();
}

QCoro::Task<void> FleetEnrollScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    // Only a positive id counts as a focus; for 0 or less the field is left out of the query.
    if (m_focusId > 0)
        query["focus"] = kjson::jstr(QString::number(m_focusId));
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::organisation::endpoints::kFleetEnrollPage.url(), query);
    const kjson::Object page = co_await std::move(pending);
    if (!ticket)
        co_return;
    m_page = FleetEnrollPage::fromJson(page);
    // Drawing comes before `afterLoad`, which relies on `m_focusCard` being set by the card
    // builders.
    render();
    afterLoad();
}

// Handles the request the screen was opened for. If it is missing or no longer pending, a message
// says so; if it is on the page at all, the view scrolls to it. For a focus on 42 that was
// approved meanwhile both happen, and the scroll ends at its card among the decided ones.
void FleetEnrollScreen::afterLoad()
{
    if (m_focusId <= 0)
        return;
    std::optional<FleetRequest> found;
    for (const FleetRequest &request : requests()) {
        if (request.number == m_focusId) {
            found = request;
            break;
        }
    }
    // The flag limits the message to one showing, as this method runs after each load, including
    // those from the timer.
    if ((!found || found->status != u"pending") && !m_goneShown) {
        m_goneShown = true;
        snack(t(QStringLiteral("app_gone")), orgpal::kFocus);
    }
    // Scrolls once only, so a later reload does not pull the user away from the place they moved
    // to.
    if (found && !m_scrollQueued) {
        m_scrollQueued = true;
        QPointer<FleetEnrollScreen> self(this);
        // Queued so that it runs from the event loop, after the page just built has been put in
        // place, and not in the middle of the load. The pointer covers a screen closed in between.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->scrollToFocus();
            },
            Qt::QueuedConnection);
    }
}

void FleetEnrollScreen::scrollToFocus()
{
    // The card can be missing by now: each `render` clears the pointer and sets it again only if
    // the focused request is still listed.
    if (!m_focusCard || !m_frame.scroll->widget())
        return;
    // Forces the new content to its final size first; positions read before that would not be
    // those the user sees.
    m_frame.scroll->widget()->adjustSize();
    QScrollBar *bar = m_frame.scroll->verticalScrollBar();
    const int top = m_focusCard->mapTo(m_frame.scroll->widget(), QPoint(0, 0)).y();
    const int room = m_frame.scroll->viewport()->height() - m_focusCard->height();
    // Leaves 5% of the free height above the card. With a viewport of 800, a card of 400 and its
    // top at 1000, the room is 400, the gap 20 and the target 980. Clamping keeps cards near
    // either end within the bar's range.
    const int target = std::clamp(top - static_cast<int>(std::lround(0.05 * room)), bar->minimum(),
                                  bar->maximum());
    auto *slide = new QPropertyAnimation(bar, "value", bar);
    slide->setDuration(KMotion::ms(350));
    slide->setEasingCurve(QEasingCurve::InOutCubic);
    slide->setStartValue(bar->value());
    slide->setEndValue(target);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void FleetEnrollScreen::snack(const QString &value, const QColor &background)
{
    // An empty text stands for a label the page did not supply. A hidden screen stays quiet, so
    // its messages do not appear over another page.
    if (value.isEmpty() || !isVisible())
        return;
    KSnackBar::show(this, value, background);
}

// Locks refresh and the decision buttons while a decision is posted. The buttons belong to cards
// that `render` replaces, so deleted ones are skipped through their `QPointer`.
void FleetEnrollScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_refresh->setEnabled(!busy);
    for (const QPointer<QAbstractButton> &button : std::as_const(m_decisionButtons)) {
        if (button)
            button->setEnabled(!busy);
    }
}

void FleetEnrollScreen::render()
{
    m_frame.bar->setTitle(m_page ? m_page->title : QString());
    m_refresh->setToolTip(t(QStringLiteral("app_refresh")));
    m_refresh->setAccessibleName(t(QStringLiteral("app_refresh")));
    const QString webUrl = m_page ? m_page->webUrl : QString();
    const QString webLabel = m_page ? m_page->webLabel : QString();
    m_webAction->setVisible(!webUrl.isEmpty());
    m_webAction->setToolTip(webLabel);
    m_webAction->setAccessibleName(webLabel);
    // Both refer to widgets of the old content, so they are cleared before the new cards register
    // themselves.
    m_decisionButtons.clear();
    m_focusCard = nullptr;
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("fleet-content"));
    QVBoxLayout *col = orgview::centredColumn(content, kMaxWidth);
    col->setContentsMargins(14, 14, 14, 24);
    col->setSpacing(KTheme::kSpaceM);
    const QString &sub = m_page->sub;
    if (!sub.isEmpty())
        col->addWidget(text(sub, organisation_type::kFleetEnrollScreenNormalPx, QFont::Normal,
                            orgpal::kMuted));
    if (!canDecide())
        col->addWidget(note(QStringLiteral("visibility"), t(QStringLiteral("app_read_only")),
                            orgpal::kInfoNote, QStringLiteral("fleet-read-only")));
    // Pending cards are added as they are met, while the others are collected and follow below.
    // Both groups keep the order of the page.
    QList<FleetRequest> done;
    int pending = 0;
    for (const FleetRequest &request : m_page->requests) {
        if (request.status == u"pending") {
            col->addWidget(pendingCard(request));
            ++pending;
        } else {
            done << request;
        }
    }
    // The empty pane speaks of pending requests only and can stand above a list of decided ones.
    if (pending == 0) {
        auto *empty =
            new KEmpty(t(QStringLiteral("app_empty")), KIcons::named(QStringLiteral("computer")));
        empty->setObjectName(QStringLiteral("fleet-empty"));
        col->addWidget(empty);
    }
    if (!done.isEmpty()) {
        QLabel *heading =
            text(t(QStringLiteral("app_recent")),
                 organisation_type::kFleetEnrollScreenHeadingBoldPx, QFont::Bold, orgpal::kInk);
        heading->setObjectName(QStringLiteral("fleet-recent"));
        col->addSpacing(6);
        col->addWidget(heading);
        for (const FleetRequest &request : std::as_const(done))
            col->addWidget(doneCard(request));
    }
    if (!webUrl.isEmpty()) {
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("fleet-web"));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(KIcons::named(QStringLiteral("open_in_new"), KTheme::kPrimary));
        button->setText(webLabel);
        button->setAccessibleName(webLabel);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this] { openWebPage(); });
        col->addWidget(button, 0, Qt::AlignLeft);
    }
    col->addStretch(1);
    // Read before the content is replaced, because the new content has its own scroll range; the
    // value is then used to restore the place, so a timed reload does not jump to the top.
    const int scrolled = m_frame.scroll->verticalScrollBar()->value();
    m_frame.showContent(content);
    kRestorePagePlace(m_frame.scroll, content, {}, scrolled);
    // The new buttons start enabled, so the current busy state is applied to them again.
    setBusy(m_busy);
}

QWidget *FleetEnrollScreen::pendingCard(const FleetRequest &request)
{
    // `number` serves names, display and the focus comparison; the decision sends `request.id`
    // back unchanged.
    const qint64 id = request.number;
    const bool focused = m_focusId > 0 && id == m_focusId;
    auto *card = new KPaintedBox(Qt::white, focused ? orgpal::kFocus : orgpal::kCardLine,
                                 focused ? 2 : 1, 14);
    card->setObjectName(QStringLiteral("fleet-pending-%1").arg(id));
    if (focused)
        m_focusCard = card;
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(16, 14, 16, 16);
    col->setSpacing(KTheme::kSpaceS);

    auto *head = new QHBoxLayout;
    head->addWidget(text(t(QStringLiteral("check")), organisation_type::kPendingCardDemiBoldPx,
                         QFont::DemiBold, orgpal::kMuted),
                    1);
    head->addWidget(kStatusChip(t(QStringLiteral("pending")), orgpal::kFocus.name()));
    col->addLayout(head);
    auto *codeView = new CodeView(fleet::code(request.check), 46, 6);
    codeView->setObjectName(QStringLiteral("fleet-code"));
    col->addWidget(codeView);
    const FleetDevice &info = request.info;
    col->addWidget(
        text(fleet::what(info), organisation_type::kPendingCardBoldPx, QFont::Bold, orgpal::kInk));

    const bool live = request.live;
    auto *state = new QHBoxLayout;
    state->setSpacing(KTheme::kSpaceS);
    state->addWidget(new KDot(live ? orgpal::kLive : orgpal::kOffline, 9), 0, Qt::AlignVCenter);
    QLabel *stateText =
        text(t(live ? QStringLiteral("live") : QStringLiteral("offline")) + QStringLiteral(" · ") +
                 t(QStringLiteral("expires")) + u' ' +
                 fleet::duration(request.ttl, t(QStringLiteral("h"))),
             organisation_type::kPendingCardStateTextNormalPx, QFont::Normal, orgpal::kMuted);
    stateText->setObjectName(QStringLiteral("fleet-state"));
    state->addWidget(stateText, 1);
    col->addLayout(state);

    const QList<QWidget *> rows{
        keyValue(t(QStringLiteral("app_host")), info.hostname),
        keyValue(QStringLiteral("IP"), fleet::address(request)),
        keyValue(t(QStringLiteral("seen_ip")), request.ip),
        keyValue(t(QStringLiteral("serial")), info.serial),
        keyValue(t(QStringLiteral("er_hw")),
                 fleet::hardware(info, t(QStringLiteral("disk"))).join(u'\n')),
        keyValue(QStringLiteral("ISO"), info.iso),
        keyValue(QStringLiteral("#"), QString::number(id)),
    };
    // `keyValue` returned null for blank values, and those rows are left out.
    for (QWidget *row : rows) {
        if (row)
            col->addWidget(row);
    }

    QStringList warns;
    static const QRegularExpression lead(QStringLiteral("^⚠\\s*"));
    // Any leading sign is stripped before one is added, so "⚠ No disk" and "No disk" both end up
    // as "⚠ No disk". The loop variable is a copy because `remove` changes it.
    for (QString warn : fleet::warnings(request, *m_page))
        warns << QStringLiteral("⚠ ") + warn.remove(lead);
    if (!warns.isEmpty())
        col->addWidget(note(KIcons::kWarning, warns.join(u'\n'), orgpal::kWarningNote,
                            QStringLiteral("fleet-warnings")));

    // Without the permission the card has no buttons at all, in line with the read-only note at
    // the top of the page.
    if (canDecide()) {
        auto *actions = new QHBoxLayout;
        actions->setSpacing(10);
        auto *approve = new DecisionButton(t(QStringLiteral("approve")), QStringLiteral("check"),
                                           orgpal::kApprove, true);
        approve->setObjectName(QStringLiteral("fleet-approve-%1").arg(id));
        auto *reject = new DecisionButton(t(QStringLiteral("reject")), QStringLiteral("block"),
                                          orgpal::kReject, false);
        reject->setObjectName(QStringLiteral("fleet-reject-%1").arg(id));
        // The request is captured by value: a reload replaces the list it came from, and the
        // decision must concern the request shown on this card. `this->` is needed because the
        // local button hides the method of the same name.
        connect(approve, &QAbstractButton::clicked, this, [this, request] {
            kDetach(this->approve(request), QStringLiteral("fleet approve"));
        });
        connect(reject, &QAbstractButton::clicked, this, [this, request] {
            kDetach(this->reject(request), QStringLiteral("fleet reject"));
        });
        actions->addWidget(approve, 1);
        actions->addWidget(reject, 1);
        // Registered here so that `setBusy` can reach them.
        m_decisionButtons << approve << reject;
        col->addLayout(actions);
    }
    return card;
}

QWidget *FleetEnrollScreen::doneCard(const FleetRequest &request)
{
    const qint64 id = request.number;
    const bool focused = m_focusId > 0 && id == m_focusId;
    auto *card =
        new KPaintedBox(orgpal::kDoneFill, focused ? orgpal::kFocus : orgpal::kCardLine, 1, 12);
    card->setObjectName(QStringLiteral("fleet-done-%1").arg(id));
    if (focused)
        m_focusCard = card;
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    auto *col = new QVBoxLayout;
    col->setSpacing(KTheme::kSpaceXs);
    col->addWidget(
        text(fleet::code(request.check) + QStringLiteral(" · ") + fleet::what(request.info),
             organisation_type::kDoneCardBoldPx, QFont::Bold, orgpal::kInk));
    // A request without a decision time shows when it was created.
    QString when = request.decidedAt;
    if (when.isEmpty())
        when = request.createdAt;
    QLabel *meta =
        text(QStringLiteral("#%1 · IP %2 · %3").arg(id).arg(fleet::address(request), when),
             organisation_type::kDoneCardMetaNormalPx, QFont::Normal, orgpal::kMuted);
    meta->setObjectName(QStringLiteral("fleet-done-meta"));
    col->addWidget(meta);
    QStringList parts;
    const QString &by = request.decidedBy;
    if (!by.isEmpty())
        parts << t(QStringLiteral("by")) + u' ' + by;
    const QString &host = request.wantHostname;
    if (!host.isEmpty())
        parts << host;
    const QString &mode = request.wantMode;
    if (!mode.isEmpty()) {
        // A mode "abc" is looked up under `mode_abc`; if that label is empty, the raw "abc" is
        // shown.
        const QString modeName = t(QStringLiteral("mode_") + mode);
        parts << t(QStringLiteral("app_mode")) + QStringLiteral(": ") +
                     (modeName.isEmpty() ? mode : modeName);
    }
    const QString &noteText = request.note;
    if (!noteText.isEmpty())
        parts << noteText;
    if (!parts.isEmpty())
        col->addWidget(text(parts.join(QStringLiteral(" · ")), organisation_type::kDoneCardNormalPx,
                            QFont::Normal, orgpal::kInk));
    // Chip, colour and the installed line all use `shownStatus`, not the raw status, so they
    // cannot contradict each other.
    const QString status = fleet::shownStatus(request);
    const QString &fleetHost = request.fleetHostname;
    if (status == u"installed" && !fleetHost.isEmpty()) {
        QLabel *installed =
            text(QStringLiteral("→ ") + fleetHost, organisation_type::kDoneCardInstalledDemiBoldPx,
                 QFont::DemiBold, orgpal::kInstalled);
        installed->setObjectName(QStringLiteral("fleet-installed-host"));
        col->addWidget(installed);
    }
    row->addLayout(col, 1);
    const QString statusName = t(status);
    // A status with no label is shown by its raw name, so the chip is not blank.
    auto *chip =
        kStatusChip(statusName.isEmpty() ? status : statusName, fleet::statusColor(status).name());
    chip->setObjectName(QStringLiteral("fleet-status"));
    row->addWidget(chip, 0, Qt::AlignTop);
    return card;
}

void FleetEnrollScreen::openWebPage()
{
    const QString url = m_page ? m_page->webUrl : QString();
    if (url.isEmpty())
        return;
    kDetach(KNav::instance().open(QStringLiteral("web"), KOpenParams{0, m_page->webLabel, url, {}}),
            QStringLiteral("fleet web"));
}

// ---- decisions

QCoro::Task<bool> FleetEnrollScreen::decide(kjson::Object fields, QString success)
{
    QPointer<FleetEnrollScreen> guard(this);
    // A quiet load started before the decision must not bring back the rows it replaces.
    KLoadTicket ticket = nextTicket();
    // Disables the controls before the wait, so a second decision cannot be started from this page
    // meanwhile.
    setBusy(true);
    kjson::Object body;
    body["action"] = "decide";
    for (const auto &field : fields)
        body[field.key()] = field.value();
    QCoro::Task<kjson::Object> posting = KApi::instance().post(
        area::organisation::endpoints::kFleetEnrollPage.url(), kjson::Value(std::move(body)));
    KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(posting));
    if (!guard)
        co_return false;
    // Unlocked before the outcome is examined, so after an error the user can try again.
    setBusy(false);
    if (!outcome) {
        snack(fleet::errorText(outcome.failure(),
                               m_page ? m_page->labels : QHash<QString, QString>()),
              orgpal::kReject);
        co_return false;
    }
    const kjson::Object answer = outcome.take();
    // A ticket that has gone stale means a newer load has started, and its rows are newer than
    // this answer's; only the message is shown then.
    if (m_page && ticket) {
        const kjson::Value *rows = kjson::at(answer, "rows");
        // An answer with no rows, or with null, keeps the held list and merely redraws it.
        if (rows && !rows->is_null())
            m_page->requests = FleetRequest::listOf(rows);
        render();
    }
    snack(success, KTheme::kSnackPositive);
    co_return true;
}

QCoro::Task<std::optional<QVariant>>
FleetEnrollScreen::showWhileOpen(KOverlayHost *host, QWidget *content, KOverlayOptions options)
{
    // The caller sets `m_dialogOpen` before calling; this method clears it however the dialog
    // ends. The screen may be destroyed while the dialog is up, in which case its members are left
    // alone.
    QPointer<FleetEnrollScreen> guard(this);
    std::optional<QVariant> result;
    try {
        QCoro::Task<std::optional<QVariant>> showing = host->showDialog(content, options);
        result = co_await std::move(showing);
    } catch (...) {
        // A dialog that failed to show leaves the refresh running.
        if (guard)
            m_dialogOpen = false;
        throw;
    }
    if (guard)
        m_dialogOpen = false;
    co_return result;
}

QCoro::Task<void> FleetEnrollScreen::reject(FleetRequest request)
{
    // Turns away a second press while another decision or dialog is active. The flag below is set
    // before the first wait, so no press or timer tick can slip in between.
    if (m_busy || m_dialogOpen || !m_page)
        co_return;
    QPointer<FleetEnrollScreen> guard(this);
    m_dialogOpen = true;
    auto *reason = new QLineEdit;
    QWidget *content = rejectContent(request, *m_page, reason);
    KOverlayOptions options;
    options.objectName = QStringLiteral("fleet-reject");
    options.maxWidth = 440;
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host) {
        // Nobody has taken over the content yet, so it is deleted here, and the flag is reset or
        // the timer would stay off.
        delete content;
        m_dialogOpen = false;
        co_return;
    }
    QCoro::Task<std::optional<QVariant>> showing = showWhileOpen(host, content, options);
    const std::optional<QVariant> result = co_await std::move(showing);
    if (!guard)
        co_return;
    // Rejected: the reason's text; cancelled: false; dismissed: nothing.
    if (!result || result->typeId() != QMetaType::QString)
        co_return;
    // The dialog flag is already cleared at this point; `decide` takes over with the busy flag
    // before it waits.
    kjson::Object fields;
    fields["id"] = request.id;
    fields["decision"] = "reject";
    fields["reason"] = kjson::jstr(result->toString().trimmed());
    QCoro::Task<bool> deciding = decide(std::move(fields), t(QStringLiteral("app_rejected_ok")));
    co_await std::move(deciding);
}

QCoro::Task<void> FleetEnrollScreen::approve(FleetRequest request)
{
    if (m_busy || m_dialogOpen || !m_page)
        co_return;
    QPointer<FleetEnrollScreen> guard(this);
    m_dialogOpen = true;
    // A copy for the dialog, which keeps its labels and modes even if the screen's page is
    // replaced.
    const FleetEnrollPage page = *m_page;
    // This lambda is a coroutine, so it captures nothing: captures live in the lambda object, not
    // in the coroutine's frame. It needs neither screen nor dialog to finish, and a failure is
    // thrown on to `go`.
    FleetApproveDialog::Submit submit = [](kjson::Object fields) -> QCoro::Task<void> {
        kjson::Object body;
        body["action"] = "decide";
        for (const auto &field : fields)
            body[field.key()] = field.value();
        QCoro::Task<kjson::Object> posting = KApi::instance().post(
            area::organisation::endpoints::kFleetEnrollPage.url(), kjson::Value(std::move(body)));
        co_await std::move(posting);
    };
    auto *dialog =
        new FleetApproveDialog(request, page, fleet::warnings(request, page), std::move(submit));
    KOverlayOptions options;
    options.objectName = QStringLiteral("fleet-approve");
    // The 460 of the dialog's body plus its side margins of 22 each.
    options.maxWidth = 460 + 44;
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host) {
        delete dialog;
        m_dialogOpen = false;
        co_return;
    }
    QCoro::Task<std::optional<QVariant>> showing = showWhileOpen(host, dialog, options);
    co_await std::move(showing);
    if (!guard)
        co_return;
    // Reloads after a cancel as well as after an approval, because the result is not examined.
    // This also makes up for the timer ticks skipped while the dialog was open.
    QCoro::Task<void> reloading = reloadAndWait();
    co_await std::move(reloading);
}

// ---- the approval dialog

FleetApproveDialog::FleetApproveDialog(FleetRequest request, FleetEnrollPage page,
                                       QStringList warnings, Submit submit, QWidget *parent)
    : QWidget(parent), m_request(std::move(request)), m_page(std::move(page)),
      m_submit(std::move(submit))
{
    setObjectName(QStringLiteral("fleet-approve-dialog"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(22, 20, 22, 16);
    outer->setSpacing(KTheme::kSpaceM);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(iconLabel(QStringLiteral("check_circle"), orgpal::kApprove, 24));
    head->addWidget(text(t(QStringLiteral("m_title")), organisation_type::kFleetApproveDialogBoldPx,
                         QFont::Bold, orgpal::kInk),
                    1);
    outer->addLayout(head);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("fleet-approve-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    // A fixed width makes the texts wrap the same way each time, so the form only ever scrolls
    // vertically.
    body->setFixedWidth(460);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    // Reads from `m_request` and not from the parameter, which has been moved from.
    QString header = fleet::what(m_request.info) + QStringLiteral(" · #") + m_request.idText;
    const QString &serial = m_request.info.serial;
    if (!serial.isEmpty())
        header += QStringLiteral(" · ") + serial;
    header += QStringLiteral(" · ") + fleet::address(m_request);
    QLabel *headerLabel = text(header, organisation_type::kFleetApproveDialogHeaderLabelDemiBoldPx,
                               QFont::DemiBold, orgpal::kInk);
    headerLabel->setObjectName(QStringLiteral("fleet-approve-header"));
    col->addWidget(headerLabel);
    if (!warnings.isEmpty()) {
        auto *box = new KPaintedBox(orgpal::kWarningNote.bg, orgpal::kWarningNote.bg, 0, 10);
        box->setObjectName(QStringLiteral("fleet-approve-warnings"));
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(12, 10, 12, 10);
        inner->addWidget(text(warnings.join(u'\n'), organisation_type::kFleetApproveDialogMediumPx,
                              QFont::Medium, orgpal::kWarningNote.fg));
        col->addWidget(box);
    }
    col->addWidget(text(t(QStringLiteral("check")), organisation_type::kFleetApproveDialogNormalPx,
                        QFont::Normal, orgpal::kMuted));
    col->addWidget(new CodeView(fleet::code(m_request.check), 44, 6));

    m_confirm = new QCheckBox(t(QStringLiteral("m_confirm")));
    m_confirm->setObjectName(QStringLiteral("fleet-approve-confirm"));
    m_confirm->setFont(
        KKitStyle::font(organisation_type::kFleetApproveDialogConfirmPx, QFont::DemiBold));
    col->addWidget(m_confirm);

    m_host = new QLineEdit;
    m_host->setObjectName(QStringLiteral("fleet-approve-host"));
    m_host->setPlaceholderText(t(QStringLiteral("m_name_ph")));
    m_host->setAccessibleName(t(QStringLiteral("m_name")));
    col->addWidget(captioned(t(QStringLiteral("m_name")), m_host));

    m_modes = new QComboBox;
    m_modes->setObjectName(QStringLiteral("fleet-approve-mode"));
    m_modes->setAccessibleName(t(QStringLiteral("m_mode")));
    for (const FleetMode &mode : m_page.modes)
        m_modes->addItem(mode.label, mode.value);
    // `findData` gives -1 for a mode the page does not offer, and the box then shows no selection.
    m_modes->setCurrentIndex(m_modes->findData(m_mode));
    // `activated` reports choices made by the user only, so the selection set just above does not
    // write to `m_mode`. `fields` sends `m_mode`, not the text in the box.
    connect(m_modes, &QComboBox::activated, this,
            [this](int index) { m_mode = m_modes->itemData(index).toString(); });
    col->addWidget(captioned(t(QStringLiteral("m_mode")), m_modes));

    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("fleet-approve-note"));
    m_note->setPlaceholderText(t(QStringLiteral("m_note_ph")));
    m_note->setAccessibleName(t(QStringLiteral("m_note")));
    col->addWidget(
        captioned(t(QStringLiteral("m_note")), counted(m_note, FleetEnrollScreen::kReasonMax)));

    m_printer = new QLineEdit;
    m_printer->setObjectName(QStringLiteral("fleet-approve-printer"));
    m_printer->setPlaceholderText(t(QStringLiteral("m_printer_ph")));
    m_printer->setAccessibleName(t(QStringLiteral("m_printer")));
    // This affects on-screen keyboards only; what was typed is sent as it stands, without outer
    // spaces.
    m_printer->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    col->addWidget(captioned(t(QStringLiteral("m_printer")), m_printer));

    m_errorLine = text({}, organisation_type::kFleetApproveDialogDemiBoldPx, QFont::DemiBold,
                       orgpal::kReject);
    m_errorLine->setObjectName(QStringLiteral("fleet-approve-error"));
    m_errorLine->hide();
    col->addWidget(m_errorLine);
    scroll->setWidget(body);
    scroll->setMinimumWidth(464);
    outer->addWidget(scroll, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QToolButton;
    cancel->setObjectName(QStringLiteral("fleet-approve-cancel"));
    cancel->setText(t(QStringLiteral("cancel")));
    cancel->setAccessibleName(t(QStringLiteral("cancel")));
    cancel->setAutoRaise(true);
    cancel->setCursor(Qt::PointingHandCursor);
    connect(cancel, &QToolButton::clicked, this, [this] { KOverlayHost::close(this, {}); });
    m_cancel = cancel;
    actions->addWidget(cancel);
    auto *approve = new DecisionButton(t(QStringLiteral("approve")), QStringLiteral("check"),
                                       orgpal::kApprove, true);
    approve->setObjectName(QStringLiteral("fleet-approve-go"));
    approve->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The click handler cannot wait, so the coroutine is detached; `go` itself refuses to run
    // twice.
    connect(approve, &QAbstractButton::clicked, this,
            [this] { kDetach(go(), QStringLiteral("fleet approve dialog")); });
    m_approve = approve;
    actions->addWidget(approve);
    outer->addLayout(actions);
}

QString FleetApproveDialog::t(const QString &key) const
{
    return m_page.label(key);
}

// Collects the decision from the current inputs. The id and check come from the request the dialog
// was opened with, the same check shown in the code view. Fields left blank are sent as empty
// strings, not omitted.
kjson::Object FleetApproveDialog::fields() const
{
    kjson::Object out;
    out["id"] = m_request.id;
    out["decision"] = "approve";
    out["check"] = kjson::jstr(m_request.check);
    out["hostname"] = kjson::jstr(m_host->text().trimmed());
    out["mode"] = kjson::jstr(m_mode);
    out["note"] = kjson::jstr(m_note->text().trimmed());
    out["printer_ip"] = kjson::jstr(m_printer->text().trimmed());
    return out;
}

void FleetApproveDialog::setError(const QString &error)
{
    m_error = error;
    m_errorLine->setText(error);
    // An empty text hides the line, so `setError({})` clears an earlier error before a new
    // attempt.
    m_errorLine->setVisible(!error.isEmpty());
}

void FleetApproveDialog::setSending(bool sending)
{
    m_sending = sending;
    // Cancel is disabled too, so its button cannot close the dialog while the answer is pending.
    for (QWidget *part : std::initializer_list<QWidget *>{m_confirm, m_host, m_modes, m_note,
                                                          m_printer, m_cancel, m_approve})
        part->setEnabled(!sending);
    // The cast holds because the constructor stores nothing but a `DecisionButton` in `m_approve`.
    static_cast<DecisionButton *>(m_approve)->setBusy(sending);
}

QCoro::Task<void> FleetApproveDialog::go()
{
    if (m_sending)
        co_return;
    // The request is sent only after the box has been ticked; otherwise the error line says so and
    // the form stays as it is.
    if (!m_confirm->isChecked()) {
        setError(t(QStringLiteral("m_need_confirm")));
        co_return;
    }
    QPointer<FleetApproveDialog> guard(this);
    setSending(true);
    setError({});
    QCoro::Task<void> submitting = m_submit(fields());
    // `kAttempt` turns a thrown error into an outcome, so one path below handles both results. The
    // dialog can be gone after this wait, hence the test that follows.
    KOutcome<void> outcome = co_await kAttempt(std::move(submitting));
    if (!guard)
        co_return;
    // Frees the inputs on failure as well; the dialog stays open with what was typed, ready for
    // another try.
    setSending(false);
    if (!outcome) {
        setError(fleet::errorText(outcome.failure(), m_page.labels));
        co_return;
    }
    // The window and the text are fetched before closing, as the dialog may no longer be usable
    // afterwards. The message therefore appears on the window, and only if that still exists.
    QPointer<QWidget> host = window();
    const QString done = t(QStringLiteral("ok_approved"));
    KOverlayHost::close(this, {});
    if (host)
        KSnackBar::show(host, done, KTheme::kSnackPositive);
}
