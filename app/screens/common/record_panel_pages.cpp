#include "screens/common/record_panel_pages.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"
#include "l10n/s.h"
#include "nav/report_action.h"
#include "nav/request_roadmap.h"
#include "nav/screen_registry.h"
#include "screens/common/feasibility_card.h"
#include "screens/common/report_card_actions.h"
#include "screens/common/report_reply_card.h"
#include "screens/common/request_tags.h"
#include "screens/common/stock_catalog_selector.h"
#include "screens/common/ticket_stages.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panel_body.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/theme.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

namespace {

// A scrolling page: returns the column its content goes in.
QVBoxLayout *panelScrollingPage(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceM);
    column->addStretch(1);
    scroll->setWidget(content);
    return column;
}

// Replaces the page's body (kept above the closing stretch).
QWidget *panelNewBody(QVBoxLayout *column, QWidget *old)
{
    QWidget *body = kSwapBody(column, old, 0);
    body->layout()->setSpacing(KTheme::kSpaceM);
    return body;
}

} // namespace

KReportPanelPage::KReportPanelPage(const kjson::Object &values, QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("KReportPanelPage"));
    m_id = kjson::integer(values, "reportId");
    m_lang = KSession::instance().lang();
    m_column = panelScrollingPage(this);
}

QCoro::Task<void> KReportPanelPage::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["id"] = m_id;
    const QString url = KConfig::reportViewPage();
    const kjson::Object page = co_await KApi::instance().get(url, query);
    if (!ticket)
        co_return;
    show(page);
    const kjson::Object *report = kjson::obj(kjson::at(page, "report"));
    const qint64 requestId = report ? kjson::integer(kjson::at(*report, "request_id")) : 0;
    if (requestId > 0)
        co_await loadTag(ticket, requestId);
}

QCoro::Task<void> KReportPanelPage::loadTag(KLoadTicket ticket, qint64 requestId)
{
    QList<qint64> ids{requestId};
    QCoro::Task<std::optional<QMap<qint64, KRequestTag>>> pending = KRequestRoadmap::instance().tags(ids);
    const std::optional<QMap<qint64, KRequestTag>> tags = co_await std::move(pending);
    if (!ticket || !tags || !tags->contains(requestId) || !m_tagSlot)
        co_return;
    auto *chip = new KRequestTagChip(tags->value(requestId), [this] { reload(); }, true, KBrightness::light, m_tagSlot);
    m_tagSlot->layout()->addWidget(chip);
}

void KReportPanelPage::show(const kjson::Object &page)
{
    m_body = panelNewBody(m_column, m_body);
    auto *column = static_cast<QVBoxLayout *>(m_body->layout());
    static const kjson::Object none;
    const kjson::Object *reportMap = kjson::obj(kjson::at(page, "report"));
    const kjson::Object &report = reportMap ? *reportMap : none;

    auto *title = new KKitLabel(kjson::trimmed(report, "title"), 20, QFont::Bold, KTheme::kText, m_body);
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("report-title"));
    column->addWidget(title);
    column->addWidget(new KKitLabel(QStringLiteral("#%1 · ").arg(m_id) + kjson::trimmed(report, "status_label"),
                                    13, QFont::DemiBold, KTheme::kMuted, m_body));
    m_tagSlot = new QWidget(m_body);
    auto *tagRow = new QHBoxLayout(m_tagSlot);
    tagRow->setContentsMargins(0, 0, 0, 0);
    tagRow->setAlignment(Qt::AlignLeft);
    column->addWidget(m_tagSlot);

    const QSet<qint64> agents = reportGroupAgentUids(kjson::obj(kjson::at(page, "group")));
    const qint64 me = KSession::instance().userId().toLongLong();
    const QList<kjson::Object> messages = rcard::maps(kjson::at(page, "messages"));
    qsizetype latestCard = -1;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (reportCardOf(messages.at(i)))
            latestCard = i;
    }
    const bool awaiting = kjson::isTrue(kjson::at(report, "is_awaiting")) &&
                          kjson::isTrue(kjson::at(report, "is_mine"));
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const kjson::Object &message = messages.at(i);
        const ReportAuthorKind kind = reportAuthorKind(message, agents, me);
        const QColor tone = kind == ReportAuthorKind::mine     ? KTheme::kPrimary
                            : kind == ReportAuthorKind::person ? KTheme::kMuted
                                                               : KTheme::kSnackInfo;
        auto *author = new KKitLabel(kjson::trimmed(message, "user_name"), 12, QFont::Bold, tone, m_body);
        author->setObjectName(QStringLiteral("report-author-%1").arg(kjson::integer(message, "id")));
        column->addWidget(author, 0, kind == ReportAuthorKind::mine ? Qt::AlignRight : Qt::AlignLeft);
        if (const std::optional<kjson::Object> card = reportCardOf(message)) {
            ReportCardActions *actions = nullptr;
            if (i == latestCard && awaiting) {
                actions = new ReportCardActions(
                    m_lang, m_busy, [this] { confirm(); },
                    [this](QString note) { return reopen(std::move(note)); });
                m_actions = actions;
            }
            auto *view = new ReportReplyCard(*card, m_lang, actions);
            view->setObjectName(QStringLiteral("rcard-%1").arg(kjson::integer(message, "id")));
            view->setMaximumWidth(760);
            column->addWidget(view);
        } else {
            auto *text = new KKitLabel(kjson::trimmed(message, "text"), 14, QFont::Normal, KTheme::kText, m_body);
            text->setWordWrap(true);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            column->addWidget(text);
        }
        for (const kjson::Object &attachment : reportCardOtherAttachments(message)) {
            column->addWidget(new KKitLabel(QStringLiteral("📎 ") + kjson::trimmed(attachment, "name"), 13,
                                            QFont::Normal, KTheme::kMuted, m_body));
        }
    }
}

void KReportPanelPage::setBusy(bool busy)
{
    m_busy = busy;
    if (m_actions)
        m_actions->setBusy(busy);
}

QCoro::Task<void> KReportPanelPage::confirm()
{
    if (m_busy)
        co_return;
    QPointer<KReportPanelPage> guard(this);
    setBusy(true);
    const ReportActionResult result = co_await reportAction(m_id, QStringLiteral("confirm"));
    if (!guard)
        co_return;
    setBusy(false);
    if (!result.ok) {
        co_await showReportActionRefusal(this, result, m_lang);
        co_return;
    }
    const int ms = int(std::chrono::milliseconds(result.undoOffer()).count());
    KSnackBar::show(this, result.message.isEmpty() ? result.statusLabel : result.message,
                    KSnackTone::Success, ms)
        ->setAction(S::tIn(m_lang, QStringLiteral("rpanel_undo")), [guard] {
            if (guard)
                guard->undo();
        });
    reload();
}

QCoro::Task<void> KReportPanelPage::undo()
{
    QPointer<KReportPanelPage> guard(this);
    setBusy(true);
    const ReportActionResult result = co_await reportAction(m_id, QStringLiteral("undo_confirm"));
    if (!guard)
        co_return;
    setBusy(false);
    if (!result.ok)
        co_await showReportActionRefusal(this, result, m_lang);
    if (guard)
        reload();
}

QCoro::Task<bool> KReportPanelPage::reopen(QString note)
{
    if (m_busy)
        co_return false;
    QPointer<KReportPanelPage> guard(this);
    setBusy(true);
    kjson::Object extra;
    extra["reopen_reason"] = kjson::jstr(note);
    const ReportActionResult result = co_await reportAction(m_id, QStringLiteral("reopen"), extra);
    if (!guard)
        co_return false;
    setBusy(false);
    if (!result.ok) {
        co_await showReportActionRefusal(this, result, m_lang);
        co_return false;
    }
    reload();
    co_return true;
}

KTicketDetailPage::KTicketDetailPage(const kjson::Object &values, QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("KTicketDetailPage"));
    m_id = kjson::integer(values, "ticket");
    m_focus = kjson::trimmed(values, "focusStage");
    m_column = panelScrollingPage(this);
}

QCoro::Task<void> KTicketDetailPage::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["id"] = m_id;
    const QString url = KConfig::tickets();
    const kjson::Object answer = co_await KApi::instance().get(url, query);
    if (!ticket)
        co_return;
    const kjson::Object *data = kjson::obj(kjson::at(answer, "ticket"));
    if (!data)
        throw KApiError(QStringLiteral("resposta_sem_ticket"), 200, QStringLiteral("bad_payload"));
    m_body = panelNewBody(m_column, m_body);
    auto *column = static_cast<QVBoxLayout *>(m_body->layout());
    auto *title = new KKitLabel(kjson::trimmed(*data, "code") + QStringLiteral(" · ") + kjson::trimmed(*data, "title"),
                                20, QFont::Bold, KTheme::kText, m_body);
    title->setWordWrap(true);
    column->addWidget(title);
    const QString lang = KSession::instance().lang();
    // A new card per load, so it asks for the analysis again.
    column->addWidget(new FactoryFeasibilityCard(m_id, lang, m_body));
    if (const kjson::Object *stages = kjson::obj(kjson::at(*data, "stages")))
        column->addWidget(new TicketStagesSection(*stages, m_focus, m_body));
}

KStockEditPage::KStockEditPage(const kjson::Object &values, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KStockEditPage"));
    const qint64 id = kjson::integer(values, "id");
    QVBoxLayout *column = panelScrollingPage(this);
    auto *fields = new QWidget;
    auto *form = new QFormLayout(fields);
    const QList<std::pair<const char *, const char *>> names = {
        {"canonical_type_name", "Name"},     {"material", "Grade"},         {"thickness_mm", "Thickness (mm)"},
        {"width_mm", "Width (mm)"},          {"height_mm", "Height (mm)"}, {"standard_length_mm", "Length (mm)"}};
    QList<std::pair<QByteArray, QLineEdit *>> edits;
    for (const auto &[key, label] : names) {
        auto *edit = new QLineEdit(fields);
        edit->setObjectName(QStringLiteral("stock-field-") + QLatin1String(key));
        form->addRow(QString::fromLatin1(label), edit);
        edits.append({QByteArray(key), edit});
    }
    m_selector = new StockCatalogSelector(id, [edits](const kjson::Object &row) {
        for (const auto &[key, edit] : edits)
            edit->setText(kjson::str(row, std::string_view(key.constData(), size_t(key.size()))));
    });
    column->insertWidget(0, m_selector);
    column->insertWidget(1, fields);
}

