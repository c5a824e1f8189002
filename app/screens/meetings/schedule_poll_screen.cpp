/*
 * Shows one scheduling poll and lets the member vote on it. `load` and `submit` use the same
 * endpoint and hand the page they read to `apply`, which takes over the stored answer, clears
 * choices no longer offered and calls `render`. `render` builds the whole content anew, so the
 * draft lives in `m_choices`, `m_anytime` and `m_comment`, which the controls write and the next
 * build reads. `updateBusy` derives from that state which controls are enabled.
 */
#include "screens/meetings/schedule_poll_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/meetings/meeting_views.h"
#include "screens/meetings/model/endpoints.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/sections.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Stands between a caption and its value in chips and in the line of taken resources.
constexpr QChar kWideColon(0xFF1A);

// A status other than the three named, or an empty one, falls through to the neutral tone, so a
// poll with a status unknown here still gets a chip.
QColor statusColor(const QString &status)
{
    const KToneKind kind = status == u"open"      ? KToneKind::Accent
                           : status == u"decided" ? KToneKind::Success
                           : status == u"expired" ? KToneKind::Warning
                                                  : KToneKind::Neutral;
    return mtg::kMeetingTones.of(kind).fg;
}

// Creating the layout with `host` installs it there and gives `host` its ownership, so callers
// only add to it.
QVBoxLayout *bareColumn(QWidget *host, int spacing)
{
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// A framed box in the given colours.
QFrame *box(const QString &key, const QColor &border, int borderWidth, const QColor &ground)
{
    return kFramedBox(key, ground, border, 10, nullptr, borderWidth);
}

// The plain format is set because a `QLabel` otherwise detects rich text by itself, and a poll
// title or member name holding tags would be drawn as markup.
QLabel *boldLine(const QString &text, const QColor &color, qreal px = 14)
{
    auto *label = new KKitLabel(text, px, QFont::Bold, color);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

KCard *cardOf(QWidget *body, const QString &key)
{
    auto *card = new KCard(body);
    card->setObjectName(key);
    return card;
}

} // namespace

SchedulePollScreen::SchedulePollScreen(qint64 poll, QString webUrl, QWidget *parent)
    : KScreen(parent), m_poll(poll), m_givenWebUrl(std::move(webUrl))
{
    setObjectName(QStringLiteral("SchedulePollScreen"));
    // A failed reload shows the failed-load pane in place of the poll, as a first one does.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    KScreenFrameOptions options;
    options.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("sp"), options);
    m_bar = frame.bar;
    // The address is passed as a function because the poll's own one is known only after a load.
    // `this->` is needed: the constructor's parameter `webUrl` hides the method of that name and
    // has already been moved from.
    m_webButton = kOpenWebBarAction(m_bar, QStringLiteral("sp"), [this] { return this->webUrl(); });
    frame.bodyHost->setObjectName(QStringLiteral("sp-body"));
    m_body = frame.body;
    m_loadingView = frame.loading;
    m_loadingView->setObjectName(QStringLiteral("sp-loading"));
    m_scroll = frame.scroll;
    m_scroll->setObjectName(QStringLiteral("sp-list"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // With no page yet, this shows the loading view.
    render();
}

SchedulePollScreen::~SchedulePollScreen() = default;

// ---- state

QString SchedulePollScreen::l(std::string_view key) const
{
    // Labels come with the page, so before the first answer each key reads "".
    if (!m_page)
        return {};
    // A `string_view` need not end in a null character, so the length is passed along.
    return m_page->label(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

// The address in the poll wins if it passes the check; otherwise the one given at opening is used.
// That one is returned unchecked, which is why `renderBar` and `organizer` test the result again.
QString SchedulePollScreen::webUrl() const
{
    const QString own = m_page ? m_page->poll.webUrl : QString();
    return kIsTrustedWebUrl(own) ? own : m_givenWebUrl;
}

// Empty text means nothing to say. `submit` relies on this: it passes its failure text here after
// a success too, when that text is empty.
void SchedulePollScreen::toast(const QString &text)
{
    if (!text.isEmpty())
        KSnackBar::show(this, text);
}

// Ranks run from 1 to 3 and the array from 0 to 2, so rank 2 writes `m_choices[1]`; another rank
// is ignored. An option id of 0 means no choice. Duplicates are accepted here and refused in
// `submit`, so that the user can swap two choices step by step.
void SchedulePollScreen::setChoice(int rank, qint64 optionId)
{
    if (rank < 1 || rank > 3)
        return;
    m_choices[size_t(rank - 1)] = optionId;
}

// The three choices are kept while the box is ticked and their selects are merely disabled, so
// unticking it brings them back. `submit` sends zeros in their place meanwhile.
void SchedulePollScreen::setAnytime(bool anytime)
{
    m_anytime = anytime;
    updateBusy();
}

// The limit and the counter go by `QString::size`, which counts UTF-16 units: an emoji may take
// two of them. The counter label is null while no answer form is shown, but the draft is stored
// all the same.
void SchedulePollScreen::setComment(const QString &comment)
{
    m_comment = comment.left(kCommentMax);
    if (m_commentCount)
        m_commentCount->setText(QStringLiteral("%1/%2").arg(m_comment.size()).arg(kCommentMax));
}

// ---- loading and voting

QCoro::Task<void> SchedulePollScreen::load(KLoadTicket ticket)
{
    // The request's exceptions are not caught here and leave the task for the code that awaits it,
    // unlike in `submit`, which turns them into a toast.
    kjson::Object query;
    query["poll"] = m_poll;
    const QString url = area::meetings::endpoints::kSchedulePollPage.url();
    QCoro::Task<kjson::Object> pending = KApi::instance().get(url, std::move(query));
    kjson::Object answer = co_await std::move(pending);
    // Tested straight after the wait and before a member is touched: a ticket that no longer
    // counts means a newer load or a vote has taken over, and this answer would overwrite the
    // newer page.
    if (!ticket)
        co_return;
    apply(SchedulePollPage::fromJson(answer));
}

// The single way a page enters the screen. When it brings an answer of the member's own, that
// answer replaces the draft, unsaved edits included; without one the draft stays.
void SchedulePollScreen::apply(SchedulePollPage page)
{
    // Read before `page` is moved below, since its contents are not to be relied on afterwards.
    if (const std::optional<SchedulePollMe> &me = page.me) {
        m_choices = {me->choice1, me->choice2, me->choice3};
        m_anytime = me->anytime;
        m_comment = me->comment.left(kCommentMax);
    }
    m_page = std::move(page);
    // A stored choice the poll no longer offers shows as no choice, and is sent as none.
    QSet<qint64> offered;
    for (const SchedulePollChoice &option : m_page->choiceOptions)
        offered.insert(option.id);
    // With options 7 and 8 offered, stored choices 7, 9 and 0 become 7, 0 and 0. This must come
    // before `render`, whose selects are preset from `m_choices`.
    for (qint64 &choice : m_choices) {
        if (choice != 0 && !offered.contains(choice))
            choice = 0;
    }
    render();
}

// Checks the draft, posts it and shows the page that comes back. The checks run before the busy
// state is set, so an early return leaves the controls usable. A failed request leaves page and
// draft as they were, and the user can press the button again.
QCoro::Task<void> SchedulePollScreen::submit()
{
    // A second click while a vote is on its way must not send another.
    if (m_submitting)
        co_return;
    if (!m_anytime) {
        if (m_choices[0] == 0) {
            toast(l("err_choice"));
            co_return;
        }
        // Zeros may repeat, real ids may not: 5, 0, 0 passes, while 5, 7, 5 is refused because the
        // third equals the first. The first needs no test for zero, as that was refused above.
        const auto [first, second, third] = m_choices;
        const bool duplicate =
            (second != 0 && second == first) || (third != 0 && (third == first || third == second));
        if (duplicate) {
            toast(l("err_dup"));
            co_return;
        }
    }
    // Set before the request is awaited, because the event loop runs on during the wait and could
    // deliver another click.
    m_submitting = true;
    updateBusy();
    kjson::Object body;
    body["poll"] = m_poll;
    body["action"] = "vote";
    // The draft may still hold choices under a ticked box, so zeros are sent for them explicitly.
    body["choice1"] = m_anytime ? 0 : m_choices[0];
    body["choice2"] = m_anytime ? 0 : m_choices[1];
    body["choice3"] = m_anytime ? 0 : m_choices[2];
    body["anytime"] = m_anytime ? 1 : 0;
    // Only the sent text is trimmed; the draft keeps its spaces while the user is still editing.
    body["comment"] = kjson::jstr(m_comment.trimmed());
    // The screen can be closed during the wait, while the coroutine lives on. The guarded pointer
    // turns null then, and it must be tested before a member is used again.
    QPointer<SchedulePollScreen> self(this);
    const QString url = area::meetings::endpoints::kSchedulePollPage.url();
    QString failure;
    try {
        QCoro::Task<kjson::Object> pending =
            KApi::instance().post(url, kjson::Value(std::move(body)));
        kjson::Object answer = co_await std::move(pending);
        if (!self)
            co_return;
        // The vote's answer is the newest page: a load still on its way is dropped.
        const KLoadTicket superseding = nextTicket();
        // The ticket is wanted for the effect of taking it, not for its value.
        Q_UNUSED(superseding);
        SchedulePollPage page = SchedulePollPage::fromJson(answer);
        // Copied out first, because the page is moved into `apply` on the next line.
        const QString message = page.message;
        // This rebuilds the form while `m_submitting` is still true, so the new controls start
        // disabled with the spinner showing, until the end of this method releases them.
        apply(std::move(page));
        toast(message);
    } catch (const KApiError &error) {
        failure = kFailureText(error);
    } catch (...) {
        failure = S::t(QStringLiteral("common_error"));
    }
    // When the request throws, the test inside the `try` block is skipped, so the screen's
    // existence has to be tested again here.
    if (!self)
        co_return;
    toast(failure);
    m_submitting = false;
    updateBusy();
}

// ---- view

void SchedulePollScreen::renderBar()
{
    m_bar->setTitle(m_page ? l("title") : QString());
    // Hidden when neither the poll nor the caller gave an address that passes the check. As the
    // poll's own address may change with a page, this is decided on each render.
    m_webButton->setVisible(kIsTrustedWebUrl(webUrl()));
}

// Builds a fresh content widget from `m_page` and the draft and swaps it in. The cards come in a
// fixed order: header, decision, help on an expired poll, own answer, results, members, organizer
// tools; those tied to optional data are left out without it.
void SchedulePollScreen::render()
{
    renderBar();
    if (!m_page) {
        m_body->setCurrentWidget(m_loadingView);
        return;
    }
    // Read before the old content goes, since the scroll bar's range belongs to that content.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The old controls are deleted later, not here, so the guarded pointers would still lead to
    // them. Clearing them keeps `updateBusy` and `setComment` off the old form when the new page
    // has none, for instance after voting has closed.
    m_selects = {};
    m_anytimeBox.clear();
    m_commentEdit.clear();
    m_commentCount.clear();
    m_submitButton.clear();
    m_submitSpinner.clear();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sp-content"));
    content->setMaximumWidth(mtg::kReadingWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    const SchedulePollInfo &poll = m_page->poll;
    column->addWidget(header(poll));
    if (poll.decision)
        column->addWidget(decided(*poll.decision));
    if (poll.showExpiredHelp) {
        auto *alert = new KAlert(l("expired_help"), mtg::kAmber,
                                 KIcons::named(KIcons::kWarning, mtg::kAmber));
        alert->setObjectName(QStringLiteral("sp-expired-help"));
        column->addWidget(alert);
    }
    if (m_page->me)
        column->addWidget(myAnswer(*m_page->me));
    column->addWidget(results());
    column->addWidget(members());
    if (poll.organizerTools)
        column->addWidget(organizer());
    column->addStretch(1);

    // The page being replaced may hold the control whose signal got us here.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    // `QScrollArea::setWidget` deletes at once a widget the area still holds, so the old one had
    // to be taken out beforehand.
    m_scroll->setWidget(content);
    m_content = content;
    m_body->setCurrentWidget(m_scroll);
    m_scroll->verticalScrollBar()->setValue(scrolled);
    // Comes last, as it acts on the controls just built and decides whether the spinner shows.
    updateBusy();
}

// Applies `m_anytime` and `m_submitting` to the form. The pointers are null when no form is shown,
// so each is tested. The selects depend on both flags, the other controls on the running vote
// alone.
void SchedulePollScreen::updateBusy()
{
    for (const QPointer<QComboBox> &select : m_selects) {
        if (select)
            select->setEnabled(!m_anytime && !m_submitting);
    }
    if (m_anytimeBox)
        m_anytimeBox->setEnabled(!m_submitting);
    if (m_commentEdit)
        m_commentEdit->setEnabled(!m_submitting);
    if (m_submitButton) {
        m_submitButton->setEnabled(!m_submitting);
        // The check mark gives way to the spinner, which lies at the left edge inside the button.
        m_submitButton->setIcon(
            m_submitting ? QIcon() : KIcons::named(QStringLiteral("check"), KTheme::kOnPrimary));
    }
    if (m_submitSpinner)
        m_submitSpinner->setVisible(m_submitting);
}

QWidget *SchedulePollScreen::header(const SchedulePollInfo &poll) const
{
    QList<KMetaChipData> chips;
    chips.append({poll.statusLabel, {}, statusColor(poll.status)});
    // Appends one uncoloured chip with caption and value. Organizer, time, deadline and answers
    // are shown even when empty; break, resources and location are skipped by the tests around
    // their calls.
    const auto fact = [&](std::string_view label, const QString &value) {
        chips.append({l(label) + kWideColon + value, {}, std::nullopt});
    };
    fact("organizer", poll.organizer);
    fact("f_time", poll.time);
    if (!poll.pause.isEmpty())
        fact("break_label", poll.pause);
    fact("deadline", poll.deadline);
    fact("col_answers", poll.answered);
    // Resources share one chip: two named A and B read "A・B" after the caption.
    if (!poll.resources.isEmpty())
        fact("col_res", poll.resources.join(QStringLiteral("・")));
    if (!poll.location.isEmpty())
        fact("f_location", poll.location);

    auto *bottom = new QWidget;
    auto *column = bareColumn(bottom, KTheme::kSpaceS);
    QWidget *chipsRow = mtg::chipRow(chips);
    chipsRow->setObjectName(QStringLiteral("sp-header-chips"));
    column->addWidget(chipsRow);
    const QString &purpose = poll.purpose;
    if (!purpose.isEmpty()) {
        QFrame *purposeBox = box(QStringLiteral("sp-purpose"), KTheme::kLine, 1, KTheme::kPage);
        auto *inner = new QVBoxLayout(purposeBox);
        inner->setContentsMargins(10, 8, 10, 8);
        inner->setSpacing(2);
        inner->addWidget(boldLine(l("f_purpose"), KTheme::kText, 13));
        inner->addWidget(mtg::note(purpose, KTheme::kText));
        column->addWidget(purposeBox);
    }

    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("ballot"), mtg::kBlue);
    params.softIcon = true;
    params.accent = mtg::kBlue;
    params.eyebrow = l("title");
    params.title = poll.title;
    // Chips and purpose travel as one widget, since the banner takes a single bottom part. It must
    // be complete before the parameters are moved into the banner.
    params.bottom = bottom;
    auto *hero = new KPageHero(std::move(params));
    hero->setObjectName(QStringLiteral("sp-header"));
    return hero;
}

QWidget *SchedulePollScreen::decided(const SchedulePollDecision &decision) const
{
    QFrame *frame = box(QStringLiteral("sp-decided"), mtg::kGreenLine, 2, mtg::kPaleGreen);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(new KIconView(KIcons::named(QStringLiteral("check_circle")), 18, mtg::kGreen));
    head->addWidget(boldLine(l("decided_box"), mtg::kGreen, 13), 1);
    column->addLayout(head);
    QLabel *when = boldLine(decision.when, KTone::kGreen900, 18);
    when->setObjectName(QStringLiteral("sp-decided-when"));
    column->addWidget(when);
    const QString &how = decision.how;
    if (!how.isEmpty())
        column->addWidget(mtg::note(how, KTheme::kText));
    for (const QString &line : decision.notes) {
        QLabel *noteLine = mtg::note(QStringLiteral("⚠ ") + line, mtg::kAmber);
        noteLine->setObjectName(QStringLiteral("sp-decided-note"));
        column->addWidget(noteLine);
    }
    const QString &eventUrl = decision.eventUrl;
    // Without an address that passes the check, the box still shows when, how and the notes, just
    // no button.
    if (kIsTrustedWebUrl(eventUrl)) {
        auto *open =
            new QPushButton(KIcons::named(QStringLiteral("event"), Qt::white), l("open_event"));
        open->setObjectName(QStringLiteral("sp-open-event"));
        // The style selects the button by its object name, so the name set above and the one in
        // this text must stay the same.
        open->setStyleSheet(
            QStringLiteral("QPushButton#sp-open-event { background: %1; color: white; "
                           "border: none; border-radius: " KCSS_RADIUS_SMALL
                           "; padding: 8px 14px; }")
                .arg(mtg::kGreen.name()));
        open->setCursor(Qt::PointingHandCursor);
        open->setFixedHeight(40);
        // The address is captured by value: `decision` refers into `m_page`, which the next answer
        // replaces.
        QObject::connect(open, &QPushButton::clicked, open,
                         [eventUrl] { KNav::instance().openDestination(eventUrl); });
        column->addWidget(open, 0, Qt::AlignLeft);
    }
    return frame;
}

// Builds the member's form from the draft, not from the choices in `me`; `apply` has already
// copied and filtered those. From `me` come only the two flags for the captions and for open
// voting.
QWidget *SchedulePollScreen::myAnswer(const SchedulePollMe &me)
{
    auto *body = new QWidget;
    auto *column = bareColumn(body, KTheme::kSpaceM);
    QWidget *notAnswered = nullptr;
    if (!me.responded) {
        notAnswered = kMetaChip({l("not_answered"), {}, mtg::kRed});
        notAnswered->setObjectName(QStringLiteral("sp-not-answered"));
    }
    column->addWidget(new KSectionTitle(l("my_answer"), notAnswered));
    // Returns before a control is made, so the pointers `render` cleared stay null and
    // `updateBusy` has nothing to do.
    if (!me.votingOpen) {
        QLabel *closed = mtg::note(l("err_closed"), KTheme::kMuted);
        closed->setObjectName(QStringLiteral("sp-closed"));
        column->addWidget(closed);
        return cardOf(body, QStringLiteral("sp-my-answer"));
    }
    for (int rank = 1; rank <= 3; ++rank) {
        const QString caption = l(rank == 1 ? "choice1" : rank == 2 ? "choice2" : "choice3");
        // Rank 1 alone is marked, matching `submit`, which refuses a vote without a first choice
        // unless the box for anytime is ticked.
        column->addWidget(new KFieldLabel(caption, rank == 1));
        QComboBox *choice = select(rank);
        m_selects[size_t(rank - 1)] = choice;
        column->addWidget(choice);
    }

    auto *anytimeRow = new QWidget;
    auto *anytimeColumn = bareColumn(anytimeRow, 2);
    auto *anytime = new QCheckBox(kPlainButtonText(l("anytime")));
    anytime->setObjectName(QStringLiteral("sp-anytime"));
    anytime->setChecked(m_anytime);
    // Connected after `setChecked`, so that presetting the box does not run `setAnytime` during
    // the build.
    connect(anytime, &QCheckBox::toggled, this, &SchedulePollScreen::setAnytime);
    anytimeColumn->addWidget(anytime);
    QLabel *help = mtg::note(l("anytime_help"), KTheme::kMuted, 12);
    help->setContentsMargins(24, 0, 0, 0);
    anytimeColumn->addWidget(help);
    column->addWidget(anytimeRow);
    m_anytimeBox = anytime;

    auto *comment = new QPlainTextEdit;
    comment->setObjectName(QStringLiteral("sp-comment"));
    comment->setPlaceholderText(l("comment"));
    comment->setPlainText(m_comment);
    comment->setFixedHeight(84);
    column->addWidget(comment);
    QLabel *count = mtg::note(QString(), KTheme::kHint, 12);
    count->setObjectName(QStringLiteral("sp-comment-count"));
    count->setAlignment(Qt::AlignRight);
    column->addWidget(count);
    m_commentEdit = comment;
    m_commentCount = count;
    connect(comment, &QPlainTextEdit::textChanged, this, [this, comment] {
        const QString text = comment->toPlainText();
        // `setPlainText` would emit `textChanged` and enter this handler again, hence the blocker
        // around the cut.
        if (text.size() > kCommentMax) {
            // Keep the first characters; the cursor goes to the end of what is kept.
            const QSignalBlocker blocker(comment);
            comment->setPlainText(text.left(kCommentMax));
            comment->moveCursor(QTextCursor::End);
        }
        // Read from the field again rather than from `text`, which still holds the uncut input, so
        // draft and counter match what is shown.
        setComment(comment->toPlainText());
    });
    // Fills the counter, which was created empty. It works only after `m_commentCount` is set
    // above.
    setComment(m_comment);

    const bool responded = me.responded;
    auto *save = new QPushButton(kPlainButtonText(l(responded ? "update_answer" : "save_answer")));
    save->setObjectName(QStringLiteral("sp-submit"));
    save->setProperty("kind", QStringLiteral("primary"));
    save->setMinimumHeight(44);
    save->setCursor(Qt::PointingHandCursor);
    auto *inside = new QHBoxLayout(save);
    inside->setContentsMargins(14, 0, 14, 0);
    auto *spinner = new KLoading(16, KTheme::kOnPrimary, save);
    spinner->setObjectName(QStringLiteral("sp-submit-spinner"));
    inside->addWidget(spinner, 0, Qt::AlignVCenter);
    inside->addStretch(1);
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    // Nobody would see an exception from it, so `submit` catches those of the request itself.
    connect(save, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(save);
    m_submitButton = save;
    m_submitSpinner = spinner;
    return cardOf(body, QStringLiteral("sp-my-answer"));
}

// Builds the list for one rank. The option id is stored as item data, so the handler does not
// depend on the order of entries, and the first entry carries 0 for no choice. The same option can
// be picked in two lists; `submit` checks for that.
QComboBox *SchedulePollScreen::select(int rank)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("sp-choice-%1").arg(rank));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo->addItem(l(rank == 1 ? "choose" : "none"), qint64(0));
    int shown = 0;
    const qint64 stored = m_choices[size_t(rank - 1)];
    for (const SchedulePollChoice &option : m_page->choiceOptions) {
        const qint64 id = option.id;
        QString text = option.when;
        if (option.busyForMe)
            text += QStringLiteral("\u3000⚠ ") + l("my_busy");
        combo->addItem(text, id);
        // The entry was just added, so its index is the count less one. With options 7 and 9 and 9
        // stored, the list holds three entries by then and `shown` becomes 2. If an id came twice,
        // the first entry would win; if none matches, index 0 stays.
        if (shown == 0 && id == stored && stored != 0)
            shown = combo->count() - 1;
    }
    combo->setCurrentIndex(shown);
    // `activated` is emitted for the user's choice, not for `setCurrentIndex`, so presetting the
    // list does not write to the draft.
    connect(combo, &QComboBox::activated, this, [this, rank, combo](int index) {
        setChoice(rank, combo->itemData(index).toLongLong());
    });
    return combo;
}

QWidget *SchedulePollScreen::results() const
{
    auto *body = new QWidget;
    auto *column = bareColumn(body, KTheme::kSpaceS);
    column->addWidget(new KSectionTitle(l("results")));
    column->addWidget(mtg::note(l("rank_rule"), KTheme::kMuted, 12));
    // Passed on to the rows because an option carries no total of its own.
    const qint64 membersCount = m_page->poll.membersCount;
    for (const SchedulePollResult &option : m_page->options)
        column->addWidget(optionRow(option, membersCount));
    return cardOf(body, QStringLiteral("sp-results"));
}

QWidget *SchedulePollScreen::optionRow(const SchedulePollResult &option, qint64 membersCount) const
{
    // The prefix for the object names of the row, its count and its lines, which stay distinct as
    // long as option ids differ.
    const QString key = QStringLiteral("sp-option-") + option.id;
    const bool leader = option.leader;
    const bool decidedOn = option.decided;
    // A leading option and a decided one share the green frame; the chips beside the date tell
    // them apart, and an option that is both gets both.
    QFrame *row = (leader || decidedOn) ? box(key, mtg::kGreenLine, 1, mtg::kPaleGreen)
                                        : box(key, KTheme::kLine, 1, KTheme::kSurface);
    row->setProperty("highlighted", leader || decidedOn);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(boldLine(option.when, KTheme::kText), 1);
    if (leader)
        top->addWidget(kMetaChip({l("leader"), {}, mtg::kGreen}));
    if (decidedOn)
        top->addWidget(kMetaChip({l("st_decided"), {}, mtg::kGreen}));
    column->addLayout(top);

    // With "4" in favour, 6 members and a score of "9", the line reads 4/6 and then 9, each after
    // its caption. The server's texts are shown as they came; only the total is formatted here.
    QLabel *count =
        mtg::note(l("col_ok") + u' ' + option.ok + u'/' + QString::number(membersCount) +
                      QStringLiteral(" ・ ") + l("col_score") + u' ' + option.score,
                  KTheme::kText);
    count->setObjectName(key + QStringLiteral("-count"));
    column->addWidget(count);

    auto *lines = new QGridLayout;
    lines->setHorizontalSpacing(8);
    lines->setVerticalSpacing(6);
    lines->setColumnMinimumWidth(0, 64);
    lines->setColumnStretch(1, 1);
    const auto line = [&](const QString &label, QWidget *content, const char *name) {
        content->setObjectName(key + u'-' + QLatin1String(name));
        QLabel *caption = mtg::note(label, KTheme::kMuted, 12);
        caption->setFixedWidth(64);
        // The row count is the index of the next free row, so lines stack in the order of the
        // calls and skipped ones leave no gap.
        const int at = lines->rowCount();
        lines->addWidget(caption, at, 0, Qt::AlignTop);
        lines->addWidget(content, at, 1);
    };
    const auto chips = [](const QStringList &names, const QColor &color) {
        QList<KMetaChipData> data;
        for (const QString &name : names)
            data.append({name, {}, color});
        return mtg::chipRow(data);
    };
    // The first element serves twice: it ends the object name and, after "col_", gives the label
    // key, so "c1" looks up "col_c1". The number picks the colour that `memberRow` also uses for
    // that rank.
    const std::tuple<const char *, int, const QStringList *> ranks[] = {
        {"c1", 1, &option.first}, {"c2", 2, &option.second}, {"c3", 3, &option.third}};
    for (const auto &[listKey, rank, names] : ranks) {
        const QStringList &chosen = *names;
        if (!chosen.isEmpty()) {
            const std::string labelKey = std::string("col_") + listKey;
            line(l(labelKey), chips(chosen, mtg::rankColor(rank)), listKey);
        }
    }
    // The count decides and the text is shown. Testing the text would not do, as "0" is not empty.
    if (option.anyCount > 0)
        line(l("anytime"), chips({option.any}, mtg::kGreen), "any");
    const QStringList &busy = option.busy;
    // This line appears in either case, since nobody being busy is worth saying; taken resources
    // get a line only when there are some.
    if (busy.isEmpty())
        line(l("col_busy"), mtg::note(l("all_free"), mtg::kGreen), "busy");
    else
        line(l("col_busy"), mtg::note(busy.join(QStringLiteral("、")), mtg::kRed), "busy");
    const QStringList &taken = option.resourcesTaken;
    if (!taken.isEmpty())
        line(l("col_res"),
             mtg::note(l("res_taken") + kWideColon + taken.join(QStringLiteral("、")), mtg::kRed),
             "res");
    column->addLayout(lines);
    return row;
}

QWidget *SchedulePollScreen::members() const
{
    auto *body = new QWidget;
    auto *column = bareColumn(body, KTheme::kSpaceS);
    column->addWidget(new KSectionTitle(l("members_status")));
    int index = 0;
    for (const SchedulePollMember &member : m_page->members) {
        // The divider goes before each row but the first, so none is left at the end.
        if (index > 0) {
            auto *divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            divider->setStyleSheet(QStringLiteral("color: %1;").arg(KTheme::kLine.name()));
            column->addWidget(divider);
        }
        // The index names the row, so names count from "sp-member-0" and follow the order of the
        // answer.
        column->addWidget(memberRow(member, index++));
    }
    return cardOf(body, QStringLiteral("sp-members"));
}

QWidget *SchedulePollScreen::memberRow(const SchedulePollMember &member, int index) const
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("sp-member-%1").arg(index));
    auto *column = bareColumn(row, 4);
    column->addWidget(boldLine(member.name, KTheme::kText));
    QList<KMetaChipData> chips;
    if (member.responded) {
        // Anytime takes precedence: choices that come with it are not shown.
        if (member.anytime) {
            chips.append({l("anytime"), {}, mtg::kGreen});
        } else {
            // A member who responded without choices gets an empty chip row, not the chip for a
            // missing answer, which depends on `responded` alone.
            for (const SchedulePollMemberChoice &choice : member.choices) {
                chips.append(
                    {choice.label + kWideColon + choice.when, {}, mtg::rankColor(choice.rank)});
            }
        }
    } else {
        chips.append({l("not_answered"), {}, std::nullopt});
    }
    QWidget *chipsRow = mtg::chipRow(chips);
    chipsRow->setObjectName(row->objectName() + QStringLiteral("-chips"));
    column->addWidget(chipsRow);
    const QString &comment = member.comment;
    if (!comment.isEmpty()) {
        QLabel *said = mtg::note(QStringLiteral("💬 ") + comment, KTheme::kMuted, 12);
        said->setObjectName(row->objectName() + QStringLiteral("-comment"));
        column->addWidget(said);
    }
    return row;
}

QWidget *SchedulePollScreen::organizer() const
{
    auto *body = new QWidget;
    auto *column = bareColumn(body, KTheme::kSpaceS);
    column->addWidget(new KSectionTitle(l("organizer_tools")));
    column->addWidget(mtg::note(l("organizer_web"), KTheme::kMuted, 12));
    // Fixed when the card is built and captured by value. That suffices because each new page
    // rebuilds the card through `render`.
    const QString url = webUrl();
    auto *open = new KOutlineButton(KIcons::named(QStringLiteral("open_in_new"), KTheme::kPrimary),
                                    S::t(QStringLiteral("common_open_web")), false);
    open->setObjectName(QStringLiteral("sp-organizer-open"));
    // Here the button stays visible but disabled without a usable address, so the note above it
    // still has its counterpart; the one in the bar is hidden instead.
    open->setEnabled(kIsTrustedWebUrl(url));
    QObject::connect(open, &QAbstractButton::clicked, open, [url] { kOpenWeb(url); });
    column->addWidget(open, 0, Qt::AlignLeft);
    return cardOf(body, QStringLiteral("sp-organizer"));
}
