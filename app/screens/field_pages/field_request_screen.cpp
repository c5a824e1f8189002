/*
 * Shows one page with two modes: a roster to identify a worker from, or one worker's request form
 * with its history. The latest server answer picks the mode: readPage() stores it in m_page, and
 * buildPage() then builds the matching content from it. The content is rebuilt on a change of kind
 * or date, so inputs that must survive are members which move from the old widget tree into the
 * new one. Searches, dialogs, posts and pushed screens run as coroutines that hold a QPointer to
 * the screen and test it after a wait before they touch members again. A turn counter drops
 * overtaken link searches, and a sending flag keeps a second post from starting while one runs.
 */
#include "screens/field_pages/field_request_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/detach.h"
#include "core/session.h"
#include "dadi/dadi.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/field_pages/common.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/field_style.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/kit/cards.h"
#include "ui/kit/confirm.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/kit/tint_chip.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace area::field_pages {

namespace field_request {

constexpr int kAvatar = 44;
constexpr int kRowAvatar = 40;
constexpr int kTwoColumnsFrom = 600;
// pickDate() counts both spans in days from the date already chosen: with 2025-03-10 held, the
// picker runs from 2025-01-09 to 2026-03-10.
constexpr int kPickBack = 60;
constexpr int kPickAhead = 365;
constexpr int kMaxWidth = 1000;

/// The roster's body: the two groups side by side in equal columns from 600 px, else one
/// above the other.
class RosterBody final : public QWidget {
public:
    // Both widgets become children of this one through the layout. The top alignment keeps the
    // shorter group at the upper edge when they stand side by side, instead of centring it against
    // the taller one.
    RosterBody(QWidget *first, QWidget *second)
    {
        setObjectName(QStringLiteral("field-request-roster"));
        m_box = new QBoxLayout(QBoxLayout::TopToBottom, this);
        m_box->setContentsMargins(0, 0, 0, 0);
        m_box->setSpacing(16);
        m_box->addWidget(first, 1, Qt::AlignTop);
        m_box->addWidget(second, 1, Qt::AlignTop);
    }
    [[nodiscard]] bool twoColumns() const { return m_box->direction() == QBoxLayout::LeftToRight; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The width compared is this widget's own, after page margins, not the window's. The bound
        // is inclusive: 600 gives two columns, 599 stacks the groups.
        m_box->setDirection(event->size().width() >= kTwoColumnsFrom ? QBoxLayout::LeftToRight
                                                                     : QBoxLayout::TopToBottom);
        QWidget::resizeEvent(event);
    }

private:
    QBoxLayout *m_box;
};

// The layout must stay a QVBoxLayout: roster() gets it back through layout() with an unchecked
// static_cast.
QWidget *group(QWidget *parent = nullptr)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    return box;
}

QColor statusTone(const QString &status)
{
    // A request is approved or rejected, else it still waits for a decision.
    const KToneKind kind = status == u"approved"   ? KToneKind::Success
                           : status == u"rejected" ? KToneKind::Danger
                                                   : KToneKind::Warning;
    return field_style::kFieldTones.of(kind).fg;
}

} // namespace field_request

namespace fr = field_request;

// Builds the JSON body that send() posts. person() also calls it with empty texts just to read
// req_date back, so the date shown in the form and the date sent share one format.
kjson::Object frRequestBody(const QString &sel, const QString &kind, const QString &reason,
                            const QDate &date, const std::optional<FieldRequestLink> &link)
{
    kjson::Object body;
    body["sel"] = kjson::jstr(sel);
    body["kind"] = kjson::jstr(kind);
    body["reason"] = kjson::jstr(reason.trimmed());
    // Month and day are padded to two digits and the year is written as it is: 7 March 2025
    // becomes 2025-03-07. An invalid QDate reports zero for its parts and would give 0-00-00, so
    // callers need to pass a valid date.
    body["req_date"] = kjson::jstr(QStringLiteral("%1-%2-%3")
                                       .arg(date.year())
                                       .arg(date.month(), 2, 10, QLatin1Char('0'))
                                       .arg(date.day(), 2, 10, QLatin1Char('0')));
    // Without a link both keys are left out of the body, rather than sent empty.
    if (link) {
        body["linked_kind"] = kjson::jstr(link->kind);
        body["linked_id"] = link->id;
    }
    return body;
}

namespace {

// Leaves out empty values, so opening the screen with neither sel nor code sends an empty query.
// If both are given, both are sent.
kjson::Object queryOf(const QString &sel, const QString &code)
{
    kjson::Object query;
    if (!sel.isEmpty())
        query["sel"] = kjson::jstr(sel);
    if (!code.isEmpty())
        query["code"] = kjson::jstr(code);
    return query;
}

} // namespace

// Creates the long-lived inputs but no page content, since that depends on an answer. They start
// hidden as children of the screen, because a child without a place in a layout would otherwise be
// drawn at the screen's corner; person() and showLinkPart() place and show them later.
FieldRequestScreen::FieldRequestScreen(QString sel, QString code, QWidget *parent)
    : FieldPage(QStringLiteral("field-request"), S::t(QStringLiteral("fr_title")),
                endpoints::kFieldRequestPage.url(), queryOf(sel, code), parent)
{
    setObjectName(QStringLiteral("FieldRequestScreen"));
    // The inputs live as long as the page: each answer's content takes them in.
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(QStringLiteral("field-request-reason"));
    m_reason->hide();
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("field-request-link-search"));
    m_search->setClearButtonEnabled(true);
    m_search->hide();
    // Runs on each change of the text, including changes made by code. chooseLink() therefore
    // blocks the signal while it empties the field.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        kDetach(searchLink(text), QStringLiteral("searching a record to link"));
    });
    m_linkPart = new QWidget(this);
    m_linkPart->setObjectName(QStringLiteral("field-request-link"));
    auto *linkColumn = new QVBoxLayout(m_linkPart);
    linkColumn->setContentsMargins(0, 0, 0, 0);
    linkColumn->setSpacing(6);
    // Already a child of m_linkPart, but it enters the column only in showLinkPart(), after the
    // search field, so that the results sit below it.
    m_resultsBox = new QWidget(m_linkPart);
    m_resultRows = new QVBoxLayout(m_resultsBox);
    m_resultRows->setContentsMargins(0, 0, 0, 0);
    m_resultRows->setSpacing(2);
    m_linkPart->hide();
}

// False until the first answer has been read, so a caller may go on to use m_page once this has
// returned true.
bool FieldRequestScreen::personMode() const
{
    return m_page && m_page->personMode();
}

QString FieldRequestScreen::l(const char *key) const
{
    return l(QString::fromLatin1(key));
}

// Looks the text up in the labels that came with the page. Before the first answer the result is
// an empty string, not the key.
QString FieldRequestScreen::l(const QString &key) const
{
    return m_page ? m_page->label(key) : QString();
}

// Has to run before buildPage(), whose helpers use m_page without testing it. It replaces the
// whole page model, so references into the former one must not be kept across an answer.
void FieldRequestScreen::readPage(const kjson::Object &answer)
{
    m_page = FieldRequestPage::fromJson(answer);
    // An invalid m_date means that no day has been set yet. It stays invalid in roster mode, so
    // the first answer in person mode still supplies the starting day. The server's date comes
    // first; the device's own date is used only if that text does not parse.
    if (!m_date.isValid()) {
        // Fixed at its first use: later answers do not move it.
        const QDate today = QDate::fromString(m_page->today, Qt::ISODate);
        if (m_page->personMode())
            m_date = today.isValid() ? today : QDate::currentDate();
    }
    frame().bar->setTitle(m_page->title);
}

// The kind decides the blocking chips, the quick reasons, the date row and whether sending is
// allowed, so the page is shown anew instead of patched. A typed reason survives because m_reason
// is carried over.
void FieldRequestScreen::chooseKind(const QString &kind)
{
    m_kind = kind;
    if (m_page)
        showPage();
}

// An invalid date is ignored, which keeps m_date valid once it has been set. Otherwise readPage()
// would take it for unset and put the starting day back.
void FieldRequestScreen::setRequestDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_date = date;
    if (m_page)
        showPage();
}

// The item comes from the click handler's own copy, not from m_results, so it remains valid when
// the list is cleared here.
void FieldRequestScreen::chooseLink(const FieldRequestLink &item)
{
    m_link = item;
    m_results.clear();
    // Moves the turn on so that a search still waiting for its answer finds itself overtaken.
    // Without this, its results would appear under the link just chosen.
    ++m_searchTurn;
    {
        // With signals blocked, clearing the field does not start searchLink(). The list is
        // already empty and showLinkPart() redraws it.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    showLinkPart();
}

// The search field comes back empty, since chooseLink() cleared both its text and the results when
// the link was taken.
void FieldRequestScreen::removeLink()
{
    m_link.reset();
    showLinkPart();
}

// ---- the roster

QWidget *FieldRequestScreen::roster()
{
    QWidget *identify = fr::group();
    identify->setObjectName(QStringLiteral("field-request-identify"));
    auto *left = static_cast<QVBoxLayout *>(identify->layout());
    if (m_page->notFound) {
        auto *notice =
            new KTintChip(l("not_found"), KTone::kRed700, QStringLiteral("error_outline"));
        notice->setObjectName(QStringLiteral("field-request-not-found"));
        left->addWidget(notice, 0, Qt::AlignLeft);
    }
    // The reader is made once and then reused by later rosters. Its language and hint text are
    // therefore those of the moment it was made.
    if (!m_reader) {
        // The reader's callback holds a guarded pointer, so a badge code that arrives after the
        // screen is gone ends quietly instead of calling into a deleted object.
        QPointer<FieldRequestScreen> self(this);
        m_reader = new DadiBadgeReader(
            DadiS(KSession::instance().lang()), QStringLiteral("field-request-badge"),
            [self](QString code) -> QCoro::Task<void> {
                if (!self)
                    co_return;
                QCoro::Task<void> opening = self->openCode(std::move(code));
                co_await std::move(opening);
            },
            l("pick_hint"), this);
        m_reader->setObjectName(QStringLiteral("field-request-badge"));
    }
    // QWidget::setParent() hides the widget it moves, so the show() after it is needed each time
    // the reader enters a new roster.
    m_reader->setParent(identify);
    m_reader->show();
    left->addWidget(m_reader);

    QWidget *present = fr::group();
    present->setObjectName(QStringLiteral("field-request-present"));
    auto *right = static_cast<QVBoxLayout *>(present->layout());
    const QList<FieldRequestPresent> &people = m_page->present;
    auto *title = new KSectionTitle(l("present_today") + QStringLiteral(" (") +
                                    QString::number(people.size()) + QLatin1Char(')'));
    title->setObjectName(QStringLiteral("field-request-present-title"));
    right->addWidget(title);
    right->addWidget(fieldLabel(l("present_sub"), field_pages_type::kRequestHintPx, QFont::Normal,
                                KTone::kSlate500));
    if (people.isEmpty()) {
        auto *empty = new KEmpty(l("none_present"), KIcons::named(QStringLiteral("group")));
        empty->setObjectName(QStringLiteral("field-request-none"));
        right->addWidget(empty);
    } else {
        QList<QWidget *> rows;
        for (const FieldRequestPresent &entry : people) {
            // Name and sel are copied out of the entry. The click handler keeps its own sel,
            // because the entry belongs to m_page and goes away when a later answer replaces it.
            const QString name = entry.name;
            const QString sel = entry.sel;
            auto *content = new QWidget;
            auto *line = new QHBoxLayout(content);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(12);
            line->addWidget(
                fieldAvatar(entry.photo, fieldInitial(name), fr::kRowAvatar, KTone::kBrand));
            line->addWidget(
                fieldLabel(name, field_pages_type::kRequestPersonPx, QFont::Bold, KTone::kSlate900),
                1);
            auto *chevron = new QLabel;
            chevron->setPixmap(
                KIcons::named(QStringLiteral("chevron_right"), KTone::kSlate400).pixmap(22, 22));
            line->addWidget(chevron);
            auto *row = new KTapArea(content, QMargins(14, 10, 14, 10));
            row->setObjectName(QStringLiteral("field-request-person-") + sel);
            // A nameless person's row is announced as "?", so that it does not end up with an
            // empty accessible name.
            row->setAccessibleName(name.isEmpty() ? QStringLiteral("?") : name);
            connect(row, &QAbstractButton::clicked, this, [this, sel] {
                kDetach(openPerson(sel), QStringLiteral("opening a worker's requests"));
            });
            rows.append(row);
        }
        right->addWidget(fieldRowsCard(rows, QStringLiteral("field-request-present-list"),
                                       QMargins(0, 0, 0, 0)));
    }
    return new fr::RosterBody(identify, present);
}

// Opens the person's form by sel, with the code left empty. The roster is loaded again after the
// awaited push, as long as this screen still exists.
QCoro::Task<void> FieldRequestScreen::openPerson(QString sel)
{
    QPointer<FieldRequestScreen> self(this);
    QCoro::Task<QVariant> pushing = kPushScreen(FieldRequestArgs{sel, {}});
    co_await std::move(pushing);
    if (self)
        self->reload();
}

// Opens a person by badge code. The code is first checked with a request to this page's own path,
// so an unknown badge gives a message on the roster and pushes no screen. Surrounding blanks are
// cut off, and a code of blanks alone does nothing.
QCoro::Task<void> FieldRequestScreen::openCode(QString code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        co_return;
    QPointer<FieldRequestScreen> self(this);
    kjson::Object query;
    query["code"] = kjson::jstr(trimmed);
    QCoro::Task<kjson::Object> asking = KApi::instance().get(path(), std::move(query));
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(asking));
    if (!self)
        co_return;
    // Two different misses are told apart: a failed request shows the error text, while an
    // answered request without a person shows the server's own notFound text.
    if (!answer.ok()) {
        v18snack(this, v18err(answer.failure()), false);
        co_return;
    }
    const FieldRequestCodeAnswer found = FieldRequestCodeAnswer::fromJson(answer.value());
    if (!found.person) {
        v18snack(this, found.notFound, false);
        co_return;
    }
    QCoro::Task<QVariant> pushing = kPushScreen(FieldRequestArgs{{}, trimmed});
    co_await std::move(pushing);
    if (!self)
        co_return;
    // Unlike openPerson(), this waits for the reload, so the task handed back to the badge reader
    // finishes only after the roster has been loaded again.
    QCoro::Task<void> reloading = reloadAndWait();
    co_await std::move(reloading);
}

// ---- the form

void FieldRequestScreen::showResults()
{
    // Empties the list before refilling it. takeAt() hands over the layout item, which has to be
    // deleted here, but not the widget inside it. The widget goes through deleteLater() because
    // this can run within the click of one of these very rows, by way of chooseLink().
    while (QLayoutItem *item = m_resultRows->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    int index = 0;
    for (const FieldRequestLink &item : m_results) {
        auto *content = new QWidget;
        auto *line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new KTintChip(item.chip, KTone::kBrand), 0, Qt::AlignTop);
        QLabel *label = fieldLabel(item.label, field_pages_type::kRequestBodyPx, QFont::Normal,
                                   KTone::kSlate900);
        // Caps the label at two text lines plus 2 px: a line spacing of 16 gives 34 px. Longer
        // text is cut off in view, but the row's accessible name still carries all of it.
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
        line->addWidget(label, 1);
        auto *row = new KTapArea(content, QMargins(4, 6, 4, 6));
        row->setObjectName(QStringLiteral("field-request-link-result-%1").arg(index++));
        row->setAccessibleName(item.label);
        // The item is captured by value. chooseLink() clears m_results, so a reference into that
        // list would dangle in the middle of the click.
        connect(row, &QAbstractButton::clicked, this, [this, item] { chooseLink(item); });
        m_resultRows->addWidget(row);
    }
    m_resultsBox->setVisible(!m_results.isEmpty());
}

// Brings the link part in line with m_link: either a chip with a remove button, or the search
// field. It may be called repeatedly; only the chip is rebuilt.
void FieldRequestScreen::showLinkPart()
{
    auto *column = static_cast<QVBoxLayout *>(m_linkPart->layout());
    // The chosen link's chip is remade; the search field and the results stay.
    if (QWidget *old = m_linkPart->findChild<QWidget *>(QStringLiteral("field-request-link-chosen"),
                                                        Qt::FindDirectChildrenOnly))
        old->deleteLater();
    // True on the first call only. After that the search field stays in this column, and the whole
    // part moves between pages as one widget.
    if (column->indexOf(m_search) < 0) {
        m_search->setParent(m_linkPart);
        column->addWidget(m_search);
        column->addWidget(m_resultsBox);
    }
    m_search->setPlaceholderText(l("link_ph"));
    m_search->setAccessibleName(l("link_title"));
    // At most one link can be attached, so the search field is out of sight for as long as one is
    // chosen.
    m_search->setVisible(!m_link);
    if (m_link) {
        auto *chosen = new QWidget(m_linkPart);
        chosen->setObjectName(QStringLiteral("field-request-link-chosen"));
        auto *line = new QHBoxLayout(chosen);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(new KTintChip(m_link->label, KTone::kBrand, QStringLiteral("link")));
        auto *remove = new QToolButton(chosen);
        remove->setObjectName(QStringLiteral("field-request-link-remove"));
        remove->setIcon(KIcons::named(QStringLiteral("close"), KTone::kSlate500));
        remove->setAutoRaise(true);
        remove->setAccessibleName(S::t(QStringLiteral("common_clear_search")));
        connect(remove, &QToolButton::clicked, this, [this] { removeLink(); });
        line->addWidget(remove);
        line->addStretch(1);
        // Index 0 puts the chip above the search field and the results, which were added to the
        // column earlier.
        column->insertWidget(0, chosen);
    }
    showResults();
}

// Takes its turn number before anything else, even for empty text, so each call overtakes the ones
// before it. Typing "a" and then "ab" gives turns 1 and 2; when the answer for "a" arrives,
// m_searchTurn is 2 and that answer is dropped.
QCoro::Task<void> FieldRequestScreen::searchLink(QString text)
{
    const quint64 turn = ++m_searchTurn;
    const QString q = text.trimmed();
    // Blank text needs no request: the results are cleared at once, and an older search still in
    // flight has already lost its turn.
    if (q.isEmpty()) {
        m_results.clear();
        showResults();
        co_return;
    }
    QPointer<FieldRequestScreen> self(this);
    kjson::Object query;
    query["ajax"] = "link_search";
    query["sel"] = kjson::jstr(m_page ? m_page->sel : QString());
    query["q"] = kjson::jstr(q);
    QCoro::Task<kjson::Object> asking = KApi::instance().get(path(), std::move(query));
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(asking));
    // A newer search (or a choice) has overtaken this one: its answer is dropped.
    if (!self || turn != m_searchTurn)
        co_return;
    // The old results go even if the request failed. A failed search thus ends with an empty,
    // hidden list and without a message.
    m_results.clear();
    if (answer.ok())
        m_results = FieldRequestLink::listOf(answer.value());
    showResults();
}

// Closing the picker without a choice yields no value and leaves the date as it was. A chosen date
// goes through setRequestDate(), which also shows the page again.
QCoro::Task<void> FieldRequestScreen::pickDate()
{
    QPointer<FieldRequestScreen> self(this);
    KDatePickerOptions options;
    options.initial = m_date;
    options.minimum = m_date.addDays(-fr::kPickBack);
    options.maximum = m_date.addDays(fr::kPickAhead);
    options.objectName = QStringLiteral("field-request-date-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, std::move(options));
    const std::optional<KDatePick> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    setRequestDate(picked->date);
}

// Builds the past requests in the order the answer lists them, or a placeholder if there are none.
// It uses m_page directly, so it may run only after an answer has been read.
QWidget *FieldRequestScreen::history() const
{
    const QList<FieldRequestEntry> &entries = m_page->history;
    if (entries.isEmpty()) {
        auto *empty = new KEmpty(l("hist_empty"), KIcons::named(QStringLiteral("history")));
        empty->setObjectName(QStringLiteral("field-request-history-empty"));
        return empty;
    }
    QList<QWidget *> rows;
    for (const FieldRequestEntry &entry : entries) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("field-request-history-row"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(14, 10, 14, 10);
        line->setSpacing(10);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        // The label key is put together from the kind: "yukyu" looks up "req_yukyu". The date and,
        // if present, the extra text follow in the same line.
        QString head = l(QStringLiteral("req_") + entry.kind) + QLatin1Char(' ') + entry.date;
        const QString &extra = entry.extra;
        if (!extra.isEmpty())
            head += QStringLiteral(" · ") + extra;
        texts->addWidget(
            fieldLabel(head, field_pages_type::kRequestRowTitlePx, QFont::Bold, KTone::kSlate900));
        QStringList second;
        // Collects only the non-empty texts, so the separator appears just between two real parts,
        // and with neither of them the second line is left out altogether.
        for (const QString &text : {entry.reason, entry.linked}) {
            if (!text.isEmpty())
                second.append(text);
        }
        if (!second.isEmpty()) {
            QLabel *sub =
                fieldLabel(second.join(QStringLiteral(" · ")), field_pages_type::kRequestHintPx,
                           QFont::Normal, KTone::kSlate500);
            sub->setMaximumHeight(sub->fontMetrics().lineSpacing() * 2 + 2);
            texts->addWidget(sub);
        }
        line->addLayout(texts, 1);
        const QString &status = entry.status;
        // The status serves twice: as the tail of the label key, so "approved" looks up
        // "st_approved", and as the choice of the chip's colour.
        auto *chip = new KTintChip(l(QStringLiteral("st_") + status), fr::statusTone(status));
        chip->setObjectName(QStringLiteral("field-request-history-status"));
        line->addWidget(chip, 0, Qt::AlignVCenter);
        rows.append(row);
    }
    return fieldRowsCard(rows, QStringLiteral("field-request-history"), QMargins(0, 0, 0, 0));
}

// Builds the whole form for the current kind. The surrounding widgets are new each time, while
// m_reason and m_linkPart are taken in again with whatever the user has entered so far.
QWidget *FieldRequestScreen::person()
{
    const FieldRequestPerson &p = m_page->person;
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Who, and today's punches.
    const QString name = p.name;
    auto *header = new QWidget;
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(fieldAvatar(p.photo, fieldInitial(name), fr::kAvatar, KTone::kBrand), 0,
                    Qt::AlignTop);
    auto *who = new QVBoxLayout;
    who->setSpacing(2);
    who->addWidget(fieldLabel(name, field_pages_type::kRequestWhoPx, QFont::Bold, KTone::kSlate900,
                              QStringLiteral("field-request-name")));
    const QString &role = p.role;
    if (!role.isEmpty())
        who->addWidget(fieldLabel(role, field_pages_type::kRequestWhoDetailPx, QFont::Normal,
                                  KTone::kSlate500));
    who->addWidget(fieldLabel(l("today") + QStringLiteral("  ") + l("in") + QLatin1Char(' ') +
                                  p.in + QStringLiteral(" · ") + l("out") + QLatin1Char(' ') +
                                  p.out,
                              field_pages_type::kRequestWhoDetailPx, QFont::Normal,
                              KTone::kSlate700, QStringLiteral("field-request-punches")));
    line->addLayout(who, 1);
    column->addWidget(new KCard(header));

    // Status chips.
    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("field-request-status"));
    auto *flow = new KFlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    if (p.needsOut)
        flow->addWidget(new KTintChip(l("need_out"), KTone::kAmber500, QStringLiteral("logout")));
    const QString &ot = p.overtimeLabel;
    if (!ot.isEmpty())
        flow->addWidget(new KTintChip(l("ot_ready") + QStringLiteral(": ") + ot, KTone::kBrand));
    // The leave balance is shown only if the answer marks it as reliable; otherwise there is no
    // chip at all, rather than a doubtful number.
    if (p.balanceReliable) {
        auto *chip = new KTintChip(l("balance") + QStringLiteral(": ") + p.balanceText +
                                       QLatin1Char(' ') + l("days"),
                                   KTone::kGreen600);
        chip->setObjectName(QStringLiteral("field-request-balance"));
        flow->addWidget(chip);
    }
    column->addWidget(chips);

    // The kind.
    auto *kinds = new KSegmented({{QStringLiteral("absence"), l("req_absence")},
                                  {QStringLiteral("zangyo"), l("req_zangyo")},
                                  {QStringLiteral("yukyu"), l("req_yukyu")}},
                                 m_kind);
    kinds->setObjectName(QStringLiteral("field-request-kind"));
    connect(kinds, &KSegmented::changed, this, [this](const QString &kind) { chooseKind(kind); });
    column->addWidget(kinds);

    // The request.
    auto *request = new QWidget;
    auto *fields = new QVBoxLayout(request);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(8);
    // Each entry is a reason why this kind cannot be filed now, and also the key of the label that
    // explains it. The same list disables the send button below, so a disabled kind always shows
    // its reasons.
    const QStringList blocks = m_page->blocks(m_kind);
    for (const QString &block : blocks) {
        auto *chip =
            new KTintChip(l(block), block == u"no_balance" ? KTone::kRed700 : KTone::kAmber500);
        chip->setObjectName(QStringLiteral("field-request-block-") + block);
        fields->addWidget(chip, 0, Qt::AlignLeft);
    }
    if (m_kind == u"zangyo") {
        fields->addWidget(fieldLabel(l("zangyo_today"), field_pages_type::kRequestHintPx,
                                     QFont::Normal, KTone::kSlate500,
                                     QStringLiteral("field-request-zangyo-today")));
    } else {
        auto *dateContent = new QWidget;
        auto *dateLine = new QHBoxLayout(dateContent);
        dateLine->setContentsMargins(0, 0, 0, 0);
        dateLine->setSpacing(8);
        auto *icon = new QLabel;
        icon->setPixmap(
            KIcons::named(QStringLiteral("calendar_today"), KTone::kBrand).pixmap(20, 20));
        dateLine->addWidget(icon);
        dateLine->addWidget(fieldLabel(l("req_date"), field_pages_type::kRequestBodyPx,
                                       QFont::Normal, KTone::kSlate700));
        // Reads the day back from the request body instead of formatting it a second time, so the
        // text on screen matches what would be posted for this date.
        const QString ymd = kjson::str(frRequestBody({}, {}, {}, m_date, std::nullopt), "req_date");
        dateLine->addWidget(fieldLabel(ymd, field_pages_type::kRequestDatePx, QFont::Bold,
                                       KTone::kSlate900, QStringLiteral("field-request-date-text"),
                                       false));
        dateLine->addStretch(1);
        auto *dateRow = new KTapArea(dateContent, QMargins(4, 8, 4, 8));
        dateRow->setObjectName(QStringLiteral("field-request-date"));
        dateRow->setAccessibleName(l("req_date") + QLatin1Char(' ') + ymd);
        connect(dateRow, &QAbstractButton::clicked, this,
                [this] { kDetach(pickDate(), QStringLiteral("picking a request date")); });
        fields->addWidget(dateRow);
    }
    fields->addWidget(fieldLabel(l("quick_reason"), field_pages_type::kRequestFieldTitlePx,
                                 QFont::Bold, KTone::kSlate900));
    auto *tagsBox = new QWidget;
    auto *tags = new KFlowLayout(tagsBox, 6, 6);
    tags->setContentsMargins(0, 0, 0, 0);
    int tagIndex = 0;
    for (const FieldRequestReason &tag : m_page->reasonTags.value(m_kind)) {
        auto *chip = new QPushButton(tag.label);
        chip->setObjectName(QStringLiteral("field-request-tag-%1").arg(tagIndex++));
        chip->setAccessibleName(chip->text());
        chip->setProperty("kRole", QStringLiteral("chip"));
        // A quick reason replaces everything in the field; it is not added to text already typed.
        // The handler keeps a copy because the tag itself belongs to m_page.
        const QString reason = tag.reason;
        connect(chip, &QPushButton::clicked, this,
                [this, reason] { m_reason->setPlainText(reason); });
        tags->addWidget(chip);
    }
    fields->addWidget(tagsBox);
    // Moving the field to the new card keeps its text. As with the badge reader, the move hides
    // it, hence the show() further down.
    m_reason->setParent(request);
    m_reason->setPlaceholderText(l("reason"));
    m_reason->setAccessibleName(l("reason"));
    // Room for three text lines plus 18 px: a line spacing of 16 gives a height of 66.
    m_reason->setFixedHeight(m_reason->fontMetrics().lineSpacing() * 3 + 18);
    m_reason->show();
    fields->addWidget(m_reason);
    fields->addWidget(fieldLabel(l("link_title"), field_pages_type::kRequestFieldTitlePx,
                                 QFont::Bold, KTone::kSlate900));
    fields->addWidget(fieldLabel(l("link_hint"), field_pages_type::kRequestHintPx, QFont::Normal,
                                 KTone::kSlate500));
    m_linkPart->setParent(request);
    m_linkPart->show();
    showLinkPart();
    fields->addWidget(m_linkPart);
    auto *sendButton = new QPushButton(KIcons::named(QStringLiteral("send"), Qt::white), l("send"));
    sendButton->setObjectName(QStringLiteral("field-request-send"));
    sendButton->setProperty("kind", QStringLiteral("filled"));
    sendButton->setMinimumHeight(46);
    // A rebuild while a post is under way, such as the reload inside send(), yields a disabled
    // button. send() enables it again at its end.
    sendButton->setEnabled(!m_sending && blocks.isEmpty());
    connect(sendButton, &QPushButton::clicked, this,
            [this] { kDetach(send(), QStringLiteral("filing a floor request")); });
    // Remembered so that send() can switch the button that is on screen now, which need not be the
    // one that was clicked.
    m_send = sendButton;
    fields->addWidget(sendButton);
    column->addWidget(new KCard(request));

    column->addWidget(new KSectionTitle(l("tab_history")));
    column->addWidget(history());
    return form;
}

// Files the request: confirm, post, then reload on success. The date, reason, link and kind are
// read after the confirmation, so the body holds the state at that moment.
QCoro::Task<void> FieldRequestScreen::send()
{
    // Checks the conditions again instead of relying on the button's state. The order matters:
    // personMode() is false without a page, which guards the use of m_page after it.
    if (m_sending || !personMode() || !m_page->blocks(m_kind).isEmpty())
        co_return;
    QPointer<FieldRequestScreen> self(this);
    const QString name = m_page->person.name;
    KConfirmAsk ask;
    ask.title = l("req_title");
    ask.message = S::f(QStringLiteral("fr_confirm"),
                       {{QStringLiteral("kind"), l(QStringLiteral("req_") + m_kind)},
                        {QStringLiteral("name"), name}});
    ask.cancelLabel = S::t(QStringLiteral("v18_cancel"));
    ask.confirmLabel = l("send");
    QCoro::Task<bool> asking = kConfirmAsk(this, std::move(ask));
    const bool yes = co_await std::move(asking);
    // The dialog may stay open for a while. m_sending is tested a second time because it is set
    // only after the confirmation, so another run could have begun its post in the meantime.
    if (!self || !yes || m_sending || !m_page)
        co_return;
    m_sending = true;
    if (m_send)
        m_send->setEnabled(false);
    // Overtime is filed for today: its date row is hidden, so a day picked under another kind
    // is not what the user sees.
    QDate date = m_date;
    if (m_kind == u"zangyo") {
        const QDate today = QDate::fromString(m_page->today, Qt::ISODate);
        date = today.isValid() ? today : QDate::currentDate();
    }
    kjson::Object body = frRequestBody(m_page->sel, m_kind, m_reason->toPlainText(), date, m_link);
    QCoro::Task<kjson::Object> posting =
        KApi::instance().post(path(), kjson::Value(std::move(body)));
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    if (!self)
        co_return;
    // On success the reason and the link are emptied before the reload, so the rebuilt form takes
    // them in blank; kind and date stay. On failure nothing is cleared, and the user can send the
    // same entry again.
    if (answer.ok()) {
        const QString message = FieldRequestSent::fromJson(answer.value()).message;
        v18snack(this, message.isEmpty() ? l("ok_saved") : message);
        m_reason->clear();
        m_link.reset();
        showLinkPart();
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
        if (!self)
            co_return;
    } else {
        v18snack(this, v18err(answer.failure()), false);
    }
    // Reset only after the reload has finished, so no second request can start while the old
    // history is still on screen.
    m_sending = false;
    // After a reload this is the newly built button, or none if the page came back as a roster.
    // Blocks are asked for again because the new answer may forbid the same kind, for example once
    // the balance is used up.
    if (m_send)
        m_send->setEnabled(m_page && m_page->blocks(m_kind).isEmpty());
}

QWidget *FieldRequestScreen::buildPage()
{
    // The old button goes away with the old content, and the roster has none. Clearing the pointer
    // first keeps send() from using a deleted button; person() sets it again.
    m_send = nullptr;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("field-request-page"));
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    centre->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(12);
    // The persistent inputs all leave the old content before the frame deletes it, whichever
    // mode built it: an answer may change the mode, and the next mode's content takes back only
    // its own (a link search in flight still fills its rows meanwhile).
    m_reason->setParent(this);
    m_linkPart->setParent(this);
    if (m_reader)
        m_reader->setParent(this);
    // The form is held to a narrower column than the roster, whose wider limit leaves room for its
    // two groups side by side.
    if (personMode()) {
        content->setMaximumWidth(760);
        column->addWidget(person());
    } else {
        content->setMaximumWidth(fr::kMaxWidth);
        column->addWidget(roster());
    }
    column->addStretch(1);
    return page;
}

} // namespace area::field_pages
