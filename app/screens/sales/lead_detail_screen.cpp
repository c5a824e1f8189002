/*
 * Shows one lead as a scrolling page of cards and lets a manager approve, archive, restore,
 * convert and comment on it. load() fetches the page into m_page, and render() builds the whole
 * widget tree from that and a few members: the layout width, the busy flag and the comment draft.
 * Changes go through post(), which sets the busy flag, sends, marks the lead as changed and
 * reloads. The section builders read m_page without a check, so they may run only from render(),
 * which stops early while there is none. Code that runs inside a button asks for a rebuild through
 * queueRender() instead of calling render().
 */
#include "screens/sales/lead_detail_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/sales/lead_kit.h"
#include "screens/sales/model/endpoints.h"
#include "screens/sales/model/lead_detail_page.h"
#include "screens/sales/sales_type.h"
#include "screens/tasks/model/tasks_args.h"
#include "ui/image/image.h"
#include "ui/kit/cards.h"
#include "ui/kit/confirm.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/back_handler.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcLeadDetail, "brisel.sales.lead_detail")

namespace leaddetail {

// Page margins in pixels; render() picks one of the two by m_wide.
constexpr int kNarrowInset = 10;
constexpr int kWideInset = 18;
// The space under the hero, under the stage tiles and under each section card. render() sets its
// column's spacing to 0, so these gaps are the ones that count.
constexpr int kGap = 12;
constexpr int kTileGap = 8;
constexpr QColor kInk = KTone::kSlate900;
constexpr QColor kMuted = KTone::kSlate500;
// Serves both as the border of neutral boxes and as the fill of a stage badge that is not done
// yet.
constexpr QColor kLine = KTone::kSlate200;
constexpr QColor kPale = KTone::kSlate50;
constexpr QColor kOnDark = KRole::kOnAccent;
constexpr QColor kHeroKicker = KTone::kBlue200;
constexpr QColor kDone = KTone::kGreen600;
constexpr QColor kDoneLine = KTone::kGreen300;

// The first character of the name, or "?" without one. A character outside the basic plane, such
// as an emoji, takes two QChars; taking one would leave half a pair that can't be drawn. The size
// is tested first so that at(1) is not read on a one-character name.
QString avatarLetter(const QString &actor)
{
    if (actor.isEmpty())
        return QStringLiteral("?");
    const int length =
        actor.size() > 1 && actor.at(0).isHighSurrogate() && actor.at(1).isLowSurrogate() ? 2 : 1;
    return actor.left(length);
}

// The singular is used for exactly 1, so 0 takes the plural word, as 2 does.
QString taskCountText(qint64 count, const QString &one, const QString &many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

QString owners(const QStringList &names, const QString &notSet)
{
    return names.isEmpty() ? notSet : names.join(QStringLiteral(", "));
}

namespace {

// Trimming is for the test alone: a blank "  " becomes "-", but " Ana " comes back with its
// spaces.
QString orDash(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("-") : text;
}

// Turns on word wrap, so long texts grow downwards instead of widening the page. Where a text has
// to stay on one line, as in pills and chips, the code calls leadkit::plain directly.
QLabel *label(const QString &text, qreal px, QFont::Weight weight, const QColor &color)
{
    QLabel *shown = leadkit::plain(text, px, weight, color);
    shown->setWordWrap(true);
    return shown;
}

QLabel *selectable(const QString &text)
{
    QLabel *shown = label(text, sales_type::kSelectableShownNormalPx, QFont::Normal, kInk);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return shown;
}

// An empty host with a vertical layout and no margins. add() and several sections cast its layout
// to QVBoxLayout, so the layout type must stay as it is. The host has no parent until a layout or
// a card takes it in, so a column that is built must also be placed.
QWidget *column(int spacing = 6)
{
    auto *host = new QWidget;
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return host;
}

// `host` must come from column(), or have a QVBoxLayout of its own: the cast is unchecked, and a
// host without a layout would crash here. An empty `align` lets the child fill the width.
void add(QWidget *host, QWidget *child, Qt::Alignment align = {})
{
    static_cast<QVBoxLayout *>(host->layout())->addWidget(child, 0, align);
}

// A labelled value: the label small, bold and grey above the value as selectable text.
QWidget *kv(const QString &name, const QString &value)
{
    QWidget *pair = column(2);
    add(pair, label(name, sales_type::kKvBoldPx, QFont::Bold, kMuted));
    // Trimmed before orDash, because orDash returns its text untouched: " 3 " shows as "3", and an
    // empty value as "-".
    QLabel *shown = selectable(orDash(value.trimmed()));
    add(pair, shown);
    return pair;
}

/// The hero's card, painted: a horizontal navy gradient with rounded corners.
class HeroFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Made anew on each paint from the current width, so the gradient still spans the card
        // after a resize.
        QLinearGradient fill(0, 0, width(), 0);
        fill.setColorAt(0, KTone::kNavy);
        fill.setColorAt(1, KTone::kNavyText);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

/// A box painted in one fill and border (radius `radius`), with an optional stripe on the left.
class ToneBox final : public QWidget {
public:
    // The same colour for fill and line gives a box with no visible border, as the pills and
    // badges use it. Leaving `stripe` out draws none.
    ToneBox(const QColor &fill, const QColor &line, int radius, std::optional<QColor> stripe = {})
        : m_fill(fill), m_line(line), m_radius(radius), m_stripe(stripe)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side puts the one-pixel border wholly inside the widget; on the
        // plain rect half of its width would be cut off at the edges.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(m_line, 1));
        p.setBrush(m_fill);
        p.drawRoundedRect(r, m_radius, m_radius);
        if (m_stripe) {
            // The stripe is a square-cornered bar 4 pixels wide, so it is clipped to the box's
            // rounded shape; otherwise it would stick out at the two left corners. It is painted
            // last and covers the border on that side.
            QPainterPath clip;
            clip.addRoundedRect(r, m_radius, m_radius);
            p.setClipPath(clip);
            p.fillRect(QRectF(0, 0, 4, height()), *m_stripe);
        }
    }

private:
    QColor m_fill;
    QColor m_line;
    int m_radius;
    std::optional<QColor> m_stripe;
};

// `box` must not have a layout yet, since Qt refuses a second one on the same widget. The box is
// returned, not the child, so the caller can name it and place it in one go.
QWidget *boxed(QWidget *box, QWidget *child, QMargins margins = QMargins(12, 10, 12, 10))
{
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->addWidget(child);
    return box;
}

/// One button of the actions panel: full width, outlined in its colour (border at 50 %), an
/// 18-pixel icon and the label left-aligned; disabled it draws faded.
class PanelButton final : public KTappable {
public:
    PanelButton(const QString &icon, const QString &text, const QColor &color)
        : m_icon(KIcons::named(icon, color)), m_text(text), m_color(color)
    {
        // The label is painted and is no child widget, so a screen reader gets the text from here.
        setAccessibleName(text);
        setMinimumHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    [[nodiscard]] QString text() const { return m_text; }
    // The text's width plus 56 pixels. paintEvent() needs 54 of them: 14 before the icon, 18 for
    // it, 10 after it and 12 at the right. The font must be the one used for painting, or the
    // label would be cut short at its own preferred width.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(KKitStyle::font(sales_type::kPanelButtonPx, QFont::Bold));
        return {18 + 10 + 28 + metrics.horizontalAdvance(m_text), 44};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1.0 : 0.45);
        QColor border = m_color;
        border.setAlphaF(0.5);
        p.setPen(QPen(border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        KKitStyle::paintIcon(p, QRectF(14, (height() - 18) / 2.0, 18, 18), m_icon, m_color);
        p.setFont(KKitStyle::font(sales_type::kPanelButtonPx, QFont::Bold));
        p.setPen(m_color);
        // The text starts at 42, which is 14 + 18 + 10, and stops 12 pixels before the right edge,
        // hence the 54. A button 200 pixels wide leaves 146 for the text, and a longer label ends
        // in an ellipsis.
        const QRect textRect(42, 0, width() - 54, height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_text, Qt::ElideRight, textRect.width()));
        // Full opacity is restored so that the touch feedback is not faded along with a disabled
        // button's content.
        p.setOpacity(1.0);
        paintFeedback(p);
    }

private:
    QIcon m_icon;
    QString m_text;
    QColor m_color;
};

// A small button that looks like a link. The look hangs on the "kind" property; hero() sets it to
// "outlined" afterwards for the portal button.
QPushButton *textButton(const QString &icon, const QString &text, const QColor &color)
{
    auto *button = new QPushButton(KIcons::named(icon, color), kPlainButtonText(text));
    button->setProperty("kind", "text");
    button->setIconSize(QSize(15, 15));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

/// A 96 × 96 picture of an attachment, cropped to fill with rounded corners on a pale ground,
/// the broken-image square standing in when it cannot be loaded; tapping it opens `url` in the
/// browser. The session's bearer goes only to the workspace's own origin.
QWidget *thumbnail(const QString &url, const QString &name)
{
    constexpr int kSide = 96;
    KImage::Options options;
    options.url = url;
    options.width = kSide;
    options.height = kSide;
    options.fit = KImage::Fit::Cover;
    options.radius = KTheme::kRadiusSmall;
    options.background = KTone::kSlate100;
    options.semanticLabel = name;
    for (const auto &[header, value] : KConfig::credentialHeaders(QUrl(url)))
        options.headers.append({QString::fromLatin1(header), QString::fromLatin1(value)});
    // Built up front, as the image needs something to show in case loading fails.
    options.fallback =
        new KIconView(KIcons::named(QStringLiteral("broken_image"), kMuted), 32, kMuted);
    auto *image = new KImage(std::move(options));
    image->setFixedSize(kSide, kSide);
    auto *tile = new KTapArea(image);
    tile->setFixedSize(kSide, kSide);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setAccessibleName(name);
    // The address is captured by value because the click comes long after this function's
    // reference argument has gone.
    QObject::connect(tile, &QAbstractButton::clicked, tile, [url] { kOpenWeb(url); });
    return tile;
}

// The colour for a task's status badge. A status not named here, an unknown one included, gets the
// warning tone, so a new status still shows in colour.
QColor taskTone(const QString &status)
{
    const KToneKind kind = status == u"done"                                ? KToneKind::Success
                           : status == u"doing"                             ? KToneKind::Info
                           : status == u"blocked" || status == u"cancelled" ? KToneKind::Danger
                                                                            : KToneKind::Warning;
    return leadkit::kLeadTones.of(kind).fg;
}

} // namespace

} // namespace leaddetail

// Sets up the frame and shows its loading state, since m_page is still empty when render() runs
// here. The width read now may not be the final one; resizeEvent() compares against these two
// flags later and rebuilds if they turn out wrong. They have to be set before that first render.
LeadDetailScreen::LeadDetailScreen(QString id, QString title, QString initialTab, QWidget *parent)
    : KScreen(parent), m_id(std::move(id)), m_title(std::move(title)),
      m_initialTab(std::move(initialTab))
{
    setObjectName(QStringLiteral("LeadDetailScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_frame = kScreenFrame(this, QStringLiteral("lead"));
    m_frame.bodyHost->setObjectName(QStringLiteral("lead-body"));
    m_wide = width() >= kWideFrom;
    m_fourTiles = width() >= kFourTilesFrom;
    render();
}

// The page brings its own texts, so before the first load there is nothing to look up and the key
// itself comes back. The sections run after that load and get the page's label.
QString LeadDetailScreen::t(const QString &key) const
{
    return m_page ? m_page->texts.label(key) : key;
}

// False until a page is in, so nothing that changes the lead is offered before its rights are
// known.
bool LeadDetailScreen::canManage() const
{
    return m_page && m_page->canManage;
}

// The lead's own name once it is loaded and not empty; until then the title the opener passed in,
// which may be empty too.
QString LeadDetailScreen::titleText() const
{
    const QString name = m_page ? m_page->lead.name : QString();
    return name.isEmpty() ? m_title : name;
}

QCoro::Task<void> LeadDetailScreen::load(KLoadTicket ticket)
{
    // The request is built in full before the wait, so the only thing needed after it is the
    // ticket.
    kjson::Object query;
    query["lead"] = kjson::jstr(m_id);
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::sales::endpoints::kLeadsPage.url(), query);
    const kjson::Object answer = co_await std::move(pending);
    // The ticket has to be tested before a member is touched: the wait may have outlasted this
    // load, and an answer that no longer counts must not replace m_page.
    if (!ticket)
        co_return;
    m_page = LeadDetailPage::fromJson(answer);
    render();
}

void LeadDetailScreen::showEvent(QShowEvent *event)
{
    KScreen::showEvent(event);
    // A screen can be shown more than once. The result is remembered so that the back handler is
    // set once, and a call that did not succeed is tried again at the next show.
    if (!m_backHandled)
        m_backHandled = kSetQueuedBack(this, [this] { goBack(); });
}

// Rebuilds the page just when the width crosses one of the two limits, not for each pixel of a
// drag. A rebuild replaces the whole content, so one per resize event would be slow and would take
// the focus out of the comment field. Between the limits the layouts adjust by themselves.
void LeadDetailScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    const bool wide = event->size().width() >= kWideFrom;
    const bool four = event->size().width() >= kFourTilesFrom;
    if (wide != m_wide || four != m_fourTiles) {
        m_wide = wide;
        m_fourTiles = four;
        render();
    }
}

// Hands m_changed to whoever opened the screen: true after at least one successful post, so the
// opener can tell whether its own list is out of date.
void LeadDetailScreen::goBack()
{
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(QVariant(m_changed));
}

// Calls made before the event loop gets round to it fold into one rebuild. When post() ends and
// sendComment() then asks for another, the second call finds the flag set and returns.
void LeadDetailScreen::queueRender()
{
    // Rebuilt from the event loop: the button that started this may be running it.
    if (m_renderQueued)
        return;
    m_renderQueued = true;
    QPointer<LeadDetailScreen> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            // Cleared before render(), not after it, so that a request made while the page is
            // being built queues another pass instead of being lost.
            self->m_renderQueued = false;
            self->render();
        },
        Qt::QueuedConnection);
}

// The buttons read m_busy while they are built, so a change of the flag shows only after a
// rebuild. Setting the value it already has does nothing.
void LeadDetailScreen::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    queueRender();
}

// Updates the send button in place. It runs at every keystroke, where a rebuild would replace the
// editor under the user's cursor. It does nothing when there is no send button, as for a user who
// can't manage the lead.
void LeadDetailScreen::syncSend()
{
    if (m_send)
        m_send->setEnabled(!m_busy && !m_comment.trimmed().isEmpty());
}

// ---- posting

QCoro::Task<bool> LeadDetailScreen::post(kjson::Object body)
{
    // One post at a time. A second one returns false at once without sending, and the caller
    // treats that like a failure. The buttons are disabled while busy, but the rebuild that
    // disables them is queued, so a quick second click can still get here.
    if (m_busy)
        co_return false;
    QPointer<LeadDetailScreen> guard(this);
    setBusy(true);
    // The lead's id is added here, so callers supply the action and its own values alone.
    body["id"] = kjson::jstr(m_id);
    QCoro::Task<std::optional<kjson::Object>> posting =
        leadkit::post(QPointer<QWidget>(this), std::move(body));
    const std::optional<kjson::Object> answer = co_await std::move(posting);
    // The screen may have been closed during the wait. This must come before setBusy(), which
    // writes to a member.
    if (!guard)
        co_return false;
    // Cleared before the answer is looked at, so a failed post gives the buttons back as well.
    setBusy(false);
    if (!answer)
        co_return false;
    // Noted before the reload, so the opener learns of the change even when the reload fails or
    // the user leaves during it. The function returns true without waiting for the new page.
    m_changed = true;
    reload();
    co_return true;
}

// Asks for confirmation, then posts the action. The texts start out as those for converting to a
// client and are replaced for the three other actions, so a new action added without a branch here
// would ask the wrong question.
QCoro::Task<void> LeadDetailScreen::act(QString action)
{
    QPointer<LeadDetailScreen> guard(this);
    QString title = QStringLiteral("preview_pre_registration_action_convert_client");
    QString body = QStringLiteral("preview_pre_registration_convert_client_hint");
    if (action == u"lead_approve") {
        title = QStringLiteral("preview_pre_registration_action_approve");
        body = QStringLiteral("preview_pre_registration_action_modal_approve_body");
    } else if (action == u"lead_archive") {
        title = QStringLiteral("archive");
        body = QStringLiteral("preview_pre_registration_action_modal_archive_body");
    } else if (action == u"lead_restore") {
        title = QStringLiteral("preview_pre_registration_action_restore");
        body = QStringLiteral("preview_pre_registration_action_modal_restore_body");
    }
    // The title, an empty line, the lead's name, then the explanation on the next line. The name
    // is there so the user can see which lead is about to change.
    const QString message = t(title) + QStringLiteral("\n\n") +
                            (m_page ? m_page->lead.name : QString()) + QLatin1Char('\n') + t(body);
    QCoro::Task<bool> asking = mpConfirm(this, message, false);
    const bool confirmed = co_await std::move(asking);
    // The guard is tested along with the answer because the dialog may outlive the screen, and
    // post() below is a member call.
    if (!guard || !confirmed)
        co_return;
    kjson::Object request;
    request["action"] = kjson::jstr(action);
    QCoro::Task<bool> posting = post(std::move(request));
    // Nothing of this screen is touched after this wait, so no further check is needed; post()
    // does its own.
    co_await std::move(posting);
}

QCoro::Task<void> LeadDetailScreen::sendComment()
{
    // A trimmed copy is taken before sending, so the request does not depend on what is typed
    // meanwhile. Text made of spaces alone counts as empty, the same rule syncSend() uses for the
    // button.
    const QString text = m_comment.trimmed();
    if (text.isEmpty() || m_busy)
        co_return;
    QPointer<LeadDetailScreen> guard(this);
    kjson::Object request;
    request["action"] = "lead_comment";
    request["body"] = kjson::jstr(text);
    // The key is left out altogether for an ordinary comment instead of being sent as 0.
    if (m_correction)
        request["correction"] = 1;
    QCoro::Task<bool> posting = post(std::move(request));
    const bool sent = co_await std::move(posting);
    // On failure the draft and the correction tick stay as they are, so the user can send again
    // without retyping.
    if (!guard || !sent)
        co_return;
    // The editor and the tick box are filled from these members when the page is built, so
    // clearing them empties the fields at the next rebuild.
    m_comment.clear();
    m_correction = false;
    queueRender();
}

// Posts without asking first, unlike act(). The comment leaves its unresolved state on screen when
// the reload that post() starts brings the new page.
QCoro::Task<void> LeadDetailScreen::resolveComment(qint64 commentId)
{
    kjson::Object request;
    request["action"] = "lead_comment_resolve";
    request["comment_id"] = commentId;
    QCoro::Task<bool> posting = post(std::move(request));
    co_await std::move(posting);
}

// Opens the task's page and reloads the lead once the wait on it is over, as the task may have
// changed there. The click handler drops the returned task, so an exception would reach nobody;
// both kinds are caught and logged here.
QCoro::Task<void> LeadDetailScreen::openTask(qint64 taskId)
{
    QPointer<LeadDetailScreen> guard(this);
    try {
        QCoro::Task<QVariant> pushed = kPushScreen(TaskDetailArgs{taskId});
        co_await std::move(pushed);
        // The lead's screen may have gone while the task was open, so the reload depends on the
        // guard.
        if (guard)
            reload();
    } catch (const std::exception &error) {
        qCWarning(lcLeadDetail) << "[lead] opening a task failed:" << error.what();
    } catch (...) {
        qCWarning(lcLeadDetail) << "[lead] opening a task failed";
    }
}

// ---- the page

void LeadDetailScreen::render()
{
    // Set before the check for a page, so the title from the opener is visible while the first
    // load runs.
    m_frame.bar->setTitle(titleText());
    if (!m_page) {
        m_frame.body->setCurrentWidget(m_frame.loading);
        return;
    }
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("lead_content"));
    auto *col = new QVBoxLayout(content);
    const int inset = m_wide ? leaddetail::kWideInset : leaddetail::kNarrowInset;
    col->setContentsMargins(inset, inset, inset, inset);
    col->setSpacing(0);
    col->addWidget(hero());
    col->addSpacing(leaddetail::kGap);
    col->addWidget(stages());
    col->addSpacing(leaddetail::kGap);
    // Opened for its tasks, the page puts that section right under the stages. This also needs
    // linkedTasks to be present, since tasks() returns null without it. The same flag leaves the
    // section out at its usual place below, or it would appear twice.
    const bool tasksFirst = m_initialTab == u"tasks" && m_page->linkedTasks.has_value();
    if (tasksFirst) {
        if (QWidget *first = tasks())
            col->addWidget(first);
    }
    // attachments() and tasks() return null when they have nothing to show; this drops the nulls
    // so that the loops can add what is left without a test.
    const auto present = [](std::initializer_list<QWidget *> list) {
        QList<QWidget *> out;
        for (QWidget *w : list) {
            if (w)
                out.append(w);
        }
        return out;
    };
    // Two columns share the width three to two: at a page width of 1000 the insets take 36 and the
    // gap 14, so 950 is left and splits into 570 and 380. The stretch at the end of both keeps
    // their sections at the top when one is longer.
    if (m_wide) {
        QWidget *left = leaddetail::column(0);
        for (QWidget *w : present({overview(), need(), visit(), attachments(), analysis()}))
            leaddetail::add(left, w);
        static_cast<QVBoxLayout *>(left->layout())->addStretch(1);
        QWidget *right = leaddetail::column(0);
        for (QWidget *w :
             present({actions(), tasksFirst ? nullptr : tasks(), visits(), history(), comments()}))
            leaddetail::add(right, w);
        static_cast<QVBoxLayout *>(right->layout())->addStretch(1);
        auto *pair = new QHBoxLayout;
        pair->setSpacing(14);
        pair->addWidget(left, 3, Qt::AlignTop);
        pair->addWidget(right, 2, Qt::AlignTop);
        col->addLayout(pair);
    } else {
        // In a single column the actions come first, so they can be reached without scrolling past
        // the lead's details.
        for (QWidget *w :
             present({actions(), overview(), need(), visit(), attachments(), analysis(),
                      tasksFirst ? nullptr : tasks(), visits(), history(), comments()}))
            col->addWidget(w);
    }
    auto *web = new KOpenWebButton(m_page->webUrl);
    web->setObjectName(QStringLiteral("lead_web"));
    col->addWidget(web);
    col->addStretch(1);
    // The position is read before the content is replaced and put back afterwards; otherwise a
    // rebuild after a comment at the bottom would throw the reader back to the top.
    const int scrolled = m_frame.scroll->verticalScrollBar()->value();
    m_frame.scroll->setWidget(content);
    m_frame.scroll->verticalScrollBar()->setValue(scrolled);
    m_frame.body->setCurrentWidget(m_frame.scroll);
}

// Wraps `body` in a card under a tinted header and returns a column that holds the card and the
// gap below it. The gap travels with the section, so one that is left out leaves no hole. The
// object name goes to the card inside, with "_title" added for the caption, and not to the
// returned widget. `body` must not be null; `trailing` may be, and sits at the right of the
// header.
QWidget *LeadDetailScreen::section(const QString &name, const QString &icon, const QString &title,
                                   const QColor &color, QWidget *body, QWidget *trailing)
{
    QWidget *inner = leaddetail::column(0);
    auto *header = new QWidget;
    // A plain QWidget doesn't paint its own background; without this the tint set in the palette
    // would not show.
    header->setAutoFillBackground(true);
    QPalette tint = header->palette();
    tint.setColor(QPalette::Window, KKitStyle::withAlpha(color, 0.08));
    header->setPalette(tint);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(8);
    auto *iconView = new KIconView(KIcons::named(icon), 17, color);
    row->addWidget(iconView);
    QLabel *caption =
        leaddetail::label(title, sales_type::kSectionCaptionExtraBoldPx, QFont::ExtraBold, color);
    caption->setObjectName(name + QStringLiteral("_title"));
    row->addWidget(caption, 1);
    if (trailing)
        row->addWidget(trailing);
    leaddetail::add(inner, header);
    auto *bodyHost = new QWidget;
    auto *bodyLayout = new QVBoxLayout(bodyHost);
    bodyLayout->setContentsMargins(14, 12, 14, 12);
    bodyLayout->addWidget(body);
    leaddetail::add(inner, bodyHost);
    // No margins on the card, so the header's tint runs to its edges; the body gets its padding
    // from bodyHost.
    auto *card = new KCard(inner, QMargins(0, 0, 0, 0));
    card->setObjectName(name);
    QWidget *outer = leaddetail::column(0);
    leaddetail::add(outer, card);
    static_cast<QVBoxLayout *>(outer->layout())->addSpacing(leaddetail::kGap);
    return outer;
}

// A link to one of the lead's web tabs, or null when the page gives no address for `key` or the
// address fails kIsTrustedWebUrl. Callers have to test the result before adding it. The key also
// goes into the object name, such as "lead_web_visits".
QAbstractButton *LeadDetailScreen::webLink(const QString &text, const char *key)
{
    const QString url = m_page->webTabUrls.value(QLatin1String(key));
    if (!kIsTrustedWebUrl(url))
        return nullptr;
    QPushButton *button =
        leaddetail::textButton(QStringLiteral("open_in_new"), text, KTone::kChosen);
    button->setObjectName(QStringLiteral("lead_web_") + QLatin1String(key));
    button->setEnabled(!m_busy);
    QObject::connect(button, &QAbstractButton::clicked, button, [url] { kOpenWeb(url); });
    return button;
}

// Lays the files out in a wrapping row. A picture whose address passes kIsTrustedWebUrl becomes a
// thumbnail; anything else becomes a button with the file's name. A file whose address fails stays
// visible but can't be clicked, so the reader still sees that it exists, and its picture is not
// fetched.
QWidget *LeadDetailScreen::files(const QList<LeadFile> &list, const QString &name)
{
    auto *host = new QWidget;
    host->setObjectName(name);
    auto *flow = new KFlowLayout(host, 8, 8);
    int index = 0;
    for (const LeadFile &file : list) {
        const QString &mime = file.mime;
        const QString url = file.url;
        const bool trusted = kIsTrustedWebUrl(url);
        // The number counts thumbnails and buttons alike, so "lead_project_file_2" is the third
        // file in the list whatever its kind.
        const QString objectName = name + QLatin1Char('_') + QString::number(index++);
        if (trusted && mime.startsWith(QStringLiteral("image/"))) {
            QWidget *tile = leaddetail::thumbnail(url, file.name);
            tile->setObjectName(objectName);
            tile->show();
            flow->addWidget(tile);
            continue;
        }
        QPushButton *chip = leaddetail::textButton(mime.contains(QStringLiteral("pdf"))
                                                       ? QStringLiteral("picture_as_pdf")
                                                       : QStringLiteral("attach_file"),
                                                   file.name, leaddetail::kMuted);
        chip->setObjectName(objectName);
        chip->setMaximumWidth(260);
        chip->setEnabled(trusted);
        if (trusted)
            QObject::connect(chip, &QAbstractButton::clicked, chip, [url] { kOpenWeb(url); });
        chip->show();
        flow->addWidget(chip);
    }
    return host;
}

QWidget *LeadDetailScreen::hero()
{
    const LeadRecord &l = m_page->lead;
    auto *frame = new leaddetail::HeroFrame;
    frame->setObjectName(QStringLiteral("lead_hero"));
    auto *col = new QVBoxLayout(frame);
    col->setContentsMargins(20, 18, 20, 18);
    col->setSpacing(8);
    QLabel *kicker = leaddetail::label(
        t(QStringLiteral("preview_pre_registration_hub_kicker")).toUpper(),
        sales_type::kHeroKickerExtraBoldPx, QFont::ExtraBold, leaddetail::kHeroKicker);
    col->addWidget(kicker);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(10);
    QLabel *name = leaddetail::label(leaddetail::orDash(l.name), sales_type::kHeroNameExtraBoldPx,
                                     QFont::ExtraBold, leaddetail::kOnDark);
    name->setObjectName(QStringLiteral("lead_hero_name"));
    nameRow->addWidget(name, 1);
    const QString status = l.status;
    // One colour for both fill and border, so the pill shows no outline against the gradient.
    const QColor statusFill = KKitStyle::withAlpha(leadkit::statusTone(status), 0.9);
    auto *pill = new leaddetail::ToneBox(statusFill, statusFill, 12);
    auto *pillLayout = new QHBoxLayout(pill);
    pillLayout->setContentsMargins(10, 3, 10, 3);
    QLabel *pillText = leadkit::plain(l.statusLabel, sales_type::kHeroPillTextBoldPx, QFont::Bold,
                                      leaddetail::kOnDark);
    pillText->setObjectName(QStringLiteral("lead_hero_status"));
    pillLayout->addWidget(pillText);
    nameRow->addWidget(pill, 0, Qt::AlignVCenter);
    col->addLayout(nameRow);
    QLabel *company = leaddetail::label(
        leaddetail::orDash(l.companyName) + QStringLiteral("  ·  ") + l.companyTypeLabel,
        sales_type::kHeroCompanyMediumPx, QFont::Medium, leaddetail::kOnDark);
    company->setObjectName(QStringLiteral("lead_hero_company"));
    col->addWidget(company);

    auto *chips = new QWidget;
    auto *flow = new KFlowLayout(chips, 6, 6);
    const QString email = l.email;
    const QString phone = l.phone;
    struct ContactAction {
        const char *name;
        QString icon;
        QString text;
        // Left empty, it makes a chip that shows its text and can't be tapped.
        std::function<void()> run;
    };
    // The email chip opens the mail program only if the address holds an "@", and the phone chip
    // dials only if there is a number. Without that they still show, with "-" for an empty value,
    // so the row keeps its four chips.
    const ContactAction list[] = {
        {"email", QStringLiteral("mail_outline"), leaddetail::orDash(email),
         email.contains(QLatin1Char('@')) ? std::function<void()>([email] { kMail(email); })
                                          : std::function<void()>()},
        {"phone", QStringLiteral("phone"), leaddetail::orDash(phone),
         !phone.isEmpty() ? std::function<void()>([phone] { kCall(phone); })
                          : std::function<void()>()},
        {"source",
         l.source == u"site" ? QStringLiteral("public") : QStringLiteral("edit"),
         l.sourceLabel,
         {}},
        {"id", QStringLiteral("fingerprint"), l.id, {}},
    };
    for (const ContactAction &c : list) {
        auto *pillBox =
            new leaddetail::ToneBox(KKitStyle::withAlpha(leaddetail::kOnDark, 0.14),
                                    KKitStyle::withAlpha(leaddetail::kOnDark, 0.22), 14);
        auto *h = new QHBoxLayout(pillBox);
        h->setContentsMargins(10, 5, 12, 5);
        h->setSpacing(6);
        h->addWidget(new KIconView(KIcons::named(c.icon), 14, leaddetail::kOnDark));
        QLabel *text = leadkit::plain(c.text, sales_type::kHeroTextMediumPx, QFont::Medium,
                                      leaddetail::kOnDark);
        text->setObjectName(QStringLiteral("lead_chip_text_") + QLatin1String(c.name));
        text->setMaximumWidth(260);
        h->addWidget(text);
        auto *tap = new KTapArea(pillBox);
        tap->setObjectName(QStringLiteral("lead_chip_") + QLatin1String(c.name));
        tap->setTappable(bool(c.run));
        // Connected for a filled function alone: calling an empty std::function throws
        // std::bad_function_call.
        if (c.run)
            QObject::connect(tap, &QAbstractButton::clicked, tap, c.run);
        tap->show();
        flow->addWidget(tap);
    }
    col->addWidget(chips);
    const QString portal = m_page->portalUrl;
    if (!portal.isEmpty()) {
        QPushButton *open = leaddetail::textButton(
            QStringLiteral("qr_code"),
            t(QStringLiteral("preview_pre_registration_public_portal_open_button")),
            KTone::kChosen);
        // Replaces the "text" look that textButton() gave it.
        open->setProperty("kind", "outlined");
        open->setObjectName(QStringLiteral("lead_portal"));
        // The button shows for any address; only a trusted one opens.
        QObject::connect(open, &QAbstractButton::clicked, open, [portal] {
            if (kIsTrustedWebUrl(portal))
                kOpenWeb(portal);
        });
        col->addWidget(open, 0, Qt::AlignLeft);
    }
    return frame;
}

// Four tiles that show how far the lead has come. The first is done as soon as there is a lead;
// the other three take their state from flags in the page and not from the figures they display,
// so a tile can show visits and still not be marked done.
QWidget *LeadDetailScreen::stages()
{
    const LeadRecord &l = m_page->lead;
    const bool analysisDone = m_page->analysisDone;
    const int visitCount = int(m_page->visits.size());
    const bool meeting = m_page->meeting;
    const qint64 linked = m_page->counts.value(QStringLiteral("linked_tasks"));
    struct Step {
        const char *number;
        const char *key;
        QString value;
        bool done;
    };
    const Step steps[] = {
        {"01", "preview_pre_registration_stage_registration", l.statusLabel, true},
        {"02", "preview_pre_registration_stage_preparation",
         t(analysisDone ? QStringLiteral("preview_pre_registration_stage_ready")
                        : QStringLiteral("preview_pre_registration_stage_pending")),
         analysisDone},
        {"03", "preview_pre_registration_stage_relationship",
         QString::number(visitCount) + QLatin1Char(' ') +
             t(QStringLiteral("preview_pre_registration_tab_visits")).toLower() +
             QStringLiteral(" · ") + (meeting ? QStringLiteral("1") : QStringLiteral("0")) +
             QLatin1Char(' ') + t(QStringLiteral("preview_pre_registration_tab_meeting")).toLower(),
         m_page->visitDone},
        {"04", "preview_pre_registration_stage_conversion",
         leaddetail::taskCountText(linked,
                                   t(QStringLiteral("preview_pre_registration_stage_task_one")),
                                   t(QStringLiteral("preview_pre_registration_stage_task_many"))),
         m_page->convertDone},
    };
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("lead_stages"));
    auto *grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(leaddetail::kTileGap);
    // Four tiles in a row, or two rows of two on a narrow page; resizeEvent() rebuilds when this
    // changes.
    const int perRow = m_fourTiles ? 4 : 2;
    int index = 0;
    for (const Step &step : steps) {
        auto *tile = new leaddetail::ToneBox(
            KRole::kSurface, step.done ? leaddetail::kDoneLine : leaddetail::kLine, 12);
        tile->setObjectName(QStringLiteral("lead_stage_") + QLatin1String(step.number));
        auto *row = new QHBoxLayout(tile);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(10);
        auto *badge = new leaddetail::ToneBox(step.done ? leaddetail::kDone : leaddetail::kLine,
                                              step.done ? leaddetail::kDone : leaddetail::kLine, 8);
        badge->setFixedSize(30, 30);
        auto *badgeLayout = new QVBoxLayout(badge);
        badgeLayout->setContentsMargins(0, 0, 0, 0);
        QLabel *number = leaddetail::label(QString::fromLatin1(step.number),
                                           sales_type::kStagesNumberExtraBoldPx, QFont::ExtraBold,
                                           step.done ? leaddetail::kOnDark : KTone::kSlate600);
        number->setAlignment(Qt::AlignCenter);
        badgeLayout->addWidget(number);
        row->addWidget(badge, 0, Qt::AlignVCenter);
        QWidget *texts = leaddetail::column(2);
        QLabel *caption =
            leadkit::plain(t(QString::fromLatin1(step.key)), sales_type::kStagesCaptionBoldPx,
                           QFont::Bold, leaddetail::kMuted);
        leaddetail::add(texts, caption);
        QLabel *value = leadkit::plain(step.value, sales_type::kStagesExtraBoldPx, QFont::ExtraBold,
                                       leaddetail::kInk);
        value->setObjectName(QStringLiteral("lead_stage_value_") + QLatin1String(step.number));
        leaddetail::add(texts, value);
        row->addWidget(texts, 1);
        // Fills the rows from the left: the third tile, index 2, lands in row 1, column 0 with two
        // per row, and in row 0, column 2 with four.
        grid->addWidget(tile, index / perRow, index % perRow);
        ++index;
    }
    // An equal stretch gives the tiles the same width whatever the length of their texts.
    for (int c = 0; c < perRow; ++c)
        grid->setColumnStretch(c, 1);
    return host;
}

// The panel that changes the lead or leads to its web pages. Someone without the right to manage
// still sees the management buttons, but disabled, because they are given an empty function. Web
// links work differently: one whose address does not pass is left out.
QWidget *LeadDetailScreen::actions()
{
    const LeadRecord &l = m_page->lead;
    const bool manage = canManage();
    const QString status = l.status;
    QWidget *body = leaddetail::column(8);
    QPointer<LeadDetailScreen> self(this);
    // Adds one button to `body`. An empty `run` makes it disabled and unconnected, and a running
    // post disables it too. The test of `run` has to come before the connect, which moves the
    // function away.
    const auto btn = [&](const QString &key, const QString &icon, const QString &text,
                         const QColor &color, std::function<void()> run) {
        auto *button = new leaddetail::PanelButton(icon, text, color);
        button->setObjectName(QStringLiteral("lead_detail_") + key);
        button->setEnabled(bool(run) && !m_busy);
        if (run)
            QObject::connect(button, &QAbstractButton::clicked, button, std::move(run));
        leaddetail::add(body, button);
    };
    // Makes the click handler for an action. `verb` is kept as a bare pointer, so it has to be a
    // string literal or something else that outlives the button. The task act() returns is
    // dropped; the coroutine carries on by itself.
    const auto runAct = [self](const char *verb) {
        return std::function<void()>([self, verb] {
            if (self)
                self->act(QString::fromLatin1(verb));
        });
    };
    const auto step = [&](const char *key) {
        leaddetail::add(body, leaddetail::label(t(QString::fromLatin1(key)),
                                                sales_type::kActionsExtraBoldPx, QFont::ExtraBold,
                                                leaddetail::kMuted));
    };
    step("preview_pre_registration_actions_step_management");
    // Approving is offered for a new lead alone. Archive and restore exclude each other: an
    // archived lead gets restore, any other status gets archive, a new one included.
    if (status == u"new")
        btn(QStringLiteral("approve"), QStringLiteral("check"),
            t(QStringLiteral("preview_pre_registration_action_approve")), KTone::kGreen600,
            manage ? runAct("lead_approve") : std::function<void()>());
    if (status != u"archived")
        btn(QStringLiteral("archive"), QStringLiteral("archive"), t(QStringLiteral("archive")),
            KTone::kSlate500, manage ? runAct("lead_archive") : std::function<void()>());
    else
        btn(QStringLiteral("restore"), QStringLiteral("restore"),
            t(QStringLiteral("preview_pre_registration_action_restore")), KTone::kSlate500,
            manage ? runAct("lead_restore") : std::function<void()>());

    step("preview_pre_registration_actions_step_convert");
    // One button for each budget link, named after its tone; entries whose address fails
    // kIsTrustedWebUrl are passed over.
    for (const LeadBudgetLink &budget : m_page->budget) {
        const QString url = budget.url;
        if (!kIsTrustedWebUrl(url))
            continue;
        btn(QStringLiteral("budget_") + budget.tone, QStringLiteral("open_in_new"), budget.label,
            KTone::kChosen, [url] { kOpenWeb(url); });
    }
    const QString demand = m_page->demandUrl;
    if (kIsTrustedWebUrl(demand))
        btn(QStringLiteral("demand"), QStringLiteral("account_tree"),
            t(QStringLiteral("preview_pre_registration_convert_demand")), KTone::kChosen,
            [demand] { kOpenWeb(demand); });
    const qint64 client = l.convertedClientId;
    const bool canConvert = m_page->canConvertClient;
    QString clientText = t(QStringLiteral("preview_pre_registration_action_convert_client"));
    // A client id above 0 means the lead has been converted, and the button's text then ends in
    // that number, such as " #12".
    if (client > 0)
        clientText += QStringLiteral(" #") + QString::number(client);
    btn(QStringLiteral("client"), QStringLiteral("apartment"), clientText, KTone::kFloorCharcoal,
        manage && canConvert ? runAct("lead_convert_client") : std::function<void()>());
    // The first match wins: a lead already converted gets the done text even if canConvert is set.
    // The locked text is for one that has no client and can't be converted yet.
    const QString hint =
        client > 0   ? QStringLiteral("preview_pre_registration_convert_client_done_hint")
        : canConvert ? QStringLiteral("preview_pre_registration_convert_client_hint")
                     : QStringLiteral("preview_pre_registration_convert_client_locked_hint");
    QLabel *hintLabel = leaddetail::label(t(hint), sales_type::kActionsHintLabelNormalPx,
                                          QFont::Normal, leaddetail::kMuted);
    hintLabel->setObjectName(QStringLiteral("lead_convert_hint"));
    leaddetail::add(body, hintLabel);

    auto *divider = new QFrame;
    divider->setProperty("kRole", "divider");
    leaddetail::add(body, divider);
    auto *links = new QWidget;
    auto *flow = new KFlowLayout(links, 4, 4);
    // A count the page does not give reads as 0, so the link shows "(0)".
    const auto count = [&](const char *key) {
        return QString::number(m_page->counts.value(QLatin1String(key)));
    };
    const auto link = [&](const QString &text, const char *key) {
        if (QAbstractButton *button = webLink(text, key)) {
            button->show();
            flow->addWidget(button);
        }
    };
    const bool meeting = m_page->meeting;
    link(t(QStringLiteral("preview_pre_registration_tab_meeting")) + QStringLiteral(" (") +
             (meeting ? QStringLiteral("1") : QStringLiteral("0")) + QLatin1Char(')'),
         "meeting");
    // With linkedTasks the page has its own task section, so a link is needed just for older
    // tasks, and only if there are some. Without it the tasks live on the web, and the link
    // carries their total count.
    if (m_page->linkedTasks) {
        const qint64 legacy = m_page->legacyTaskCount;
        if (legacy > 0)
            link(t(QStringLiteral("preview_pre_registration_tasks_legacy_title")) +
                     QStringLiteral(" (") + QString::number(legacy) + QLatin1Char(')'),
                 "tasks");
    } else {
        link(t(QStringLiteral("preview_pre_registration_tab_tasks")) + QStringLiteral(" (") +
                 count("tasks") + QLatin1Char(')'),
             "tasks");
    }
    link(t(QStringLiteral("preview_pre_registration_tab_documents")) + QStringLiteral(" (") +
             count("documents") + QLatin1Char(')'),
         "documents");
    link(t(QStringLiteral("preview_pre_registration_preview_list_title")) + QStringLiteral(" (") +
             count("previews") + QLatin1Char(')'),
         "previews");
    leaddetail::add(body, links);
    return section(QStringLiteral("lead_actions"), QStringLiteral("tune"),
                   t(QStringLiteral("actions")), KTone::kNavy, body);
}

// The lead's details, row by row as the page sends them, with labels already worded. Editing
// happens on the web, so the edit button needs both the right to manage and a web address that
// passes; otherwise the header has nothing at its right.
QWidget *LeadDetailScreen::overview()
{
    QWidget *body = leaddetail::column(8);
    for (const LeadDetailRow &row : m_page->detailRows)
        leaddetail::add(body, leaddetail::kv(row.label, row.value));
    QWidget *trailing = nullptr;
    const QString web = m_page->webUrl;
    if (canManage() && kIsTrustedWebUrl(web)) {
        QPushButton *edit = leaddetail::textButton(
            QStringLiteral("edit"), t(QStringLiteral("preview_pre_registration_edit_btn")),
            KTone::kTeal600);
        edit->setObjectName(QStringLiteral("lead_edit"));
        QObject::connect(edit, &QAbstractButton::clicked, edit, [web] { kOpenWeb(web); });
        trailing = edit;
    }
    return section(QStringLiteral("lead_overview"), QStringLiteral("badge"),
                   t(QStringLiteral("preview_pre_registration_detail_title")), KTone::kTeal600,
                   body, trailing);
}

// Four fixed rows. kv() puts "-" for a blank answer, so a question left open is visible as such
// instead of missing.
QWidget *LeadDetailScreen::need()
{
    const LeadRecord &l = m_page->lead;
    QWidget *body = leaddetail::column(8);
    const std::pair<const char *, QString> rows[] = {
        {"preview_pre_registration_needs_label", l.needsSummary},
        {"preview_pre_registration_idea_label", l.ideaNotes},
        {"preview_pre_registration_pain_label", l.painPoints},
        {"preview_pre_registration_expected_delivery_label", l.expectedDelivery},
    };
    for (const auto &[key, value] : rows)
        leaddetail::add(body, leaddetail::kv(t(QString::fromLatin1(key)), value));
    return section(QStringLiteral("lead_need"), QStringLiteral("assignment"),
                   t(QStringLiteral("preview_pre_registration_need_snapshot")), KTone::kChosen,
                   body);
}

// How and where the first visit takes place. Mode, address and notes are there in any case, with
// "-" for a blank address or blank notes; the person and the department appear only when they are
// set.
QWidget *LeadDetailScreen::visit()
{
    const LeadRecord &l = m_page->lead;
    QWidget *body = leaddetail::column(8);
    const QString mode = l.visitMode;
    leaddetail::add(
        body,
        leaddetail::kv(t(QStringLiteral("preview_pre_registration_visit_mode_label")),
                       t(mode == u"with_address"
                             ? QStringLiteral("preview_pre_registration_visit_with_address")
                         : mode == u"without_address"
                             ? QStringLiteral("preview_pre_registration_visit_without_address")
                             : QStringLiteral("preview_pre_registration_visit_mode_not_defined"))));
    const QString address = l.visitAddress;
    QWidget *addressRow =
        leaddetail::kv(t(QStringLiteral("preview_pre_registration_visit_address_label")), address);
    // An address with some text in it opens the map when tapped; a blank one stays a plain row.
    // Both carry the same object name, so a lookup by name finds the row either way.
    if (!address.trimmed().isEmpty()) {
        auto *tap = new KTapArea(addressRow);
        tap->setObjectName(QStringLiteral("lead_visit_address"));
        QObject::connect(tap, &QAbstractButton::clicked, tap, [address] { kMap(address); });
        leaddetail::add(body, tap);
    } else {
        addressRow->setObjectName(QStringLiteral("lead_visit_address"));
        leaddetail::add(body, addressRow);
    }
    leaddetail::add(body,
                    leaddetail::kv(t(QStringLiteral("preview_pre_registration_visit_notes_label")),
                                   l.visitNotes));
    if (const QString who = l.preVisitAssignedUserName; !who.isEmpty())
        leaddetail::add(
            body, leaddetail::kv(
                      t(QStringLiteral("preview_pre_registration_pre_visit_assignee_label")), who));
    if (const QString dept = l.preVisitDepartmentName; !dept.isEmpty())
        leaddetail::add(
            body,
            leaddetail::kv(t(QStringLiteral("preview_pre_registration_pre_visit_department_label")),
                           dept));
    return section(QStringLiteral("lead_visit"), QStringLiteral("map"),
                   t(QStringLiteral("preview_pre_registration_visit_snapshot")), KTone::kCyan600,
                   body);
}

// Returns null when there are neither project nor visit photos, and render() then leaves the whole
// section out. With just one of the two, the other's heading is omitted as well.
QWidget *LeadDetailScreen::attachments()
{
    const QList<LeadFile> &project = m_page->projectPhotos;
    const QList<LeadFile> &visitPhotos = m_page->visitPhotos;
    if (project.isEmpty() && visitPhotos.isEmpty())
        return nullptr;
    QWidget *body = leaddetail::column(8);
    if (!project.isEmpty()) {
        leaddetail::add(
            body,
            leaddetail::label(t(QStringLiteral("preview_pre_registration_project_photos_label")),
                              sales_type::kAttachmentsBoldPx, QFont::Bold, leaddetail::kInk));
        leaddetail::add(body, files(project, QStringLiteral("lead_project_file")));
    }
    if (!visitPhotos.isEmpty()) {
        leaddetail::add(body, leaddetail::label(
                                  t(QStringLiteral("preview_pre_registration_visit_photos_label")),
                                  sales_type::kAttachmentsBoldPx, QFont::Bold, leaddetail::kInk));
        leaddetail::add(body, files(visitPhotos, QStringLiteral("lead_visit_file")));
    }
    return section(QStringLiteral("lead_attachments"), QStringLiteral("photo_library"),
                   t(QStringLiteral("preview_pre_registration_attachments_title")),
                   KTone::kViolet600, body);
}

// The written analysis, its files and a link to the web tab. Unlike attachments(), this section
// stays when there is nothing to show and holds a "-", so the reader can tell that no analysis has
// been made.
QWidget *LeadDetailScreen::analysis()
{
    QWidget *body = leaddetail::column(8);
    const QList<LeadAnalysisBlock> &blocks = m_page->analysisBlocks;
    const QList<LeadFile> &list = m_page->analysisFiles;
    int index = 0;
    for (const LeadAnalysisBlock &block : blocks) {
        QWidget *inner = leaddetail::column(4);
        leaddetail::add(inner, leaddetail::label(block.title, sales_type::kAnalysisExtraBoldPx,
                                                 QFont::ExtraBold, leaddetail::kInk));
        QLabel *content = leaddetail::selectable(block.content);
        content->setObjectName(QStringLiteral("lead_analysis_") + QString::number(index++));
        leaddetail::add(inner, content);
        leaddetail::add(
            body, leaddetail::boxed(
                      new leaddetail::ToneBox(leaddetail::kPale, leaddetail::kLine, 8), inner));
    }
    if (!list.isEmpty()) {
        leaddetail::add(
            body,
            leaddetail::label(t(QStringLiteral("preview_pre_registration_analysis_files_title")),
                              sales_type::kAnalysisBoldPx, QFont::Bold, leaddetail::kInk));
        leaddetail::add(body, files(list, QStringLiteral("lead_analysis_file")));
    }
    if (blocks.isEmpty() && list.isEmpty())
        leaddetail::add(body, leaddetail::label(QStringLiteral("-"), sales_type::kAnalysisNormalPx,
                                                QFont::Normal, leaddetail::kMuted));
    if (QAbstractButton *link =
            webLink(t(QStringLiteral("preview_pre_registration_tab_analysis")), "analysis"))
        leaddetail::add(body, link, Qt::AlignRight);
    return section(QStringLiteral("lead_analysis"), QStringLiteral("description"),
                   t(QStringLiteral("preview_pre_registration_tab_analysis")), KTone::kSlate600,
                   body);
}

// The tasks linked to the lead. No list at all and an empty list are different cases: the first
// returns null and the section disappears, the second shows the counts at 0 and a text saying
// there are none.
QWidget *LeadDetailScreen::tasks()
{
    if (!m_page->linkedTasks)
        return nullptr;
    const QList<LeadTask> &list = *m_page->linkedTasks;
    const QHash<QString, QString> &labels = m_page->taskLabels;
    // Looks in the task labels the page brings and falls back to the given English word, so a
    // missing label leaves no bare number in a badge.
    const auto l = [&labels](const char *key, const QString &fallback) {
        const QString own = labels.value(QLatin1String(key));
        return own.isEmpty() ? fallback : own;
    };
    QWidget *body = leaddetail::column(8);
    // Taken straight from the text entries, where a missing key gives an empty string, so without
    // a hint the line is left out.
    if (const QString hint = m_page->texts.entries.value(
            QStringLiteral("preview_pre_registration_tasks_module_hint"));
        !hint.isEmpty())
        leaddetail::add(body, leaddetail::label(hint, sales_type::kTasksHintNormalPx, QFont::Normal,
                                                leaddetail::kMuted));
    // Whatever is not "done" counts as open, blocked and cancelled tasks included: five tasks of
    // which two are done give 5 in total, 3 open and 2 done.
    int done = 0;
    for (const LeadTask &task : list)
        done += task.status == u"done" ? 1 : 0;
    auto *badges = new QWidget;
    auto *badgeFlow = new KFlowLayout(badges, 6, 6);
    const struct {
        const char *name;
        QString text;
        QColor tone;
    } counts[] = {
        {"total",
         l("total", QStringLiteral("Total")) + QLatin1Char(' ') + QString::number(list.size()),
         KTone::kSlate500},
        {"open",
         l("open", QStringLiteral("Open")) + QLatin1Char(' ') + QString::number(list.size() - done),
         KTone::kSky600},
        {"done", l("done", QStringLiteral("Done")) + QLatin1Char(' ') + QString::number(done),
         KTone::kGreen600},
    };
    for (const auto &c : counts) {
        KChipLabel *badge = leadkit::badge(c.text, c.tone);
        badge->setObjectName(QStringLiteral("lead_tasks_") + QLatin1String(c.name));
        badge->show();
        badgeFlow->addWidget(badge);
    }
    leaddetail::add(body, badges);
    if (list.isEmpty())
        leaddetail::add(
            body, leaddetail::label(t(QStringLiteral("preview_pre_registration_tasks_empty")),
                                    sales_type::kTasksNormalPx, QFont::Normal, leaddetail::kMuted));
    const QString notSet = l("not_set", QStringLiteral("-"));
    QPointer<LeadDetailScreen> self(this);
    for (const LeadTask &task : list) {
        const qint64 id = task.id;
        const QString &status = task.status;
        const QColor tone = leaddetail::taskTone(status);
        QWidget *inner = leaddetail::column(6);
        auto *top = new QHBoxLayout;
        top->setSpacing(6);
        top->addWidget(
            leaddetail::label(QStringLiteral("#") + QString::number(id) + QLatin1Char(' '),
                              sales_type::kTasksBoldPx, QFont::Bold, leaddetail::kMuted));
        top->addWidget(leaddetail::label(task.title, sales_type::kTasksExtraBoldPx,
                                         QFont::ExtraBold, leaddetail::kInk),
                       1);
        top->addWidget(leadkit::badge(task.statusLabel, tone), 0, Qt::AlignTop);
        static_cast<QVBoxLayout *>(inner->layout())->addLayout(top);
        if (const QString &summary = task.summary; !summary.isEmpty())
            leaddetail::add(inner, new leadkit::MutedLine(QStringLiteral("notes"), summary, 2));
        auto *facts = new QWidget;
        auto *factFlow = new KFlowLayout(facts, 10, 4);
        // Adds one line of icon and text to the facts row and names it after the fact and the
        // task, such as "lead_task_owners_7".
        const auto fact = [&](const char *icon, const QString &text, const char *name) {
            auto *line = new leadkit::MutedLine(QString::fromLatin1(icon), text, 1);
            line->setObjectName(
                QStringLiteral("lead_task_%1_%2").arg(QString::fromLatin1(name)).arg(id));
            line->show();
            factFlow->addWidget(line);
        };
        fact("flag", task.priorityLabel, "priority");
        fact("group", leaddetail::owners(task.owners, notSet), "owners");
        // A finished task shows when it was completed, an unfinished one when it is due, and the
        // icon and label follow the same choice. A missing date shows the "not set" text.
        const bool isDone = status == u"done";
        const QString &date = isDone ? task.completedAt : task.dueAt;
        fact(isDone ? "check_circle" : "event",
             (labels.value(isDone ? QStringLiteral("completed") : QStringLiteral("due")) +
              QLatin1Char(' ') + (date.isEmpty() ? notSet : date))
                 .trimmed(),
             "date");
        if (const QString &department = task.department; !department.isEmpty())
            fact("apartment", department, "department");
        leaddetail::add(inner, facts);
        // A task without a valid id can't be opened, so its card is built with `id > 0` and gets
        // no click handler below.
        auto *card = new KCard(inner, QMargins(12, 10, 12, 10), id > 0);
        card->setObjectName(QStringLiteral("lead_task_") + QString::number(id));
        if (id > 0)
            QObject::connect(card, &QAbstractButton::clicked, card, [self, id] {
                if (self)
                    self->openTask(id);
            });
        leaddetail::add(body, card);
    }
    // Creating a task is done in the web form; with an address that does not pass there is no
    // button.
    const QString create = m_page->taskCreateUrl;
    if (kIsTrustedWebUrl(create)) {
        QPushButton *button =
            leaddetail::textButton(QStringLiteral("open_in_new"),
                                   t(QStringLiteral("tasks_open_full_form")), KTone::kAmber600);
        button->setObjectName(QStringLiteral("lead_task_create_web"));
        QObject::connect(button, &QAbstractButton::clicked, button, [create] { kOpenWeb(create); });
        leaddetail::add(body, button, Qt::AlignLeft);
    }
    QWidget *shown =
        section(QStringLiteral("lead_tasks_section"), QStringLiteral("checklist"),
                t(QStringLiteral("preview_pre_registration_tab_tasks")) + QStringLiteral(" (") +
                    QString::number(list.size()) + QLatin1Char(')'),
                KTone::kAmber600, body);
    return shown;
}

// One pale box for each visit, with a "-" in their place when there are none. Attendees, summary
// and photos are left out if empty; address and time are there for every visit.
QWidget *LeadDetailScreen::visits()
{
    QWidget *body = leaddetail::column(8);
    const QList<LeadVisit> &list = m_page->visits;
    if (list.isEmpty())
        leaddetail::add(body, leaddetail::label(QStringLiteral("-"), sales_type::kVisitsNormalPx,
                                                QFont::Normal, leaddetail::kMuted));
    int index = 0;
    for (const LeadVisit &entry : list) {
        QWidget *inner = leaddetail::column(4);
        leaddetail::add(inner, leaddetail::label(leaddetail::orDash(entry.address),
                                                 sales_type::kVisitsExtraBoldPx, QFont::ExtraBold,
                                                 leaddetail::kInk));
        leaddetail::add(inner,
                        new leadkit::MutedLine(QStringLiteral("schedule"), entry.scheduledAt, 1));
        const QStringList &people = entry.attendees;
        if (!people.isEmpty()) {
            auto *line =
                new leadkit::MutedLine(QStringLiteral("group"), people.join(QStringLiteral("、")));
            line->setObjectName(QStringLiteral("lead_visit_attendees_") + QString::number(index));
            leaddetail::add(inner, line);
        }
        if (const QString &summary = entry.summary; !summary.isEmpty())
            leaddetail::add(inner, leaddetail::label(summary, sales_type::kVisitsSummaryNormalPx,
                                                     QFont::Normal, KTone::kSlate700));
        const QList<LeadFile> &photos = entry.photos;
        if (!photos.isEmpty())
            leaddetail::add(
                inner, files(photos, QStringLiteral("lead_visit_photo_") + QString::number(index)));
        QWidget *card = leaddetail::boxed(
            new leaddetail::ToneBox(leaddetail::kPale, leaddetail::kLine, 8), inner);
        // The counter moves on here, at the last use, so the attendees, the photos and the card of
        // one visit share the same number. A name added below this line would be one too high.
        card->setObjectName(QStringLiteral("lead_visit_") + QString::number(index++));
        leaddetail::add(body, card);
    }
    if (QAbstractButton *link =
            webLink(t(QStringLiteral("preview_pre_registration_tab_visits")), "visits"))
        leaddetail::add(body, link, Qt::AlignRight);
    return section(QStringLiteral("lead_visits"), QStringLiteral("photo_camera"),
                   t(QStringLiteral("preview_pre_registration_tab_visits")), KTone::kOrange600,
                   body);
}

// The lead's past events in the order the page gives them, with the actor's first letter as an
// avatar. The title, the details and the time arrive as finished texts and are shown unchanged.
QWidget *LeadDetailScreen::history()
{
    QWidget *body = leaddetail::column(10);
    const QList<LeadHistoryEntry> &list = m_page->history;
    if (list.isEmpty())
        leaddetail::add(body, leaddetail::label(
                                  t(QStringLiteral("preview_pre_registration_history_empty")),
                                  sales_type::kHistoryNormalPx, QFont::Normal, leaddetail::kMuted));
    int index = 0;
    for (const LeadHistoryEntry &entry : list) {
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(10);
        // A radius of 15 on a box of 30 by 30 makes a circle.
        auto *avatar = new leaddetail::ToneBox(KTone::kSlate200, KTone::kSlate200, 15);
        avatar->setFixedSize(30, 30);
        QLabel *letter =
            leaddetail::label(leaddetail::avatarLetter(entry.actor),
                              sales_type::kHistoryLetterBoldPx, QFont::Bold, KTone::kSlate600);
        letter->setAlignment(Qt::AlignCenter);
        letter->setObjectName(QStringLiteral("lead_history_avatar_") + QString::number(index++));
        auto *avatarLayout = new QVBoxLayout(avatar);
        avatarLayout->setContentsMargins(0, 0, 0, 0);
        avatarLayout->addWidget(letter);
        h->addWidget(avatar, 0, Qt::AlignTop);
        QWidget *texts = leaddetail::column(2);
        leaddetail::add(texts, leaddetail::label(entry.title, sales_type::kHistoryBoldPx,
                                                 QFont::Bold, leaddetail::kInk));
        leaddetail::add(texts, leaddetail::label(entry.meta, sales_type::kHistoryNormalPx2,
                                                 QFont::Normal, leaddetail::kMuted));
        leaddetail::add(texts, leaddetail::label(entry.at, sales_type::kHistoryNormalPx3,
                                                 QFont::Normal, KTone::kSlate400));
        h->addWidget(texts, 1);
        leaddetail::add(body, row);
    }
    return section(QStringLiteral("lead_history"), QStringLiteral("history"),
                   t(QStringLiteral("preview_pre_registration_tab_history")), KTone::kSlate600,
                   body);
}

// The comments and, for managers, the form to add one. The form's draft and its tick live in
// m_comment and m_correction and not in the widgets, because the widgets are thrown away at each
// rebuild, including the one that every post causes.
QWidget *LeadDetailScreen::comments()
{
    QWidget *body = leaddetail::column(10);
    leaddetail::add(
        body, leaddetail::label(t(QStringLiteral("preview_pre_registration_comments_hint")),
                                sales_type::kCommentsNormalPx, QFont::Normal, leaddetail::kMuted));
    const QList<LeadComment> &list = m_page->comments;
    if (list.isEmpty())
        leaddetail::add(
            body,
            leaddetail::label(t(QStringLiteral("preview_pre_registration_comments_empty")),
                              sales_type::kCommentsNormalPx2, QFont::Normal, leaddetail::kMuted));
    const bool manage = canManage();
    QPointer<LeadDetailScreen> self(this);
    for (const LeadComment &comment : list) {
        const qint64 id = comment.id;
        const bool resolved = comment.resolved;
        const bool correction = comment.correction;
        QColor fill = KRole::kSurface;
        QColor stripe = leaddetail::kLine;
        // Resolved comes first, so a correction that has been dealt with turns green and no longer
        // amber. The badges further down don't exclude each other: such a comment shows both.
        if (resolved) {
            fill = KTone::kGreen50;
            stripe = KTone::kGreen500;
        } else if (correction) {
            fill = KTone::kAmber50;
            stripe = KTone::kAmber500;
        }
        QWidget *inner = leaddetail::column(6);
        auto *head = new QWidget;
        auto *headFlow = new KFlowLayout(head, 8, 4);
        QLabel *who = leadkit::plain(comment.userName, sales_type::kCommentsWhoBoldPx, QFont::Bold,
                                     leaddetail::kInk);
        who->show();
        headFlow->addWidget(who);
        QLabel *when = leadkit::plain(comment.createdAt, sales_type::kCommentsWhenNormalPx,
                                      QFont::Normal, leaddetail::kMuted);
        when->show();
        headFlow->addWidget(when);
        if (correction) {
            KChipLabel *badge = leadkit::badge(
                t(QStringLiteral("preview_pre_registration_comments_correction_badge")),
                KTone::kAmber800);
            badge->setObjectName(QStringLiteral("lead_comment_correction_") + QString::number(id));
            badge->show();
            headFlow->addWidget(badge);
        }
        if (resolved) {
            KChipLabel *badge = leadkit::badge(
                t(QStringLiteral("preview_pre_registration_comments_resolved_badge")),
                KTone::kGreen800);
            badge->setObjectName(QStringLiteral("lead_comment_resolved_") + QString::number(id));
            badge->show();
            headFlow->addWidget(badge);
        }
        leaddetail::add(inner, head);
        QLabel *text = leaddetail::selectable(comment.body);
        text->setObjectName(QStringLiteral("lead_comment_body_") + QString::number(id));
        leaddetail::add(inner, text);
        // A resolved comment names who resolved it, if that is known. The resolve button is for
        // corrections still open and for managers; an ordinary comment has nothing to resolve.
        if (resolved) {
            if (const QString &by = comment.resolvedByName; !by.isEmpty())
                leaddetail::add(
                    inner, leaddetail::label(
                               leadkit::fmt(t(QStringLiteral(
                                                "preview_pre_registration_comments_resolved_by")),
                                            by) +
                                   QStringLiteral(" · ") + comment.resolvedAt,
                               sales_type::kCommentsByNormalPx, QFont::Normal, leaddetail::kMuted));
        } else if (correction && manage) {
            auto *resolve = new leaddetail::PanelButton(
                QStringLiteral("check"),
                t(QStringLiteral("preview_pre_registration_comments_resolve")), KTone::kGreen600);
            resolve->setObjectName(QStringLiteral("lead_comment_resolve_") + QString::number(id));
            // Overrides the full width that PanelButton asks for, so the button stays as wide as
            // its text needs.
            resolve->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            resolve->setEnabled(!m_busy);
            QObject::connect(resolve, &QAbstractButton::clicked, resolve, [self, id] {
                if (self)
                    self->resolveComment(id);
            });
            leaddetail::add(inner, resolve, Qt::AlignLeft);
        }
        QWidget *card =
            leaddetail::boxed(new leaddetail::ToneBox(fill, leaddetail::kLine, 10, stripe), inner,
                              QMargins(16, 10, 12, 10));
        card->setObjectName(QStringLiteral("lead_comment_") + QString::number(id));
        leaddetail::add(body, card);
    }
    if (manage) {
        QWidget *composer = leaddetail::column(8);
        auto *edit = new QPlainTextEdit;
        edit->setObjectName(QStringLiteral("lead_comment_body"));
        edit->setPlaceholderText(
            t(QStringLiteral("preview_pre_registration_comments_placeholder")));
        // Puts the draft back after a rebuild. This comes before the connect below, so filling the
        // field doesn't run the handler as if the user had typed.
        edit->setPlainText(m_comment);
        // The field's height follows the font: from three to eight lines plus 18 pixels. With a
        // line spacing of 20 that is 78 to 178, and longer text scrolls inside.
        const int line = edit->fontMetrics().lineSpacing();
        edit->setMinimumHeight(line * 3 + 18);
        edit->setMaximumHeight(line * 8 + 18);
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [self, edit] {
            if (!self)
                return;
            // The draft is saved at each change because a rebuild may come at any time and reads
            // it from the member.
            self->m_comment = edit->toPlainText();
            self->syncSend();
        });
        leaddetail::add(composer, edit);
        auto *box = new QCheckBox(kPlainButtonText(
            t(QStringLiteral("preview_pre_registration_comments_request_correction"))));
        box->setObjectName(QStringLiteral("lead_comment_correction"));
        // Like the text, it is restored before its signal is connected.
        box->setChecked(m_correction);
        QObject::connect(box, &QCheckBox::toggled, box, [self](bool on) {
            if (self)
                self->m_correction = on;
        });
        leaddetail::add(composer, box);
        auto *send = new QPushButton(
            KIcons::named(QStringLiteral("send"), KRole::kOnAccent),
            kPlainButtonText(t(QStringLiteral("preview_pre_registration_comments_submit"))));
        send->setObjectName(QStringLiteral("lead_comment_send"));
        QObject::connect(send, &QAbstractButton::clicked, send, [self] {
            if (self)
                self->sendComment();
        });
        // Each rebuild makes a new button, so the member is pointed at it before syncSend() runs.
        // That call sets the first enabled state: off while a post runs or the draft is blank.
        m_send = send;
        syncSend();
        leaddetail::add(composer, send, Qt::AlignRight);
        leaddetail::add(
            body, leaddetail::boxed(
                      new leaddetail::ToneBox(KTone::kPurple50, KTone::kPurple100, 10), composer));
    }
    return section(QStringLiteral("lead_comments"), QStringLiteral("forum"),
                   t(QStringLiteral("preview_pre_registration_comments_title")), KTone::kViolet600,
                   body);
}
