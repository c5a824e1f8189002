/*
 * Shows one ticket and lets the user add a comment to it. load() puts up the loading view, awaits
 * the server's answer, stores it in m_ticket and calls render(), which builds a new content widget
 * and swaps it into the scroll area. The comment form is made once, in the constructor, and moved
 * into each new content, so it has to leave the old content before that is deleted. send() checks
 * the text and post() sends it; success ends in reload(). m_sending blocks a second post and
 * decides, through renderSend(), whether the button or the spinner shows.
 */
#include "screens/operations/ticket_detail_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/session.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/common/common.h"
#include "screens/operations/model/endpoints.h"
#include "screens/operations/operations_type.h"
#include "screens/operations/ops_palette.h"
#include "screens/work_orders/work_orders.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ticket_detail {

/// One comment: author and short time on top, the body as selectable plain text.
class CommentBubble final : public QWidget {
public:
    explicit CommentBubble(const area::operations::TicketDetailComment &comment,
                           QWidget *parent = nullptr)
        : QWidget(parent), m_mine(comment.mine)
    {
        // Own comments get another object name here and another fill in paintEvent(); both follow
        // m_mine, which is fixed at construction.
        setObjectName(m_mine ? QStringLiteral("tk-comment-mine") : QStringLiteral("tk-comment"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(KTheme::kSpaceXs);
        auto *top = new QHBoxLayout;
        top->setContentsMargins(0, 0, 0, 0);
        // The stretch of 1 gives the author all spare width and so pushes the time to the right
        // edge.
        top->addWidget(new KKitLabel(comment.author, operations_type::kCommentBubbleDemiBoldPx,
                                     QFont::DemiBold, KRole::kText),
                       1);
        top->addWidget(new KKitLabel(kShortDateTime(comment.createdAt),
                                     operations_type::kCommentBubbleNormalPx, QFont::Normal,
                                     KRole::kTextMuted));
        column->addLayout(top);
        auto *body = new KKitLabel(comment.body, operations_type::kCommentBubbleBodyNormalPx,
                                   QFont::Normal, KRole::kTextBody);
        body->setObjectName(QStringLiteral("tk-comment-body"));
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column->addWidget(body);
    }
    [[nodiscard]] bool mine() const { return m_mine; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The rounded box is painted by hand and fills the whole widget; the labels lie on top of
        // it, kept off the border by the column's margins of 12 and 10.
        QPainter p(this);
        kPaintBox(p, rect(), m_mine ? ops::kMineBubble : KRole::kSurface, KRole::kBorder, 12);
    }

private:
    bool m_mine;
};

// Installs a vertical layout without outer margins on the host, which then owns it. render() sets
// its own margins on the result afterwards.
QVBoxLayout *column(QWidget *host, int spacing = KTheme::kSpaceM)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace ticket_detail

// Builds only the frame and the comment form. The ticket's own widgets come from render(), once
// load() has an answer.
TicketDetailScreen::TicketDetailScreen(qint64 id, QString focusStage, qint64 focusMaterialId,
                                       QWidget *parent)
    : KScreen(parent), m_id(id), m_focusStage(std::move(focusStage)),
      m_focusMaterial(focusMaterialId)
{
    setObjectName(QStringLiteral("TicketDetailScreen"));
    m_frame = kScreenFrame(this, QStringLiteral("tk"));
    m_frame.bodyHost->setObjectName(QStringLiteral("tk-body"));
    m_frame.loading->setObjectName(QStringLiteral("tk-loading"));
    // m_ticket is still empty here, so the bar starts with the module's name; render() replaces it
    // with the code.
    m_frame.bar->setTitle(titleText());

    // The comment form lives as long as the screen; each render places it again.
    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("tk-comment-form"));
    // The form stays out of sight until render() finds that commenting is allowed and places it in
    // the content.
    m_form->hide();
    auto *row = new QHBoxLayout(m_form);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceS);
    m_field = new QPlainTextEdit;
    m_field->setObjectName(QStringLiteral("tk-comment-field"));
    m_field->setPlaceholderText(S::t(QStringLiteral("tk_comment_hint")));
    // Tab moves the focus on to the send button instead of typing a tab character into the
    // comment.
    m_field->setTabChangesFocus(true);
    m_field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const auto fitField = [this] {
        // One to four lines, as the text grows; further lines scroll.
        const int lines = std::clamp(int(m_field->document()->size().height()), 1, 4);
        const QMargins margins = m_field->contentsMargins();
        // A QPlainTextEdit document gives its height in lines, not pixels, hence the factor of the
        // line spacing. With a spacing of 17, a document margin of 4 and no contents margins, one
        // line gives 17 + 8 + 26 = 51, which the floor below lifts to 52; two lines give 68.
        const int height = lines * m_field->fontMetrics().lineSpacing() +
                           2 * int(m_field->document()->documentMargin()) + margins.top() +
                           margins.bottom() + 26;
        m_field->setFixedHeight(std::max(height, 52));
        m_field->setVerticalScrollBarPolicy(lines >= 4 ? Qt::ScrollBarAsNeeded
                                                       : Qt::ScrollBarAlwaysOff);
    };
    fitField();
    row->addWidget(m_field, 1);
    m_sendButton = new QToolButton;
    m_sendButton->setObjectName(QStringLiteral("tk-comment-send"));
    m_sendButton->setIcon(KIcons::of(QStringLiteral("send"), KRole::kAccent));
    m_sendButton->setIconSize(QSize(22, 22));
    m_sendButton->setAutoRaise(true);
    m_sendButton->setToolTip(S::t(QStringLiteral("tk_comments")));
    connect(m_sendButton, &QToolButton::clicked, this, &TicketDetailScreen::send);
    row->addWidget(m_sendButton, 0, Qt::AlignBottom);
    // Stands in the same row as the send button. renderSend() shows just one of the two, so the
    // field keeps a neighbour at its right while a comment is on its way.
    m_sendSpinner = new KLoading(20, KRole::kAccent);
    m_sendSpinner->setObjectName(QStringLiteral("tk-comment-sending"));
    m_sendSpinner->hide();
    row->addWidget(m_sendSpinner, 0, Qt::AlignBottom);
}

// Drawing a new ticket number makes the one held by a running load() stale, so that load leaves at
// its check after the await and touches no member.
TicketDetailScreen::~TicketDetailScreen()
{
    // Nothing still on its way may reach the form released below.
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

QString TicketDetailScreen::titleText() const
{
    // An absent ticket and a ticket without a code take the same way: both give an empty string
    // and so the module's name.
    const QString code = m_ticket ? m_ticket->code : QString();
    return code.isEmpty() ? S::t(QStringLiteral("mod_tickets")) : code;
}

QString TicketDetailScreen::stageWebUrl(qint64 id, const QString &stage)
{
    // The stage is percent-encoded because it may hold characters with a meaning in a query: "a
    // b&c" becomes "a%20b%26c". The encoded bytes are plain ASCII, so reading them as Latin-1
    // loses nothing.
    return KConfig::baseUrl() + QStringLiteral("/modules/tickets/v2/view.php?id=") +
           QString::number(id) + QStringLiteral("&stage=") +
           QString::fromLatin1(QUrl::toPercentEncoding(stage));
}

QString TicketDetailScreen::sectionTitle(const QString &key)
{
    // Holds text keys, not finished texts: the table is built once, while S::t() looks the text up
    // at each call.
    static const QHash<QString, QString> titles = {{QStringLiteral("client"), "tk_sec_client"},
                                                   {QStringLiteral("ident"), "tk_sec_ident"},
                                                   {QStringLiteral("people"), "tk_sec_people"},
                                                   {QStringLiteral("dates"), "tk_sec_dates"}};
    const auto it = titles.constFind(key);
    return it == titles.constEnd() ? QString() : S::t(*it);
}

// ---- loading

QCoro::Task<void> TicketDetailScreen::load(KLoadTicket ticket)
{
    // Every load shows the loading view; its failure shows the failed-load pane.
    loadCycle().setHasContent(false);
    m_frame.body->setCurrentWidget(m_frame.loading);
    kjson::Object query;
    query["id"] = m_id;
    const QString url = area::operations::endpoints::kTickets.url();
    QCoro::Task<kjson::Object> pending = KApi::instance().get(url, std::move(query));
    kjson::Object answer = co_await std::move(pending);
    // The await may have lasted until a newer load began or the screen was closing. The answer is
    // then dropped before any member is written.
    if (!ticket)
        co_return;
    m_ticket = area::operations::TicketDetailPage::fromJson(answer);
    // Has to be set before render(), which decides by it whether the form is placed.
    m_mayComment = m_ticket->canComment;
    // Counts answers that were taken over, not requests: a failed or outdated load never gets
    // here.
    ++m_loadCount;
    render();
}

// ---- building

QWidget *TicketDetailScreen::header(const area::operations::TicketDetailPage &ticket) const
{
    // Built without a parent; the card made at the end receives it as its content, and render()
    // puts that card into the layout.
    auto *content = new QWidget;
    QVBoxLayout *layout = ticket_detail::column(content, KTheme::kSpaceS);
    auto *title =
        new KKitLabel(ticket.title, operations_type::kHeaderTitleBoldPx, QFont::Bold, KRole::kText);
    title->setObjectName(QStringLiteral("tk-title"));
    title->setWordWrap(true);
    layout->addWidget(title);

    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("tk-chips"));
    auto *flow = new KFlowLayout(chips, 6, 6);
    auto *status = kToneChip(ticket.statusLabel, ticket.statusFg, ticket.statusBg);
    status->setObjectName(QStringLiteral("tk-status"));
    flow->addWidget(status);
    // Gives each optional chip its object name and repeats the label as accessible name. Callers
    // test for an empty label first, so no blank chip appears.
    const auto addChip = [flow](const QString &key, const QString &label, const char *css) {
        auto *chip = kStatusChip(label, QString::fromLatin1(css));
        chip->setObjectName(key);
        chip->setAccessibleName(label);
        flow->addWidget(chip);
    };
    const QString &stage = ticket.stageLabel;
    if (!stage.isEmpty())
        addChip(QStringLiteral("tk-stage"), stage, ops::kStageCss);
    const QString &priority = ticket.priorityLabel;
    if (!priority.isEmpty())
        addChip(QStringLiteral("tk-priority"), priority, ops::kPriorityCss);
    const QString &due = ticket.dueDate;
    if (!due.isEmpty())
        addChip(QStringLiteral("tk-due"),
                S::t(QStringLiteral("f_due_date")) + QLatin1Char(' ') + due,
                ticket.overdue ? ops::kLateCss : ops::kDueCss);
    layout->addWidget(chips);

    const std::optional<double> &files = ticket.fileCount;
    // The count is an optional number that may be missing; a missing one or one below 1 shows no
    // line. The cast drops the fraction, so 2.0 is written as "2".
    if (files && *files >= 1) {
        auto *line =
            new KKitLabel(QStringLiteral("📎 ") + QString::number(qint64(*files)) +
                              QLatin1Char(' ') + S::t(QStringLiteral("tk_files")),
                          operations_type::kHeaderLineNormalPx, QFont::Normal, KRole::kTextMuted);
        line->setObjectName(QStringLiteral("tk-files"));
        layout->addWidget(line);
    }
    auto *card = new KCard(content);
    card->setObjectName(QStringLiteral("tk-header"));
    return card;
}

// Chooses one of three results: the stages section if the ticket has stages, a web button if it
// has none but a stage is in focus, or nullptr. The caller must test for nullptr and takes over
// the widget, which has no parent yet.
QWidget *TicketDetailScreen::stageView(const area::operations::TicketDetailPage &ticket) const
{
    if (ticket.stages) {
        auto *view =
            new TicketStagesSection(TicketStagesPage::fromJson(*ticket.stages), m_focusStage);
        view->setObjectName(QStringLiteral("tk-stages"));
        return view;
    }
    if (!m_focusStage.isEmpty()) {
        auto *button = new KOpenWebButton(stageWebUrl(m_id, m_focusStage));
        button->setObjectName(QStringLiteral("tk-stage-web"));
        return button;
    }
    return nullptr;
}

void TicketDetailScreen::render()
{
    m_frame.bar->setTitle(titleText());
    if (!m_ticket)
        return;
    const area::operations::TicketDetailPage &ticket = *m_ticket;
    const QString lang = KSession::instance().lang();

    // The form outlives the content it is placed in.
    m_form->setParent(this);
    // If commenting is not allowed, the form simply stays here as a hidden child of the screen and
    // keeps its text.
    m_form->hide();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("tk-content"));
    QVBoxLayout *layout = ticket_detail::column(content);
    layout->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);

    layout->addWidget(header(ticket));
    // Built once and placed at one of two spots. The two conditions test m_focusStage in opposite
    // ways, so a non-null widget enters the layout exactly once.
    QWidget *stages = stageView(ticket);
    if (stages && !m_focusStage.isEmpty())
        layout->addWidget(stages);

    // A new card per load, so that it asks for its analysis again.
    auto *feasibility = new FactoryFeasibilityCard(m_id, lang);
    feasibility->setObjectName(QStringLiteral("tk-feasibility"));
    layout->addWidget(feasibility);

    auto *partsTitle = new KSectionTitle(PieceStrings(lang).t(QStringLiteral("title")));
    // The title is handed to the list and not added to the layout here. The third flag depends on
    // the focus: ids below 1 mean that no material is in focus, so the argument is true for 0 and
    // false for 42.
    auto *parts = new PieceDetailList(3, m_focusMaterial < 1, partsTitle, m_id, pieceApiLoader(),
                                      lang, m_focusMaterial, true);
    parts->setObjectName(QStringLiteral("tk-parts"));
    layout->addWidget(parts);

    auto *filesTitle = new KSectionTitle(GyoumuFilesStrings(lang).t(QStringLiteral("title")));
    auto *files = new GyoumuCaseFilesSection(m_id, lang, filesTitle);
    files->setObjectName(QStringLiteral("tk-case-files"));
    layout->addWidget(files);

    for (const area::operations::TicketDetailSection &section : ticket.sections) {
        QList<QWidget *> rows;
        // Row labels come from the field's key with "f_" in front: "due_date" is looked up as
        // "f_due_date".
        for (const area::operations::TicketDetailField &row : section.rows)
            rows.append(new KInfoRow(S::t(QStringLiteral("f_") + row.key), row.value));
        const QString &key = section.key;
        auto *info = new KInfoSection(sectionTitle(key), rows);
        info->setObjectName(QStringLiteral("tk-section-") + key);
        // A section that reports itself as not shown never enters the layout. It has no parent at
        // this point, so it must be deleted here or it would leak.
        if (info->isShown())
            layout->addWidget(info);
        else
            delete info;
    }

    if (stages && m_focusStage.isEmpty())
        layout->addWidget(stages);

    const QString &description = ticket.description;
    if (!description.isEmpty()) {
        auto *body = new KKitLabel(description, operations_type::kTicketDetailScreenBodyNormalPx,
                                   QFont::Normal, KRole::kTextBody);
        body->setObjectName(QStringLiteral("tk-description-text"));
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        auto *section =
            new KInfoSection(S::t(QStringLiteral("tk_description")), QList<QWidget *>{body});
        section->setObjectName(QStringLiteral("tk-description"));
        layout->addWidget(section);
    }

    // The number in the title is a field of its own in the answer, not the length of the comment
    // list below.
    const int count = ticket.commentCount;
    auto *commentsTitle =
        new KSectionTitle(S::t(QStringLiteral("tk_comments")) + QStringLiteral(" (") +
                          QString::number(count) + QLatin1Char(')'));
    commentsTitle->setObjectName(QStringLiteral("tk-comments-title"));
    commentsTitle->setAccessibleName(S::t(QStringLiteral("tk_comments")) + QStringLiteral(" (") +
                                     QString::number(count) + QLatin1Char(')'));
    layout->addWidget(commentsTitle);
    for (const area::operations::TicketDetailComment &comment : ticket.comments)
        layout->addWidget(new ticket_detail::CommentBubble(comment));
    if (m_mayComment) {
        // Adding the form to the layout makes it a child of the new content. That is why the next
        // render() has to take it back before this content is deleted.
        layout->addWidget(m_form);
        m_form->show();
    }
    auto *web = new KOpenWebButton(ticket.webUrl);
    web->setObjectName(QStringLiteral("tk-open-web"));
    layout->addWidget(web);
    layout->addStretch(1);

    // QScrollArea::setWidget() deletes the widget it held. Taking the old content out first leaves
    // its deletion to this method, after the new content is in place. On the first render there
    // may be none, and deleting nullptr does nothing.
    QWidget *old = m_frame.scroll->takeWidget();
    m_frame.scroll->setWidget(content);
    m_content = content;
    delete old;
    // The form was hidden and shown again above, so button and spinner are brought back in line
    // with m_sending.
    renderSend();
    m_frame.body->setCurrentWidget(m_frame.scroll);
}

void TicketDetailScreen::renderSend()
{
    m_sendButton->setVisible(!m_sending);
    m_sendButton->setEnabled(!m_sending);
    m_sendSpinner->setVisible(m_sending);
}

// ---- comments

void TicketDetailScreen::send()
{
    // Outer white space does not count: "  ok " is sent as "ok", and a field with only blanks or
    // line breaks sends nothing.
    const QString body = m_field->toPlainText().trimmed();
    if (body.isEmpty() || m_sending)
        return;
    // Nothing awaits this task, so post() has to deal with a failed request itself.
    post(body);
}

QCoro::Task<void> TicketDetailScreen::post(QString body)
{
    // The screen can be destroyed while the request runs. The guarded pointer turns null then, and
    // each path after the await tests it before using a member. The body is taken by value because
    // send()'s own string is gone by that time.
    QPointer<TicketDetailScreen> self(this);
    // Set before the first suspension, so a second click is already refused by send() while the
    // request is under way.
    m_sending = true;
    renderSend();
    kjson::Object payload;
    payload["ticket_id"] = m_id;
    payload["body"] = kjson::jstr(body);
    try {
        const QString url = area::operations::endpoints::kTicketComment.url();
        QCoro::Task<kjson::Object> pending = KApi::instance().post(url, std::move(payload));
        co_await std::move(pending);
    } catch (const KApiError &error) {
        if (!self)
            co_return;
        // An API error has a text of its own; the handler below uses a general message for
        // everything else. Both leave the field untouched and free the button for another try.
        KSnackBar::show(this, kFailureText(error), KSnackTone::Failure);
        m_sending = false;
        renderSend();
        co_return;
    } catch (...) {
        if (!self)
            co_return;
        KSnackBar::show(this, S::t(QStringLiteral("common_error")), KSnackTone::Failure);
        m_sending = false;
        renderSend();
        co_return;
    }
    if (!self)
        co_return;
    // Reached only on success. m_sending is reset before reload(), so the render that follows
    // shows the send button, not the spinner.
    m_field->clear();
    m_sending = false;
    renderSend();
    reload();
}
