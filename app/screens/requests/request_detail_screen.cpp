/*
 * Fetches one attendance request, keeps the parsed answer in m_page and rebuilds the whole page
 * from it. render() shows the loading pane while m_page is empty and otherwise calls one builder
 * per section. Withdrawing and deleting both ask first and then go through run(), which posts the
 * action and either closes the screen or reloads and waits for that load. The wait is tied to
 * load() through m_loadWaiters, which are completed once the current load ends, well or badly.
 * After a wait, members are touched only when the load's ticket or a QPointer still holds.
 */
#include "screens/requests/request_detail_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/approvals/model/approvals_args.h"
#include "screens/requests/model/endpoints.h"
#include "screens/requests/requests.h"
#include "screens/requests/requests_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace KRP = KRequestPalette;

namespace {

// Makes a one-pixel divider, upright between two cells of a row or flat between rows. The colour
// comes from the style sheet, so the frame needs no shape of its own.
QFrame *line(bool vertical)
{
    auto *frame = new QFrame;
    frame->setFixedSize(vertical ? QSize(1, QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, 1));
    // setFixedSize sets the minimum along with the maximum, so the minimum height is lowered again
    // here; the upright line can then be any height from 1 up and follows the row it stands in.
    if (vertical)
        frame->setMinimumHeight(1);
    frame->setAutoFillBackground(true);
    frame->setStyleSheet(
        QStringLiteral("background:%1;border:none;").arg(KRequestPalette::kDivider.name()));
    return frame;
}

/// The dot of a flow step with the connector to the next one below it.
class StepMark final : public QWidget {
public:
    // The width is the dot's diameter, 22. With a connector the minimum height is 22 + 30 = 52, so
    // at least 30 pixels of line show below the dot; the Expanding vertical policy lets the mark
    // grow with taller text beside it.
    StepMark(QColor color, bool connector, QWidget *parent = nullptr)
        : QWidget(parent), m_color(color), m_connector(connector)
    {
        setFixedWidth(22);
        setMinimumHeight(connector ? 22 + 30 : 22);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // The properties repeat the constructor's arguments for readers outside the class;
        // painting uses the members.
        setProperty("tone", color.name());
        setProperty("connector", connector);
    }

protected:
    // Everything is centred on x = 11, half of the 22 pixel width: the connector covers 10 to 12
    // and the white inner dot 8 to 14. The connector starts at y = 22, right under the dot, and
    // runs to the bottom edge, so it lengthens with the row. The inner dot must be drawn after the
    // coloured one or it would be covered.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        if (m_connector)
            p.fillRect(QRectF(10, 22, 2, height() - 22), KRequestPalette::kDivider);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(0, 0, 22, 22));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(8, 8, 6, 6));
    }

private:
    QColor m_color;
    bool m_connector;
};

/// A chip row that wraps.
QWidget *chipRow(const QList<KMetaChipData> &chips)
{
    // The chips are added to a layout installed on the host, so the host owns them and deleting it
    // is enough.
    auto *host = new QWidget;
    auto *flow = new KFlowLayout(host, 6, 6);
    for (const KMetaChipData &chip : chips)
        flow->addWidget(kMetaChip(chip));
    return host;
}

} // namespace

// Only builds the frame and draws the first state. m_page is still empty here, so the render() at
// the end shows the loading pane; it has to come after m_frame is filled, because render() uses
// the frame's bar and panes at once.
AttendanceRequestDetailScreen::AttendanceRequestDetailScreen(QString kind, qint64 id,
                                                             QWidget *parent)
    : KScreen(parent), m_kind(std::move(kind)), m_id(id)
{
    setObjectName(QStringLiteral("AttendanceRequestDetailScreen"));
    setAutoFillBackground(true);
    loadCycle().setReloadFailure(KReloadFailure::Pane);

    KScreenFrameOptions frame;
    frame.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("rd"), frame);
    m_frame.loading->setObjectName(QStringLiteral("rd-loading"));
    render();
}

AttendanceRequestDetailScreen::~AttendanceRequestDetailScreen()
{
    // An action waiting for its reload resumes, finds the screen gone and ends.
    for (const KCompletion<bool> &waiter : m_loadWaiters)
        waiter.complete(false);
}

// Empty until the first answer has been parsed. render() copies it into the bar on each call, so
// the bar follows a reload that changes the title.
QString AttendanceRequestDetailScreen::title() const
{
    return m_page ? m_page->title : QString();
}

namespace request_detail_screen {

// The colour a request's kind is drawn in, by the name the page gives; another is blue.
constexpr KPaletteRow<QColor> kKindColours[] = {
    {u"amber", KRequestPalette::kAmber},
    {u"info", KRequestPalette::kTeal},
    {u"cyan", KRequestPalette::kCyan},
};

} // namespace request_detail_screen

// The tone is matched against the table's names; "amber" gives kAmber, while a name that is not
// listed, such as "green", or an empty one gives kBlue.
QColor AttendanceRequestDetailScreen::toneColor(const QString &tone)
{
    return kPaletteOf(request_detail_screen::kKindColours, tone, KRequestPalette::kBlue);
}

QColor AttendanceRequestDetailScreen::stepColor(const QString &tone)
{
    return KRequestPalette::kStepTones.of(tone).fg;
}

QString AttendanceRequestDetailScreen::numberText(const QString &label, const QString &id)
{
    if (label == u"#")
        return QStringLiteral("#") + id;
    return label + QStringLiteral(" #") + id;
}

// ---- loading

QCoro::Task<void> AttendanceRequestDetailScreen::load(KLoadTicket ticket)
{
    // Wraps fetch() so that the waiters are released on both ways out. The exception is passed on
    // afterwards, since the load cycle needs it to show the failed-load pane. A load whose ticket
    // no longer holds leaves the waiters alone: they then belong to the load that replaced it.
    try {
        QCoro::Task<void> fetching = fetch(ticket);
        co_await std::move(fetching);
    } catch (...) {
        if (ticket)
            loadEnded();
        throw;
    }
    if (ticket)
        loadEnded();
}

QCoro::Task<void> AttendanceRequestDetailScreen::fetch(KLoadTicket ticket)
{
    // The kind and the id together name the request; the server gets both, here and in the bodies
    // of the two actions.
    kjson::Object query;
    query["kind"] = kjson::jstr(m_kind);
    query["id"] = m_id;
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::requests::endpoints::kAttendanceRequestView.url(), query);
    kjson::Object answer = co_await std::move(request);
    // The ticket is tested before any member is used, because the answer may arrive after a newer
    // load has started.
    if (!ticket)
        co_return;
    // The assignment happens only once fromJson() has returned. If parsing throws, the page loaded
    // earlier stays in m_page and render() is not reached.
    m_page = RequestDetailPage::fromJson(answer);
    render();
}

void AttendanceRequestDetailScreen::loadEnded()
{
    // The list is emptied before the first waiter is completed. A resumed run() may lead to a new
    // entry in m_loadWaiters, and that must neither disturb this loop nor be completed by a load
    // it did not wait for.
    for (const KCompletion<bool> &waiter : std::exchange(m_loadWaiters, {}))
        waiter.complete(true);
}

// ---- actions

QCoro::Task<void> AttendanceRequestDetailScreen::withdraw()
{
    // The page supplies the dialog's texts, so nothing can be asked before the first load. While
    // another action runs the call ends without a word.
    if (!m_page || m_busy)
        co_return;
    // The screen can be closed while the question is open; the guard tells that apart from an
    // answer given on a living screen.
    QPointer<AttendanceRequestDetailScreen> guard(this);
    // A copy, held by the coroutine for as long as the question is open, because a reload in the
    // meantime replaces m_page and the strings in it.
    const RequestDetailPage page = *m_page;
    QCoro::Task<bool> asking =
        KRequestViews::ask(this, page.withdrawTitle, page.withdrawHint, page.withdrawConfirm);
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["kind"] = kjson::jstr(m_kind);
    body["id"] = m_id;
    body["action"] = "withdraw";
    // m_busy is not set while the question is open, so another action may have begun by now; run()
    // tests it again. The body goes to the same address the page is loaded from, and false asks
    // for a reload instead of closing.
    QCoro::Task<void> running =
        run(area::requests::endpoints::kAttendanceRequestView.url(), std::move(body), false);
    co_await std::move(running);
}

QCoro::Task<void> AttendanceRequestDetailScreen::remove()
{
    // The same course as withdraw(): ask, check the guard, post. The question has no hint text
    // here, and its words come from the app's own strings, not from the page.
    if (!m_page || m_busy)
        co_return;
    QPointer<AttendanceRequestDetailScreen> guard(this);
    QCoro::Task<bool> asking = KRequestViews::ask(this, S::t(QStringLiteral("req_delete_title")),
                                                  QString(), S::t(QStringLiteral("req_delete")));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    // This endpoint takes the kind under "request_type", not "kind" as the withdrawal does, so the
    // two bodies are not interchangeable. The last argument of run() is true: after success the
    // screen closes, as there is no request left to reload.
    kjson::Object body;
    body["action"] = "delete_request";
    body["request_type"] = kjson::jstr(m_kind);
    body["id"] = m_id;
    QCoro::Task<void> running =
        run(area::requests::endpoints::kAttendanceHistory.url(), std::move(body), true);
    co_await std::move(running);
}

// Posts one action and sees it through to the end. A refusal shows a message and changes nothing
// else; a success either pops the screen (pop true) or reloads it and returns once that load has
// ended. On each path that goes on with a living screen, m_busy is cleared again.
QCoro::Task<void> AttendanceRequestDetailScreen::run(QString url, kjson::Object body, bool pop)
{
    // Tested again although the callers did so, because their question left time for another
    // action to start.
    if (m_busy)
        co_return;
    QPointer<AttendanceRequestDetailScreen> guard(this);
    // Set before the request is sent, so a second click cannot post the same action twice.
    setBusy(true);
    QCoro::Task<kjson::Object> posting = KApi::instance().post(url, body);
    // kAttempt turns a failure into a value. That lets the busy state be cleared below before the
    // error is either shown or thrown on.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    if (!guard)
        co_return;
    if (!answer) {
        // Comes first, so the buttons are usable again even when the next step rethrows.
        setBusy(false);
        const KApiError *error = answer.failureAs<KApiError>();
        // Only a KApiError carries words for the user. Other failures are thrown on through
        // withdraw() or remove() to whoever started them.
        if (!error)
            answer.rethrow();
        // Refused: the server's words, and the page stays as it was.
        KSnackBar::show(this, error->message(), KRequestPalette::kFailure);
        co_return;
    }
    // The server's message wins; an answer without one falls back to the app's general "saved"
    // text.
    QString message = kjson::str(answer.value(), "message");
    if (message.isEmpty())
        message = S::t(QStringLiteral("common_saved"));
    // On the window: the bar stays after the screen has gone.
    KSnackBar::show(window(), message, KTheme::kSnackPositive);
    if (pop) {
        setBusy(false);
        // Only this page is closed, never one opened above it meanwhile.
        if (KNavigator *navigator = KNavigator::of(this); navigator && navigator->top() == this)
            navigator->pop(true);
        co_return;
    }
    // The waiter is put on the list before reload() is called, so that it is already there when
    // the load ends, however soon that is. The busy state lasts through the wait, which keeps the
    // buttons of the outdated page from being used. A load that fails completes the waiter too, so
    // the action does not hang on it.
    KCompletion<bool> reloaded;
    m_loadWaiters.push_back(reloaded);
    reload();
    co_await reloaded;
    if (!guard)
        co_return;
    setBusy(false);
}

// Sets the flag and applies it to the withdraw and delete buttons. The buttons are held as
// QPointers because a redraw can delete them while they are still listed; such entries are passed
// over.
void AttendanceRequestDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    for (const QPointer<QPushButton> &button : std::as_const(m_busyButtons)) {
        if (button)
            button->setEnabled(!busy);
    }
}

// ---- drawing

void AttendanceRequestDetailScreen::render()
{
    // Draws everything afresh from m_page; no section is updated in place. It runs from the
    // constructor and after each load that was parsed.
    m_frame.bar->setTitle(title());
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    const RequestDetailPage &page = *m_page;
    const QColor tone = toneColor(page.tone);
    // The listed buttons belong to the content being replaced. actions() fills the list again
    // further down.
    m_busyButtons.clear();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("rd-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    column->addWidget(hero(tone));
    const QString &notice = page.withdrawnNotice;
    if (!notice.isEmpty()) {
        auto *alert = new KAlert(notice, KRequestPalette::kSlate,
                                 KIcons::named(QStringLiteral("info"), KRequestPalette::kSlate));
        alert->setObjectName(QStringLiteral("rd-withdrawn"));
        column->addWidget(alert);
    }
    if (page.needsBoard) {
        column->addWidget(ZangyoBoardUi::badge(page.board), 0, Qt::AlignLeft);
        column->addWidget(ZangyoBoardUi::rule(page.board));
    }
    column->addWidget(personCard());
    column->addWidget(facts());
    column->addWidget(reasonPanel(tone));
    column->addWidget(flowPanel());
    column->addWidget(peoplePanel());
    column->addWidget(actions());
    column->addStretch(1);
    m_frame.showContent(content);
    // New buttons start out enabled. During the reload that follows a withdrawal m_busy is still
    // true, so the flag has to be applied to them, and only after actions() has put them on the
    // list.
    setBusy(m_busy);
}

// Like the other section builders below, it reads m_page without testing it; render() calls them
// only once a page is there.
QWidget *AttendanceRequestDetailScreen::hero(const QColor &tone)
{
    const RequestDetailPage &page = *m_page;
    auto *chips = new QWidget;
    auto *row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceS);
    auto *number = kMetaChip(
        {numberText(page.numberLabel, page.id), KIcons::named(QStringLiteral("sell"), tone), tone});
    number->setObjectName(QStringLiteral("rd-number"));
    // The chip's accessible name is the same text as it shows, so the request number is read out
    // whole.
    number->setAccessibleName(numberText(page.numberLabel, page.id));
    row->addWidget(number);
    row->addWidget(KRequestViews::statusPill(page.status, page.statusLabel));
    row->addStretch(1);

    KPageHeroParams params;
    params.icon = KIcons::of(page.icon, tone);
    params.softIcon = true;
    params.accent = tone;
    params.stripe = true;
    params.title = page.title;
    params.subtitle = page.subtitle;
    params.bottom = chips;
    auto *head = new KPageHero(std::move(params));
    head->setObjectName(QStringLiteral("rd-hero"));
    head->setProperty("accent", tone.name());
    return head;
}

// The photo goes with the initial of the name, so both are handed to the avatar. The chip row is
// built only when there is something to put in it.
QWidget *AttendanceRequestDetailScreen::personCard()
{
    const RequestDetailPage::Person &person = m_page->person;
    const QString &name = person.name;
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceM);
    QWidget *face = KRequestViews::avatar(person.photo, KRequestViews::initialOf(name), 48);
    row->addWidget(face, 0, Qt::AlignTop);
    auto *texts = new QWidget;
    auto *column = KRequestViews::column(texts, 2);
    const QString &eyebrow = person.eyebrow;
    if (!eyebrow.isEmpty())
        column->addWidget(kKitText(eyebrow, requests_type::kPersonCardNormalPx, QFont::Normal,
                                   KRequestPalette::kGrey));
    KKitLabel *nameLabel = kKitText(name, requests_type::kPersonCardNameLabelBoldPx, QFont::Bold,
                                    KRequestPalette::kInk);
    nameLabel->setObjectName(QStringLiteral("rd-person-name"));
    column->addWidget(nameLabel);
    QList<KMetaChipData> chips;
    const QString &code = person.code;
    // A code of "-" counts as no code. A person with code "-" and no further chips therefore gets
    // neither a chip nor the gap above the chip row.
    if (!code.isEmpty() && code != u"-")
        chips.append({code, KIcons::named(QStringLiteral("badge")), std::nullopt});
    for (const QString &text : person.chips)
        chips.append({text, KIcons::named(QStringLiteral("dark_mode"), KRP::kNight), KRP::kNight});
    if (!chips.isEmpty()) {
        QWidget *chipHost = chipRow(chips);
        chipHost->setObjectName(QStringLiteral("rd-person-chips"));
        column->addSpacing(KTheme::kSpaceXs);
        column->addWidget(chipHost);
    }
    row->addWidget(texts, 1);
    auto *card = new KCard(body);
    card->setObjectName(QStringLiteral("rd-person"));
    return card;
}

// Lays the facts out in rows of two, with a divider between rows and one between the halves. A
// card comes back even for an empty list, but hidden, so render() can add it without a test.
QWidget *AttendanceRequestDetailScreen::facts()
{
    const QList<RequestDetailFact> &items = m_page->facts;
    auto *body = new QWidget;
    auto *column = KRequestViews::column(body, 0);
    const auto tile = [](const RequestDetailFact &fact) {
        auto *box = new QWidget;
        auto *texts = KRequestViews::column(box, 2);
        texts->setContentsMargins(14, 12, 14, 12);
        texts->addWidget(
            kKitText(fact.label, requests_type::kFactsBoldPx, QFont::Bold, KRequestPalette::kGrey));
        // The accent arrives as CSS colour text; kInk is handed along as the fallback.
        const QColor accent = KTheme::fromCss(fact.accent, KRequestPalette::kInk);
        const bool strong = fact.strong;
        KKitLabel *value = kKitText(fact.value, strong ? 19 : 15, QFont::Bold, accent);
        value->setObjectName(QStringLiteral("rd-fact-value"));
        value->setProperty("tone", accent.name());
        texts->addWidget(value);
        const QString &sub = fact.sub;
        if (!sub.isEmpty())
            texts->addWidget(kKitText(sub, requests_type::kFactsNormalPx, QFont::Normal,
                                      KRequestPalette::kGrey));
        // Takes up spare height, so the texts stay at the top when the tile beside this one is
        // taller.
        texts->addStretch(1);
        return box;
    };
    // i is the index of the left fact. With five facts the rows start at 0, 2 and 4; dividers go
    // above the rows at 2 and 4, and the last row pairs fact 4 with an empty widget. The empty
    // widget gets the same stretch, so fact 4 keeps to the left half.
    for (qsizetype i = 0; i < items.size(); i += 2) {
        if (i > 0)
            column->addWidget(line(false));
        auto *rowHost = new QWidget;
        rowHost->setObjectName(QStringLiteral("rd-fact-row"));
        auto *row = new QHBoxLayout(rowHost);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        QWidget *first = tile(items.at(i));
        KRequestViews::shareRow(first);
        row->addWidget(first, 1);
        row->addWidget(line(true));
        // With an odd number of facts the last row's second half stays blank.
        QWidget *second = i + 1 < items.size() ? tile(items.at(i + 1)) : new QWidget;
        KRequestViews::shareRow(second);
        row->addWidget(second, 1);
        column->addWidget(rowHost);
    }
    auto *card = new KAccentCard(body);
    card->setObjectName(QStringLiteral("rd-facts"));
    card->setVisible(!items.isEmpty());
    return card;
}

// The reason and the comment are placed even when empty, so their captions keep their order; the
// hint and the link appear only when the page has them.
QWidget *AttendanceRequestDetailScreen::reasonPanel(const QColor &tone)
{
    const RequestDetailPage &page = *m_page;
    auto *body = new QWidget;
    auto *column = KRequestViews::column(body, KTheme::kSpaceS);
    const QString &hint = page.reasonHint;
    if (!hint.isEmpty())
        column->addWidget(kKitText(hint, requests_type::kReasonPanelNormalPx, QFont::Normal,
                                   KRequestPalette::kGrey));
    KKitLabel *reason = kKitText(page.reason, requests_type::kReasonPanelNormalPx2, QFont::Normal,
                                 KRequestPalette::kInk);
    reason->setObjectName(QStringLiteral("rd-reason"));
    column->addWidget(reason);
    column->addWidget(line(false));
    column->addWidget(kKitText(S::t(QStringLiteral("common_comment")),
                               requests_type::kReasonPanelNormalPx, QFont::Normal,
                               KRequestPalette::kGrey));
    KKitLabel *comment = kKitText(page.comment, requests_type::kReasonPanelCommentNormalPx,
                                  QFont::Normal, KRequestPalette::kInk);
    comment->setObjectName(QStringLiteral("rd-comment"));
    column->addWidget(comment);
    if (page.linked) {
        // The address is copied into the click handler, which thus does not depend on m_page; a
        // reload replaces that.
        const QString url = page.linked->webUrl;
        auto *link = new QPushButton(kPlainButtonText(page.linked->label));
        link->setObjectName(QStringLiteral("rd-linked"));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("QPushButton{color:%1;font-weight:700;border:none;"
                                           "text-align:left;padding:0;}")
                                .arg(KRequestPalette::kBlue.name()));
        connect(link, &QPushButton::clicked, this,
                [url] { KNav::instance().openDestination(url); });
        column->addWidget(link, 0, Qt::AlignLeft);
    }
    KPanelParams params;
    params.title = page.reasonTitle;
    params.icon = KIcons::named(QStringLiteral("notes"), tone);
    params.accent = tone;
    params.child = body;
    auto *panel = new KPanel(params);
    panel->setObjectName(QStringLiteral("rd-reason-panel"));
    return panel;
}

// One row per step, each with its own mark. The connectors are drawn per row and together make the
// line, which is why the rows are stacked with 0 passed to column().
QWidget *AttendanceRequestDetailScreen::flowPanel()
{
    const QList<RequestDetailStep> &steps = m_page->flow;
    auto *body = new QWidget;
    auto *column = KRequestViews::column(body, 0);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const RequestDetailStep &step = steps.at(i);
        auto *rowHost = new QWidget;
        rowHost->setObjectName(QStringLiteral("rd-step"));
        auto *row = new QHBoxLayout(rowHost);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(KTheme::kSpaceM);
        // Each step but the last has a connector: of three steps, those at 0 and 1.
        auto *mark = new StepMark(stepColor(step.tone), i + 1 < steps.size());
        mark->setObjectName(QStringLiteral("rd-step-mark"));
        row->addWidget(mark);
        auto *texts = new QWidget;
        auto *textColumn = KRequestViews::column(texts, 2);
        textColumn->addWidget(kKitText(step.title, requests_type::kFlowPanelBoldPx, QFont::Bold,
                                       KRequestPalette::kInk));
        const QString &sub = step.sub;
        if (!sub.isEmpty())
            textColumn->addWidget(kKitText(sub, requests_type::kFlowPanelNormalPx, QFont::Normal,
                                           KRequestPalette::kGrey));
        textColumn->addStretch(1);
        row->addWidget(texts, 1);
        column->addWidget(rowHost);
    }
    KPanelParams params;
    params.title = m_page->flowTitle;
    params.icon = KIcons::named(QStringLiteral("checklist"), KRequestPalette::kGreen);
    params.accent = KRequestPalette::kGreen;
    params.child = body;
    auto *panel = new KPanel(params);
    panel->setObjectName(QStringLiteral("rd-flow"));
    return panel;
}

// Keys are numbered by position, rd-person-0, rd-person-1 and so on, so two people with the same
// name still have different keys.
QWidget *AttendanceRequestDetailScreen::peoplePanel()
{
    QList<KRecordRowData> rows;
    int index = 0;
    for (const RequestDetailPerson &person : m_page->people) {
        KRecordRowData row;
        row.key = QStringLiteral("rd-person-") + QString::number(index++);
        row.leadingImage = person.photo;
        row.leadingText = QStringLiteral("•");
        row.leadingRound = true;
        row.leadingSide = 38;
        row.leadingColor = KRequestPalette::kIndigo;
        row.leadingGround = KRequestPalette::kIndigoSoft;
        row.title = person.name;
        QStringList parts;
        // Empty parts are left out before joining, so the separator stands only between two real
        // texts: a label with no sub is shown alone.
        for (const QString *part : {&person.label, &person.sub}) {
            if (!part->isEmpty())
                parts.append(*part);
        }
        row.subtitle = parts.join(QStringLiteral(" · "));
        rows.append(std::move(row));
    }
    auto *list = new KRecordList(std::move(rows));
    list->setObjectName(QStringLiteral("rd-people-list"));
    KPanelParams params;
    params.title = m_page->peopleTitle;
    params.icon = KIcons::named(QStringLiteral("group"), KTheme::kNavy);
    // Zero margins let the rows reach the panel's edges.
    params.padding = QMargins();
    params.child = list;
    auto *panel = new KPanel(params);
    panel->setObjectName(QStringLiteral("rd-people"));
    return panel;
}

// Which buttons exist is decided by the page's flags alone, each tested by itself, so withdraw and
// delete can appear together. The web button is added whatever the flags say.
QWidget *AttendanceRequestDetailScreen::actions()
{
    const RequestDetailPage &page = *m_page;
    auto *host = new QWidget;
    auto *column = KRequestViews::column(host, KTheme::kSpaceS);
    if (page.canReview) {
        QPushButton *review = KRequestViews::styledButton(
            S::t(QStringLiteral("att_approvals")), QStringLiteral("fact_check"), KRP::kReviewNavy,
            Qt::white, KRP::kReviewNavy, QStringLiteral("rd-review"));
        // Copied for the handler, so it needs nothing from the screen when clicked. This button is
        // not put in m_busyButtons: it opens another screen and posts nothing, so it stays usable
        // during an action.
        const QString kind = m_kind;
        connect(review, &QPushButton::clicked, this,
                [kind] { KNav::instance().push(kMakeScreen(ApprovalsArgs{kind})); });
        column->addWidget(review);
    }
    if (page.canWithdraw) {
        QPushButton *button = KRequestViews::styledButton(
            page.withdrawLabel, QStringLiteral("undo"), KTheme::kSurface, KRequestPalette::kRed,
            KRequestPalette::kRed, QStringLiteral("rd-withdraw"));
        // A click handler cannot wait for a coroutine, so the task is handed to kDetach with a
        // name. The connection has this screen as context and ends with it.
        connect(button, &QPushButton::clicked, this,
                [this] { kDetach(withdraw(), "rd-withdraw"); });
        m_busyButtons.append(button);
        column->addWidget(button);
    }
    if (page.canDelete) {
        QPushButton *button = KRequestViews::styledButton(
            S::t(QStringLiteral("req_delete")), QStringLiteral("delete"), KTheme::kSurface,
            KRequestPalette::kRed, KRequestPalette::kRed, QStringLiteral("rd-delete"));
        connect(button, &QPushButton::clicked, this, [this] { kDetach(remove(), "rd-delete"); });
        m_busyButtons.append(button);
        column->addWidget(button);
    }
    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(QStringLiteral("rd-web"));
    column->addWidget(web);
    return host;
}
