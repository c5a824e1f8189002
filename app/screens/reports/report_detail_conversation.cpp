/*
 * Shows a report's comments and status events and sends new comments. conversation() puts the
 * composer on top and hands the timeline to appendTimeline(), which builds the entries in chunks
 * as the user asks for more. The widgets are rebuilt after a load, so what must outlast them lives
 * in the screen: the draft, the picked files and the number of entries shown. sendComment() posts
 * the draft and the files, clears both when the server accepts them and then reloads the page,
 * with m_sending blocking a second send until that is over.
 */
#include "l10n/failure_text.h"
#include "screens/reports/report_detail_parts.h"
#include "screens/reports/report_detail_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/multipart_form.h"
#include "core/session.h"
#include "l10n/s.h"
#include "screens/reports/model/endpoints.h"
#include "screens/reports/report_card_actions.h"
#include "screens/reports/report_common.h"
#include "screens/reports/report_files.h"
#include "screens/reports/report_reply_card.h"
#include "screens/reports/reports_type.h"
#include "ui/image/image.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// A thumbnail that opens its attachment on a tap, when it can be opened.
class RdetThumb final : public KTappable {
public:
    RdetThumb(ReportAttachment attachment, QWidget *parent = nullptr)
        : KTappable(parent), m_attachment(std::move(attachment))
    {
        setObjectName(QStringLiteral("report-detail-comment-thumb"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        KImage::Options options;
        options.url = m_attachment.url;
        options.height = 140;
        options.width = 140;
        options.fit = KImage::Fit::Cover;
        options.radius = 10;
        options.fallback = new QWidget;
        auto *image = new KImage(std::move(options));
        image->setFixedSize(140, 140);
        layout->addWidget(image);
        // The parameter has been moved from by now, so the member is the one to use here and
        // above.
        reportAttachmentTap(this, m_attachment);
    }

protected:
    // Replaces the base class's painting with nothing, so only the image inside is seen.
    void paintEvent(QPaintEvent *) override {}

private:
    ReportAttachment m_attachment;
};

} // namespace

QWidget *ReportDetailScreen::conversation()
{
    const QList<ReportDetailEntry> &timeline = m_page->timeline;
    int comments = 0;
    qsizetype latest = -1;
    // Counts the comments and finds the one card that may carry actions. The first match wins, so
    // the card nearest the top of the timeline is taken. For a status event, a plain comment and
    // two reply cards, comments ends at 3 and latest at 2. Without a card latest stays -1, which
    // matches no index.
    for (qsizetype i = 0; i < timeline.size(); ++i) {
        const ReportDetailEntry &item = timeline.at(i);
        if (item.isComment())
            ++comments;
        if (latest < 0 && item.isComment() && reportCardOf(item.source))
            latest = i;
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(composer());
    if (timeline.isEmpty()) {
        auto *none =
            new KKitLabel(l(QStringLiteral("no_comments")), reports_type::kConversationNoneNormalPx,
                          QFont::Normal, KTheme::kMuted);
        none->setObjectName(QStringLiteral("report-detail-no-comments"));
        column->addWidget(none);
    }
    auto *items = new QVBoxLayout;
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(KTheme::kSpaceS);
    column->addLayout(items);
    // appendTimeline() works from these members, also later when the button is clicked, so all are
    // set before its first call. The built count goes back to 0 because the new box is empty.
    m_timelineBox = items;
    m_timeline = timeline;
    m_latestCard = latest;
    m_timelineBuilt = 0;
    QPushButton *more =
        rdetButton(S::t(QStringLiteral("common_more")), QStringLiteral("expand_more"),
                   KTheme::kChosen, false, QStringLiteral("report-detail-more"), 40);
    QPointer<ReportDetailScreen> self(this);
    connect(more, &QPushButton::clicked, this, [self] {
        if (self)
            self->showMoreTimeline();
    });
    // Has to be stored before the first appendTimeline(), which hides the button when everything
    // already fits.
    m_timelineMore = more;
    column->addWidget(more);
    // Items shown before a reload stay shown.
    const qsizetype wanted = std::max<qsizetype>(m_timelineWanted, kTimelineChunk);
    m_timelineWanted = 0;
    appendTimeline(wanted);
    KPanelParams params;
    params.title = l(QStringLiteral("conversation"));
    params.icon = KIcons::named(QStringLiteral("forum"), KTheme::kChosen);
    // The chip counts comments only, over the whole timeline and not just the part built so far;
    // status events are left out.
    auto *count = kMetaChip({QString::number(comments), {}, KTheme::kChosen});
    count->setObjectName(QStringLiteral("report-detail-comment-count"));
    params.trailing = count;
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("report-detail-conversation"));
    return panel;
}

void ReportDetailScreen::appendTimeline(qsizetype count)
{
    if (!m_timelineBox)
        return;
    // Continues where the last call stopped. With 50 entries, 20 of them built and a count of 20,
    // this call builds indexes 20 to 39; the next builds 40 to 49 and hides the button.
    const qsizetype end = std::min<qsizetype>(m_timeline.size(), m_timelineBuilt + count);
    for (qsizetype i = m_timelineBuilt; i < end; ++i) {
        const ReportDetailEntry &item = m_timeline.at(i);
        m_timelineBox->addWidget(item.isStatus() ? statusEvent(item)
                                                 : commentBubble(item, i == m_latestCard));
    }
    m_timelineBuilt = end;
    // Remembered for the next conversation(), which reads it to show as many entries again.
    m_timelineWanted = end;
    if (m_timelineMore)
        m_timelineMore->setVisible(m_timelineBuilt < m_timeline.size());
}

void ReportDetailScreen::showMoreTimeline()
{
    appendTimeline(kTimelineChunk);
}

QWidget *ReportDetailScreen::statusEvent(const ReportDetailEntry &item)
{
    return new RdetStatusEvent(item);
}

QWidget *ReportDetailScreen::commentBubble(const ReportDetailEntry &item, bool latest)
{
    const std::optional<ReportCard> card = reportCardOf(item.source);
    QList<kjson::Object> attachments;
    if (card) {
        attachments = reportCardOtherAttachments(item.source);
    } else {
        // A missing or malformed list must not cost the reader the comment: the error is
        // swallowed, the list stays empty and the text is shown without files.
        try {
            attachments = kjson::requireObjects<KShapeError>(item.source, "attachments");
        } catch (const KShapeError &) {
        }
    }
    // Stays null when there is nothing to attach, so a card gets no empty block beneath it.
    QWidget *files = nullptr;
    if (!attachments.isEmpty()) {
        files = new QWidget;
        files->setObjectName(QStringLiteral("report-detail-comment-files"));
        auto *flow = new KFlowLayout(files, 8, 8);
        for (const kjson::Object &entry : attachments) {
            const ReportAttachment attachment = ReportAttachment::fromJson(entry);
            // Images become square thumbnails that wrap in the flow; other files get a row between
            // 220 and 360 pixels wide.
            if (attachment.isImage) {
                flow->addWidget(new RdetThumb(attachment));
            } else {
                auto *row = new RFileRow(attachment);
                row->setMaximumWidth(360);
                row->setMinimumWidth(220);
                flow->addWidget(row);
            }
        }
    }
    // A plain comment is one painted widget; a reply card keeps its own views.
    if (!card)
        return new RdetComment(item, files);

    // The user's own comments differ from the others by fill and border colour only.
    const bool mine = item.mine;
    QWidget *bubble =
        rdetBox(QStringLiteral("report-detail-comment"), mine ? KTone::kIceBlue : QColor(Qt::white),
                mine ? KRole::kAccentLine : KTheme::kLine);
    auto *column = new QVBoxLayout(bubble);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(KTheme::kSpaceS);
    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceS);
    head->addWidget(new RAvatar(item.userName, item.userPhoto, 14));
    head->addWidget(new KKitLabel(item.userName, reports_type::kCommentBubbleBoldPx, QFont::Bold,
                                  KTheme::kText),
                    1);
    head->addWidget(new KKitLabel(item.at, reports_type::kCommentBubbleNormalPx, QFont::Normal,
                                  KTheme::kMuted));
    column->addLayout(head);

    const QString lang = KSession::instance().lang();
    ReportCardActions *actions = nullptr;
    const bool confirmFlag = can().confirm;
    const bool reopenFlag = can().reopen;
    // Buttons appear on the one card chosen by conversation(), and only while the report awaits an
    // answer and the user may confirm or reopen it. On every other card actions stays null.
    if (latest && m_page->facts.awaiting && (confirmFlag || reopenFlag)) {
        QPointer<ReportDetailScreen> self(this);
        ReportCardActions::ConfirmFn onConfirm;
        // Each callback is set only when its right is there: a user who may reopen but not confirm
        // gets an empty onConfirm.
        if (confirmFlag) {
            onConfirm = [self] {
                // m_busy is tested again at the click, since it may have changed after the card
                // was built.
                if (self && !self->m_busy)
                    kDetach(self->confirm(), QStringLiteral("confirming a report"));
            };
        }
        ReportCardActions::ReopenFn onReopen;
        if (reopenFlag) {
            // The actions live inside this screen's page, so the screen is there when
            // they call.
            onReopen = [this](QString note) { return doReopen(std::move(note)); };
        }
        actions = new ReportCardActions(lang, m_busy, std::move(onConfirm), std::move(onReopen));
        m_cardActions = actions;
    }
    auto *view = new ReportReplyCard(*card, lang, actions);
    // The name carries the entry's id, so one card can be found among several: id 17 gives
    // "rcard-17".
    view->setObjectName(QStringLiteral("rcard-") + item.id);
    column->addWidget(view);
    if (files)
        column->addWidget(files);
    return bubble;
}

// ---- the composer

QWidget *ReportDetailScreen::composer()
{
    QWidget *box =
        rdetBox(QStringLiteral("report-detail-composer"), KRole::kSurfaceSubtle, KTheme::kLine);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(KTheme::kSpaceS);
    auto *field = new QPlainTextEdit;
    field->setObjectName(QStringLiteral("report-detail-comment-field"));
    field->setPlaceholderText(l(QStringLiteral("comment_placeholder")));
    // From two to eight lines: the field grows with its text.
    const auto fit = [field] {
        // The document height of a plain text field is a number of lines. With a spacing of 16,
        // three lines, a frame of 1 and a margin of 4, the height is 48 + 10 + 10 = 68 pixels. One
        // line still gets the room of two, and from eight on the text scrolls.
        const int line = field->fontMetrics().lineSpacing();
        const int lines = std::clamp(int(field->document()->size().height()), 2, 8);
        const int frame = 2 * field->frameWidth() + int(2 * field->document()->documentMargin());
        field->setFixedHeight(line * lines + frame + 10);
        field->setVerticalScrollBarPolicy(lines < 8 ? Qt::ScrollBarAlwaysOff
                                                    : Qt::ScrollBarAsNeeded);
    };
    // The page is rebuilt after every load: the draft lives in the screen, not in the field.
    field->setPlainText(m_draft);
    // The text is set before textChanged is connected, so restoring the draft does not run the
    // handler; that is why fit() is called by hand.
    field->moveCursor(QTextCursor::End);
    fit();
    connect(field, &QPlainTextEdit::textChanged, this, [this, field, fit] {
        fit();
        // Only the current field may write the draft. A field left from an earlier build no longer
        // equals m_comment, so a late change in it cannot overwrite what is being typed.
        if (field == m_comment)
            m_draft = field->toPlainText();
    });
    m_comment = field;
    column->addWidget(field);
    auto *pickedBox = new QVBoxLayout;
    pickedBox->setContentsMargins(0, 0, 0, 0);
    m_pickedBox = pickedBox;
    column->addLayout(pickedBox);
    // Fills the new box from m_picked, so files chosen before a rebuild are shown again.
    showPicked();

    auto *row = new QHBoxLayout;
    QPushButton *attachButton =
        rdetButton(l(QStringLiteral("attach")), QStringLiteral("attach_file"), KTheme::kChosen,
                   false, QStringLiteral("report-detail-attach"), 44);
    QPushButton *send = rdetButton(l(QStringLiteral("add_comment")), QStringLiteral("send"),
                                   KTheme::kChosen, true, QStringLiteral("report-detail-send"), 44);
    QPointer<ReportDetailScreen> self(this);
    connect(attachButton, &QPushButton::clicked, this, [self] {
        // m_sending is tested at the click and not just through the disabled state, because a
        // composer rebuilt during a send has new buttons that setSending(true) never reached.
        if (self && !self->m_sending)
            kDetach(self->attach(), QStringLiteral("picking comment files"));
    });
    connect(send, &QPushButton::clicked, this, [self] {
        if (self && !self->m_sending)
            kDetach(self->sendComment(), QStringLiteral("sending a report comment"));
    });
    // Replaces the buttons of the previous composer, so setSending() acts on those now on the
    // page.
    m_sendControls = {attachButton, send};
    row->addWidget(attachButton);
    row->addStretch(1);
    row->addWidget(send);
    column->addLayout(row);
    return box;
}

void ReportDetailScreen::showPicked()
{
    if (!m_pickedBox)
        return;
    // The strip is rebuilt from scratch on each change. The index it passes back is a position in
    // m_picked, and a strip kept after a removal would point at the wrong files.
    kClearLayout(m_pickedBox);
    if (m_picked.isEmpty())
        return;
    QPointer<ReportDetailScreen> self(this);
    auto *strip = new RPickedStrip(m_picked, [self](int index) {
        if (self)
            self->removePicked(index);
    });
    strip->setObjectName(QStringLiteral("report-detail-picked"));
    m_pickedBox->addWidget(strip);
}

void ReportDetailScreen::addPicked(const QList<RPickedFile> &files)
{
    if (files.isEmpty())
        return;
    m_picked += files;
    showPicked();
}

void ReportDetailScreen::removePicked(int index)
{
    // Positions outside the list are ignored, so a call for a file that is no longer there does
    // nothing.
    if (index < 0 || index >= m_picked.size())
        return;
    m_picked.removeAt(index);
    showPicked();
}

void ReportDetailScreen::setSending(bool sending)
{
    m_sending = sending;
    for (const QPointer<QWidget> &control : m_sendControls) {
        // The buttons are held as QPointers: those deleted with an earlier page read as null and
        // are skipped.
        if (control)
            control->setEnabled(!sending);
    }
}

QCoro::Task<void> ReportDetailScreen::attach()
{
    QPointer<ReportDetailScreen> self(this);
    QCoro::Task<QList<RPickedFile>> picking = pickReportFiles(this);
    const QList<RPickedFile> chosen = co_await std::move(picking);
    // The screen may have closed while the picker was open. If the page was merely rebuilt, the
    // files land in the current strip, as showPicked() uses the box of the latest composer.
    // Picking nothing changes nothing.
    if (self)
        addPicked(chosen);
}

QCoro::Task<void> ReportDetailScreen::sendComment()
{
    const QString text = m_draft.trimmed();
    // Files without text are enough, and so is text without files; a draft of spaces alone counts
    // as empty.
    if (m_sending || (text.isEmpty() && m_picked.isEmpty()))
        co_return;
    QPointer<ReportDetailScreen> self(this);
    setSending(true);
    KMultipartForm form;
    form.addField(QStringLiteral("action"), QStringLiteral("comment"));
    form.addField(QStringLiteral("id"), QString::number(m_id));
    form.addField(QStringLiteral("comment_text"), text);
    for (const RPickedFile &file : m_picked)
        file.addTo(form, QStringLiteral("comment_attachments[]"));
    try {
        QCoro::Task<kjson::Object> call = KApi::instance().postMultipart(
            area::reports::endpoints::kReportViewPage.url(), std::move(form), 120s);
        const kjson::Object answer = co_await std::move(call);
        if (!self)
            co_return;
        const ReportPostAnswer posted = ReportPostAnswer::fromJson(answer);
        const QString &message = posted.message;
        if (posted.refused) {
            // A refusal keeps what was written and picked for another try.
            toast(message.isEmpty() ? S::t(QStringLiteral("common_error")) : message, false);
        } else {
            // Everything is cleared before the reload, because composer() refills the new field
            // from m_draft and the new strip from m_picked: the sent comment would otherwise turn
            // up again as a draft.
            m_draft.clear();
            m_picked.clear();
            if (m_comment)
                m_comment->clear();
            showPicked();
            toast(message.isEmpty() ? l(QStringLiteral("saved")) : message);
            // The reload is awaited with m_sending still on, so the next comment can start only
            // after the new page is in place. The screen may close meanwhile, hence the test at
            // the end.
            QCoro::Task<void> reloading = reloadQuietly(true);
            co_await std::move(reloading);
        }
    } catch (const KApiError &error) {
        // The draft and the files are left alone when the request fails, ready for another try.
        // Control then falls through to the common setSending(false) below.
        if (self)
            toast(kFailureText(error), false);
    } catch (...) {
        // Rethrowing skips the release at the end of the method, so it is done here first; the
        // buttons would otherwise stay disabled.
        if (self)
            setSending(false);
        throw;
    }
    if (self)
        setSending(false);
}
