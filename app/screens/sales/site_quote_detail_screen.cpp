/*
 * Shows one site quote and runs the actions on it. load() fetches the quote into m_page, and
 * render() builds the whole content anew from m_page, m_wide and m_busy, so the section builders
 * only read state and are called once a page is there. The actions go through post(), which lets
 * one run at a time and raises m_busy around it. A status change or a new analysis then sets
 * m_changed and reloads, while a deletion closes the screen. Closing hands the navigator a bool
 * that says whether something was changed.
 */
#include "screens/sales/site_quote_detail_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "l10n/s.h"
#include "screens/sales/lead_kit.h"
#include "screens/sales/model/endpoints.h"
#include "screens/sales/model/site_quote_page.h"
#include "screens/sales/sales_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/confirm.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/back_handler.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcSiteQuote, "brisel.sales.site_quote")

namespace sitequote {

constexpr QColor kAccent = KTone::kIndigo600;
constexpr QColor kLink = KTone::kChosen;
constexpr QColor kInk = KTone::kSlate900;
constexpr QColor kMuted = KTone::kSlate500;
constexpr QColor kFaint = KTone::kSlate400;
constexpr QColor kBoxFill = KTone::kSlate50;
constexpr QColor kBoxLine = KTone::kSlate200;
// Page margin on each side, chosen by m_wide. In the wide layout, content of 1000 px leaves 1000 -
// 2 × 18 = 964 px. Less the 12 px gap, the contact and request cards get 476 px each.
constexpr int kNarrowInset = 10;
constexpr int kWideInset = 18;
constexpr int kGap = 12;
constexpr int kSectionInset = 16;
// A fixed column for the part number, so that the shape texts of all rows start at the same x
// whatever the number's length.
constexpr int kNumberWidth = 28;

namespace {

// Wrapping lets a long text grow downwards. Without it the text's full width would become the
// label's minimum width and push the row, and with it the page, wider than the window.
QLabel *label(const QString &text, qreal px, QFont::Weight weight, const QColor &color)
{
    QLabel *shown = leadkit::plain(text, px, weight, color);
    shown->setWordWrap(true);
    return shown;
}

QLabel *selectable(const QString &text)
{
    QLabel *shown = label(text, sales_type::kSelectableShownNormalPx, QFont::Normal, kInk);
    // Lets the user mark and copy the text. These flags also make the label take focus on a click,
    // which a plain label does not.
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return shown;
}

QLabel *iconLabel(const QString &icon, const QColor &color, int px)
{
    auto *shown = new QLabel;
    // The colour is drawn into the pixmap, so another tone needs a new label. The fixed size stops
    // a row layout from stretching the icon's cell.
    shown->setPixmap(KIcons::named(icon, color).pixmap(px, px));
    shown->setFixedSize(px, px);
    return shown;
}

// A light framed box around `child`.
QWidget *box(QWidget *child, const QString &name)
{
    // Painted: a style sheet on it would reset the colours of the labels inside (their palettes).
    auto *frame = new KPaintedBox(kBoxFill, kBoxLine, 1, 10);
    frame->setObjectName(name);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->addWidget(child);
    return frame;
}

// Makes a parentless host with no margins of its own, so nested columns line up with their
// surroundings. The caller must put it into a layout, which then gives it an owner.
QWidget *column(int spacing = 10)
{
    auto *host = new QWidget;
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return host;
}

void add(QWidget *host, QWidget *child)
{
    // The cast is unchecked: `host` must have a QVBoxLayout, as those from column() do. Adding
    // also makes `host` the parent of `child`, so the child is deleted with it.
    static_cast<QVBoxLayout *>(host->layout())->addWidget(child);
}

} // namespace

} // namespace sitequote

using namespace sitequote;

SiteQuoteDetailScreen::SiteQuoteDetailScreen(qint64 id, const QString &title, QWidget *parent)
    : KScreen(parent), m_id(id), m_title(title)
{
    setObjectName(QStringLiteral("SiteQuoteDetailScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_frame = kScreenFrame(this, QStringLiteral("site_quote"));
    m_frame.bodyHost->setObjectName(QStringLiteral("site_quote-body"));
    m_frame.loading->setObjectName(QStringLiteral("site_quote-loading"));
    // The width at this point is from before the screen is laid out. resizeEvent() corrects m_wide
    // later, and the render() below does not read it, as there is no page yet.
    m_wide = width() >= kWideFrom;
    render();
}

QString SiteQuoteDetailScreen::t(const QString &key) const
{
    // Until the first page arrives the key itself comes back, because the labels are part of the
    // page.
    return m_page ? m_page->texts.label(key) : key;
}

QString SiteQuoteDetailScreen::titleText() const
{
    // The loaded title wins over the one given to the constructor, which stays as the fallback.
    // Opened with "Stairs", the bar keeps "Stairs" while loading and also when the loaded title is
    // empty.
    const QString own = m_page ? m_page->quote.title : QString();
    return own.isEmpty() ? m_title : own;
}

QCoro::Task<void> SiteQuoteDetailScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    // The id goes out as text: quote 42 is asked for with quote = "42".
    query["quote"] = kjson::jstr(QString::number(m_id));
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::sales::endpoints::kLeadsPage.url(), query);
    const kjson::Object answer = co_await std::move(pending);
    // The ticket is tested before any member is written, so the answer of an outdated load cannot
    // replace a newer page. If the request throws, this point is not reached and m_page keeps its
    // former value.
    if (!ticket)
        co_return;
    m_page = SiteQuotePage::fromJson(answer);
    render();
}

void SiteQuoteDetailScreen::showEvent(QShowEvent *event)
{
    KScreen::showEvent(event);
    // A screen can be shown many times, so the handler is set on the first show and the result
    // kept. While that result tests false, the next show tries again.
    if (!m_backHandled)
        m_backHandled = kSetQueuedBack(this, [this] { goBack(); });
}

void SiteQuoteDetailScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    const bool wide = event->size().width() >= kWideFrom;
    // Only crossing kWideFrom rebuilds the content. Rebuilding on each resize step would replace
    // all widgets during a drag and lose, for example, a text selection.
    if (wide != m_wide) {
        m_wide = wide;
        render();
    }
}

void SiteQuoteDetailScreen::goBack()
{
    // m_changed is true once a status change or a new analysis went through in this screen, even
    // if the reload after it failed.
    closeWith(m_changed);
}

void SiteQuoteDetailScreen::closeWith(bool result)
{
    // Without a navigator above the screen nothing happens and the result is dropped.
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(QVariant(result));
}

void SiteQuoteDetailScreen::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    // The flag changes at once, so post() refuses a second action right away. Only the look of the
    // buttons follows later.
    m_busy = busy;
    // Rebuilt from the event loop: the button that started the post may be running this.
    if (m_renderQueued)
        return;
    // Several changes before the event loop runs share one render, which reads m_busy when it
    // runs. Going true and then false in one go gives a single render with the buttons enabled.
    m_renderQueued = true;
    QPointer<SiteQuoteDetailScreen> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            // Cleared before rendering, so that a later change of the flag can queue a render
            // again.
            self->m_renderQueued = false;
            self->render();
        },
        Qt::QueuedConnection);
}

// ---- actions

QCoro::Task<std::optional<kjson::Object>>
SiteQuoteDetailScreen::post(QString action, QString question, bool danger, QString status)
{
    // An empty result stands for each way of not getting an answer: another post is running, the
    // user declined, the screen was deleted, or the post itself gave none. Callers therefore need
    // only one test before they go on.
    if (m_busy)
        co_return std::nullopt;
    QPointer<SiteQuoteDetailScreen> guard(this);
    if (!question.isEmpty()) {
        QCoro::Task<bool> asking = mpConfirm(this, question, danger);
        const bool confirmed = co_await std::move(asking);
        // The dialog can stay open for long, so the state from before it no longer counts: another
        // action may have started meanwhile. `guard` comes first because reading m_busy on a
        // deleted screen would be invalid.
        if (!guard || !confirmed || m_busy)
            co_return std::nullopt;
    }
    setBusy(true);
    kjson::Object body;
    body["action"] = kjson::jstr(action);
    body["id"] = m_id;
    // Only a status change carries this entry. Archiving quote 42 posts action "quote_status", id
    // 42 and status "archived", while a deletion posts just the action and the id.
    if (!status.isEmpty())
        body["status"] = kjson::jstr(status);
    QCoro::Task<std::optional<kjson::Object>> posting =
        leadkit::post(QPointer<QWidget>(this), std::move(body));
    std::optional<kjson::Object> answer = co_await std::move(posting);
    // The screen may have been deleted during the post, so this test must stay ahead of setBusy(),
    // which writes members.
    if (!guard)
        co_return std::nullopt;
    setBusy(false);
    co_return answer;
}

// `status` is taken by value because the coroutine outlives the click that started it; a reference
// to the button's text could dangle after the first suspension. The empty question makes post()
// skip the confirmation.
QCoro::Task<void> SiteQuoteDetailScreen::markStatus(QString status)
{
    QPointer<SiteQuoteDetailScreen> guard(this);
    QCoro::Task<std::optional<kjson::Object>> posting =
        post(QStringLiteral("quote_status"), {}, false, status);
    const std::optional<kjson::Object> answer = co_await std::move(posting);
    if (!guard || !answer)
        co_return;
    // Set before the reload, so the opener still learns of the change when the reload fails or the
    // user leaves before it ends.
    m_changed = true;
    reload();
}

QCoro::Task<void> SiteQuoteDetailScreen::createAnalysis()
{
    QPointer<SiteQuoteDetailScreen> guard(this);
    // Title and body go into one confirmation text with an empty line between them.
    const QString question =
        t(QStringLiteral("commercial_sales_site_quote_confirm_create_analysis_title")) +
        QStringLiteral("\n\n") +
        t(QStringLiteral("commercial_sales_site_quote_confirm_create_analysis_body"));
    QCoro::Task<std::optional<kjson::Object>> posting =
        post(QStringLiteral("quote_analysis"), question, false);
    const std::optional<kjson::Object> answer = co_await std::move(posting);
    if (!guard || !answer)
        co_return;
    m_changed = true;
    // Opening the new analysis is optional: if kIsTrustedWebUrl() rejects the address, only the
    // reload follows. Once the reloaded quote has a linked record, hero() no longer offers to
    // create one.
    const QString openUrl = kjson::str(*answer, "open_url");
    if (kIsTrustedWebUrl(openUrl))
        kOpenWeb(openUrl);
    reload();
}

QCoro::Task<void> SiteQuoteDetailScreen::remove()
{
    QPointer<SiteQuoteDetailScreen> guard(this);
    const QString question = t(QStringLiteral("commercial_sales_site_quote_delete_title")) +
                             QStringLiteral("\n\n") +
                             t(QStringLiteral("commercial_sales_site_quote_delete_confirm"));
    QCoro::Task<std::optional<kjson::Object>> posting =
        post(QStringLiteral("quote_delete"), question, true);
    const std::optional<kjson::Object> answer = co_await std::move(posting);
    // No reload here, since the quote just deleted is what it would ask for. The screen closes
    // with true directly, so m_changed need not be set.
    if (guard && answer)
        closeWith(true);
}

// ---- the view

void SiteQuoteDetailScreen::render()
{
    m_frame.bar->setTitle(titleText());
    // The builders below dereference m_page without a test of their own, so this return must stay
    // ahead of them.
    if (!m_page) {
        m_frame.body->setCurrentWidget(m_frame.loading);
        return;
    }
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("site_quote_content"));
    auto *col = new QVBoxLayout(content);
    const int inset = m_wide ? kWideInset : kNarrowInset;
    col->setContentsMargins(inset, inset, inset, inset);
    // No spacing between items, because each section brings its own gap below it. A section that
    // is left out then leaves no empty strip behind.
    col->setSpacing(0);
    col->addWidget(hero());
    col->addSpacing(kGap);
    if (m_wide) {
        auto *pair = new QHBoxLayout;
        pair->setSpacing(kGap);
        // Equal stretch gives both cards the same width. Aligning them to the top keeps the
        // shorter card at its own height.
        pair->addWidget(contact(), 1, Qt::AlignTop);
        pair->addWidget(request(), 1, Qt::AlignTop);
        col->addLayout(pair);
    } else {
        col->addWidget(contact());
        col->addWidget(request());
    }
    // The list order is the order on the page. A builder returns null when its data is empty, and
    // that part is skipped.
    for (QWidget *part : {parts(), materials(), scope(), preview(), attachments()}) {
        if (part)
            col->addWidget(part);
    }
    auto *web = new KOpenWebButton(m_page->webUrl);
    web->setObjectName(QStringLiteral("site_quote_web"));
    col->addWidget(web);
    col->addStretch(1);
    // Read before setWidget(), which replaces the content this position belongs to.
    const int scrolled =
        m_frame.scroll->verticalScrollBar() ? m_frame.scroll->verticalScrollBar()->value() : 0;
    // Deletes the former content at once, with all its buttons. That is why setBusy() does not
    // call render() directly.
    m_frame.scroll->setWidget(content);
    // Keeps the reader's place over a rebuild. The bar limits the value to its range: 800 on
    // content that now scrolls only to 500 ends at 500.
    m_frame.scroll->verticalScrollBar()->setValue(scrolled);
    m_content = content;
    m_frame.body->setCurrentWidget(m_frame.scroll);
}

QWidget *SiteQuoteDetailScreen::hero()
{
    const SiteQuoteRecord &q = m_page->quote;
    const QString status = q.status;
    // The id from the answer, or the one the screen was opened with. For 42 the line above the
    // title starts with "#42 · ", and "#42" also stands in for an empty title.
    const QString idText = QString::number(q.id.value_or(m_id));
    const QString title = q.title;
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("public"), kAccent);
    params.softIcon = true;
    params.accent = kAccent;
    params.eyebrow = QStringLiteral("#") + idText + QStringLiteral(" · ") + q.typeLabel;
    params.title = title.isEmpty() ? QStringLiteral("#") + idText : title;
    params.subtitle = q.createdAt;
    const QColor tone = leadkit::quoteStatusTone(status);
    QList<KStat> stats;
    stats.append({q.statusLabel, QString(), tone, QIcon(), {}, false});
    auto *chips = new KStatChips(std::move(stats));
    chips->setObjectName(QStringLiteral("site_quote_status"));
    params.bottom = chips;

    QPointer<SiteQuoteDetailScreen> self(this);
    auto act = [&](const QString &key, const QString &icon, KActionKind kind, bool posts,
                   std::function<void()> run) {
        // Outline buttons take the text colour for their icon, the filled kinds take the colour
        // meant for an accent ground.
        const QColor iconTone = kind == KActionKind::Outline ? KRole::kText : KRole::kOnAccent;
        // A posting action has no callback (and so shows disabled) while a post runs.
        if (posts && m_busy)
            run = {};
        params.actions.append({t(key), KIcons::named(icon, iconTone), std::move(run), kind});
    };
    // Copied for the callback: `q` refers into m_page, which a reload replaces while the former
    // buttons still exist.
    const QString email = q.email;
    if (email.contains(QLatin1Char('@')))
        act(QStringLiteral("email"), QStringLiteral("mail_outline"), KActionKind::Outline, false,
            [email] { kMail(email); });
    const qint64 linked = q.linkedSalesRecordId;
    const QString linkedUrl = q.linkedUrl;
    // A linked record whose address is rejected gets neither button: this test fails on the
    // address, and the next one on the id.
    if (linked > 0 && kIsTrustedWebUrl(linkedUrl))
        act(QStringLiteral("commercial_sales_site_quote_open_analysis"),
            QStringLiteral("open_in_new"), KActionKind::Primary, false,
            [linkedUrl] { kOpenWeb(linkedUrl); });
    if (linked < 1 && m_page->canCreate)
        act(QStringLiteral("commercial_sales_site_quote_create_analysis"),
            QStringLiteral("note_add"), KActionKind::Primary, true, [self] {
                // The returned task is dropped on purpose of the call's form: a QCoro task starts
                // at once and runs on without its handle.
                if (self)
                    self->createAnalysis();
            });
    const struct {
        const char *status;
        const char *key;
        const char *icon;
        KActionKind kind;
    } marks[] = {
        {"in_review", "commercial_sales_site_quote_mark_review", "manage_search",
         KActionKind::Outline},
        {"converted", "commercial_sales_site_quote_mark_converted", "check_circle",
         KActionKind::Success},
        {"archived", "commercial_sales_site_quote_mark_archived", "archive", KActionKind::Outline},
    };
    // Offers each target except the current status. A quote at "converted" gets review and
    // archive; a status not in the table gets all three.
    for (const auto &mark : marks) {
        const QString target = QString::fromLatin1(mark.status);
        if (status == target)
            continue;
        act(QString::fromLatin1(mark.key), QString::fromLatin1(mark.icon), mark.kind, true,
            [self, target] {
                if (self)
                    self->markStatus(target);
            });
    }
    if (m_page->canDelete)
        act(QStringLiteral("delete"), QStringLiteral("delete_outline"), KActionKind::Outline, true,
            [self] {
                if (self)
                    self->remove();
            });
    auto *head = new KPageHero(std::move(params));
    head->setObjectName(QStringLiteral("site_quote_hero"));
    return head;
}

QWidget *SiteQuoteDetailScreen::section(const QString &name, const QString &icon,
                                        const QString &title, QWidget *rows)
{
    QWidget *inner = column(kGap);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(iconLabel(icon, kMuted, 16));
    // Upper-cased here, so callers pass titles in normal case.
    QLabel *caption =
        label(title.toUpper(), sales_type::kSectionCaptionBoldPx, QFont::Bold, kMuted);
    // The spacing is set on a copy, because a label's font can only be changed by setting it anew.
    // 0.6 is in pixels, not a percentage.
    QFont font = caption->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    caption->setFont(font);
    caption->setObjectName(name + QStringLiteral("_title"));
    heading->addWidget(caption, 1);
    static_cast<QVBoxLayout *>(inner->layout())->addLayout(heading);
    add(inner, rows);
    auto *card =
        new KCard(inner, QMargins(kSectionInset, kSectionInset, kSectionInset, kSectionInset));
    // The name goes to the card and not to the outer column that is returned, so a lookup by name
    // finds the card without the gap below it.
    card->setObjectName(name);
    QWidget *outer = column(0);
    add(outer, card);
    static_cast<QVBoxLayout *>(outer->layout())->addSpacing(kGap);
    return outer;
}

QWidget *SiteQuoteDetailScreen::contact()
{
    const SiteQuoteRecord &q = m_page->quote;
    QWidget *rows = column(8);
    struct Row {
        const char *name;
        const char *icon;
        QString value;
        std::function<void()> run;
    };
    const QString email = q.email;
    const QString phone = q.phone;
    // An empty function means that the row cannot be tapped. The loop below takes both the link
    // colour and the tap area from it, so the two cannot disagree. An email value without "@" is
    // shown as plain text.
    std::function<void()> mail;
    if (email.contains(QLatin1Char('@')))
        mail = [email] { kMail(email); };
    std::function<void()> call;
    if (!phone.isEmpty())
        call = [phone] { kCall(phone); };
    const Row list[] = {
        {"requester", "person_outline", q.requesterName, {}},
        {"company", "apartment", q.companyName, {}},
        {"email", "mail_outline", email, mail},
        {"phone", "smartphone", phone, call},
        {"language", "translate", q.preferredLanguage, {}},
    };
    for (const Row &row : list) {
        auto *line = new QWidget;
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        h->addWidget(iconLabel(QString::fromLatin1(row.icon), kMuted, 16));
        QLabel *value = label(row.value.isEmpty() ? QStringLiteral("-") : row.value,
                              sales_type::kContactNormalPx, QFont::Normal, row.run ? kLink : kInk);
        value->setObjectName(QStringLiteral("site_quote_contact_") + QLatin1String(row.name));
        h->addWidget(value, 1);
        if (row.run) {
            auto *tap = new KTapArea(line);
            tap->setObjectName(QStringLiteral("site_quote_tap_") + QLatin1String(row.name));
            // The connection keeps its own copy of the function, as `list` is gone when this
            // method returns. It ends with `tap`.
            QObject::connect(tap, &QAbstractButton::clicked, tap, row.run);
            add(rows, tap);
        } else {
            add(rows, line);
        }
    }
    const QString &summary = q.summary;
    if (!summary.isEmpty()) {
        QLabel *text = selectable(summary);
        text->setObjectName(QStringLiteral("site_quote_summary"));
        add(rows, box(text, QStringLiteral("site_quote_summary_box")));
    }
    return section(QStringLiteral("site_quote_contact"), QStringLiteral("contact_page"),
                   t(QStringLiteral("commercial_sales_site_quote_contact")), rows);
}

QWidget *SiteQuoteDetailScreen::request()
{
    QWidget *rows = column(10);
    const QList<SiteQuoteField> &fields = m_page->fields;
    for (const SiteQuoteField &field : fields) {
        QWidget *entry = column(2);
        add(entry, label(field.label, sales_type::kRequestBoldPx, QFont::Bold, kMuted));
        add(entry, selectable(field.value));
        add(rows, entry);
    }
    // Unlike the parts or materials, this card stays when it has no data and shows a note, so the
    // wide layout keeps its second column.
    if (fields.isEmpty()) {
        QLabel *empty = label(t(QStringLiteral("commercial_sales_site_quotes_empty")),
                              sales_type::kRequestEmptyNormalPx, QFont::Normal, kFaint);
        empty->setObjectName(QStringLiteral("site_quote_request_empty"));
        add(rows, empty);
    }
    return section(QStringLiteral("site_quote_request"), QStringLiteral("description"),
                   t(QStringLiteral("commercial_sales_site_quote_request")), rows);
}

QWidget *SiteQuoteDetailScreen::parts()
{
    const QList<SiteQuotePart> &list = m_page->parts;
    if (list.isEmpty())
        return nullptr;
    QWidget *rows = column(8);
    for (const SiteQuotePart &part : list) {
        auto *line = new QWidget;
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        QLabel *num = label(part.num, sales_type::kPartsNumBoldPx, QFont::Bold, kMuted);
        num->setFixedWidth(kNumberWidth);
        h->addWidget(num);
        h->addWidget(label(part.shape + QStringLiteral("  ") + part.dims,
                           sales_type::kPartsDemiBoldPx, QFont::DemiBold, kInk),
                     1);
        const QString &linked = part.linked;
        if (!linked.isEmpty()) {
            QLabel *note =
                leadkit::plain(linked, sales_type::kPartsNoteNormalPx, QFont::Normal, kMuted);
            // Capped so that a long link text cannot take the room of the shape and dimensions
            // beside it.
            note->setMaximumWidth(160);
            h->addWidget(note);
        }
        h->addWidget(label(QStringLiteral("× ") + part.qtyText, sales_type::kPartsBoldPx,
                           QFont::Bold, kInk));
        add(rows, line);
    }
    // For a total of 5 and the material "Steel" this gives "3D — 5 Steel", which section() turns
    // into capitals.
    return section(QStringLiteral("site_quote_parts"), QStringLiteral("view_in_ar"),
                   QStringLiteral("3D — ") + QString::number(m_page->partsTotal()) +
                       QLatin1Char(' ') + m_page->partsMaterialType,
                   rows);
}

QWidget *SiteQuoteDetailScreen::materials()
{
    const QList<SiteQuoteMaterial> &list = m_page->materials;
    if (list.isEmpty())
        return nullptr;
    QWidget *rows = column(10);
    for (const SiteQuoteMaterial &material : list) {
        auto *line = new QWidget;
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        QWidget *left = column(2);
        add(left, label(material.name, sales_type::kMaterialsBoldPx, QFont::Bold, kInk));
        const QStringList &details = material.details;
        if (!details.isEmpty())
            add(left, label(details.join(QStringLiteral(" · ")), sales_type::kMaterialsNormalPx,
                            QFont::Normal, kMuted));
        h->addWidget(left, 1);
        QWidget *right = column(2);
        QLabel *qty = label(QStringLiteral("× ") + material.quantity,
                            sales_type::kMaterialsQtyBoldPx, QFont::Bold, kInk);
        qty->setAlignment(Qt::AlignRight);
        add(right, qty);
        // Tests whether a price is present, not its amount: a price of 0 is still shown, and only
        // a missing one leaves the line out.
        if (const std::optional<double> price = material.unitPrice) {
            QLabel *shown =
                label(kYen(*price), sales_type::kMaterialsShownNormalPx, QFont::Normal, kMuted);
            shown->setAlignment(Qt::AlignRight);
            add(right, shown);
        }
        h->addWidget(right, 0, Qt::AlignTop);
        add(rows, line);
    }
    // The number in brackets counts the rows, not the quantities: three materials of 10 pieces
    // each give "(3)".
    return section(QStringLiteral("site_quote_materials"), QStringLiteral("category"),
                   t(QStringLiteral("commercial_sales_quote_public_materials_title")) +
                       QStringLiteral(" (") + QString::number(list.size()) + QLatin1Char(')'),
                   rows);
}

QWidget *SiteQuoteDetailScreen::scope()
{
    const QList<SiteQuoteProfile> &list = m_page->profiles;
    if (list.isEmpty())
        return nullptr;
    QWidget *rows = column(8);
    for (const SiteQuoteProfile &profile : list) {
        auto *line = new QWidget;
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        h->addWidget(label(profile.name, sales_type::kScopeDemiBoldPx, QFont::DemiBold, kInk), 1);
        // Both values are joined as they come. Quantity 2 and minutes 30 read "× 2  ·  30 min"; no
        // total is worked out here.
        h->addWidget(label(QStringLiteral("× ") + profile.quantity + QStringLiteral("  ·  ") +
                               profile.minutes + QStringLiteral(" min"),
                           sales_type::kScopeNormalPx, QFont::Normal, kMuted));
        add(rows, line);
    }
    return section(QStringLiteral("site_quote_scope"), QStringLiteral("work_outline"),
                   t(QStringLiteral("commercial_sales_quote_public_step_scope")), rows);
}

QWidget *SiteQuoteDetailScreen::preview()
{
    if (!m_page->preview)
        return nullptr;
    // A reference into m_page, used only during this call. The tiles hold their own texts, so a
    // later reload does not affect them.
    const SiteQuotePreview &data = *m_page->preview;
    const QString &lead = data.leadDays;
    const struct {
        const char *name;
        const char *key;
        QString value;
    } tiles[] = {
        {"minutes", "commercial_sales_time_estimate_label", data.serviceMinutes},
        {"lead", "commercial_sales_quote_public_summary_lead",
         lead.isEmpty() ? QStringLiteral("—") : lead},
        {"service", "commercial_sales_quote_public_summary_service_total", kYen(data.serviceTotal)},
        {"total", "commercial_sales_quote_public_summary_total", kYen(data.grandTotal)},
    };
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    for (const auto &tile : tiles) {
        QWidget *cell = column(4);
        add(cell, label(t(QString::fromLatin1(tile.key)), sales_type::kPreviewBoldPx, QFont::Bold,
                        kMuted));
        QLabel *value = label(tile.value, sales_type::kPreviewBoldPx2, QFont::Bold, kInk);
        value->setObjectName(QStringLiteral("site_quote_preview_") + QLatin1String(tile.name));
        add(cell, value);
        // Equal stretch splits the row evenly where the texts allow it: of 400 px, three gaps take
        // 24 and each cell gets 94.
        h->addWidget(cell, 1, Qt::AlignTop);
    }
    return section(QStringLiteral("site_quote_preview"), QStringLiteral("show_chart"),
                   t(QStringLiteral("commercial_sales_quote_public_preview_title")),
                   box(row, QStringLiteral("site_quote_preview_box")));
}

QWidget *SiteQuoteDetailScreen::attachments()
{
    const QList<SiteQuoteFile> &list = m_page->attachments;
    if (list.isEmpty())
        return nullptr;
    QWidget *rows = column(6);
    int index = 0;
    for (const SiteQuoteFile &file : list) {
        const QString &mime = file.mime;
        // "application/pdf" gets the PDF icon, "image/png" the picture, and anything else, an
        // empty type included, the general document icon.
        const QString icon = mime.contains(QStringLiteral("pdf")) ? QStringLiteral("picture_as_pdf")
                             : mime.startsWith(QStringLiteral("image/"))
                                 ? QStringLiteral("image")
                                 : QStringLiteral("description");
        auto *line = new QWidget;
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 4, 0, 4);
        h->setSpacing(10);
        h->addWidget(iconLabel(icon, kMuted, 22));
        QWidget *texts = column(2);
        add(texts, label(file.name, sales_type::kAttachmentsDemiBoldPx, QFont::DemiBold, kInk));
        QLabel *bytes =
            label(file.size, sales_type::kAttachmentsBytesNormalPx, QFont::Normal, kMuted);
        // Numbered by position from 0, so the names belong to places in the list and may stand for
        // other files after a reload.
        bytes->setObjectName(QStringLiteral("site_quote_file_size_%1").arg(index));
        add(texts, bytes);
        h->addWidget(texts, 1);
        h->addWidget(iconLabel(QStringLiteral("open_in_new"), kMuted, 18));
        const QString url = file.url;
        auto *tap = new KTapArea(line);
        tap->setObjectName(QStringLiteral("site_quote_file_%1").arg(index));
        // A file whose address is rejected keeps its row, but it cannot be tapped and gets no
        // click handler.
        tap->setTappable(kIsTrustedWebUrl(url));
        if (tap->isTappable())
            QObject::connect(tap, &QAbstractButton::clicked, tap, [url] { kOpenWeb(url); });
        add(rows, tap);
        ++index;
    }
    return section(QStringLiteral("site_quote_attachments"), QStringLiteral("attach_file"),
                   t(QStringLiteral("commercial_sales_site_quote_attachments_title")), rows);
}
