#include "screens/monthly_report/dpr_detail_dialog.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/timers.h"
#include "screens/monthly_report/dpr_model.h"
#include "screens/monthly_report/model/endpoints.h"
#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_palette.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dpr {

namespace {

constexpr std::chrono::milliseconds kSearchDelay{450};

QToolButton *iconButton(const QString &icon, const QString &name)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(KIcons::named(icon, kDprInk));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

const QStringList &sortKeys()
{
    static const QStringList keys = {QStringLiteral("date"), QStringLiteral("person"),
                                     QStringLiteral("value"), QStringLiteral("title")};
    return keys;
}

QString sortIcon(const QString &key)
{
    if (key == u"person")
        return QStringLiteral("person_outline");
    if (key == u"value")
        return QStringLiteral("numbers");
    if (key == u"title")
        return QStringLiteral("sort_by_alpha");
    return QStringLiteral("event");
}

int compareRows(const DprKpiDetailRow &a, const DprKpiDetailRow &b, const QString &sort)
{
    if (sort == u"value") {
        const double x = valueNumber(a.valueText);
        const double y = valueNumber(b.valueText);
        return x < y ? -1 : y < x ? 1 : 0;
    }
    if (sort == u"person")
        return a.name.compare(b.name);
    if (sort == u"title")
        return a.label.compare(b.label);
    return a.date.compare(b.date);
}

} // namespace

double valueNumber(const QString &text)
{
    static const QRegularExpression clock(QStringLiteral("^(\\d+):(\\d\\d)$"));
    const QRegularExpressionMatch match = clock.match(text);
    if (match.hasMatch())
        return match.captured(1).toDouble() * 60 + match.captured(2).toDouble();
    QString kept;
    for (const QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-')
            kept += c;
    bool ok = false;
    const double value = kept.toDouble(&ok);
    return ok ? value : 0;
}

QList<DprKpiDetailRow> localRows(const QList<DprKpiDetailRow> &rows, const QString &q,
                                 const QString &sort, const QString &direction)
{
    QList<DprKpiDetailRow> out;
    const QString needle = q.toLower();
    for (const DprKpiDetailRow &row : rows) {
        if (!needle.isEmpty()) {
            const QString hay =
                QStringList{row.label, row.name, row.dept, row.date}.join(u' ').toLower();
            if (!hay.contains(needle))
                continue;
        }
        out.append(row);
    }
    const bool ascending = direction == u"asc";
    std::stable_sort(
        out.begin(), out.end(), [&](const DprKpiDetailRow &a, const DprKpiDetailRow &b) {
            return ascending ? compareRows(a, b, sort) < 0 : compareRows(b, a, sort) < 0;
        });
    return out;
}

KpiDetailDialog::KpiDetailDialog(area::monthly_report::DprItem kpi, kjson::Object query,
                                 QHash<QString, QString> labels, LinkOpener open, QWidget *parent)
    : QWidget(parent), m_kpi(std::move(kpi)), m_query(std::move(query)),
      m_labels(std::move(labels)), m_open(std::move(open))
{
    setObjectName(QStringLiteral("dpr_detail"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_cycle = new KLoadCycle(this);
    m_debounce = KTimers::make(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kSearchDelay);
    connect(m_debounce, &KTimer::timeout, this, [this] {
        m_q = m_search->text().trimmed();
        m_page = 1;
        fetch();
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(16, 12, 8, 8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *name = new KKitLabel(m_kpi.label, monthly_report_type::kKpiDetailDialogNameBoldPx,
                               QFont::Bold, kDprInk);
    name->setWordWrap(true);
    titles->addWidget(name);
    m_total = new KKitLabel(m_kpi.text, monthly_report_type::kKpiDetailDialogTotalBoldPx,
                            QFont::Bold, kDprDefault);
    m_total->setObjectName(QStringLiteral("dpr_detail_total"));
    titles->addWidget(m_total);
    headRow->addLayout(titles, 1);
    QToolButton *close = iconButton(QStringLiteral("close"), QStringLiteral("dpr_detail_close"));
    connect(close, &QToolButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    headRow->addWidget(close, 0, Qt::AlignTop);
    column->addWidget(head);

    auto *tools = new QWidget;
    auto *toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(16, 0, 12, 8);
    toolRow->setSpacing(6);
    m_search = new KSearchField(label("search"));
    m_search->setObjectName(QStringLiteral("dpr_detail_search"));
    connect(m_search, &KSearchField::changed, this, [this](const QString &text) { typed(text); });
    connect(m_search, &KSearchField::submitted, this,
            [this](const QString &text) { submitted(text); });
    toolRow->addWidget(m_search, 1);
    m_sortButton = iconButton(sortIcon(m_sort), QStringLiteral("dpr_detail_sort"));
    m_sortButton->setPopupMode(QToolButton::InstantPopup);
    m_sortButton->setMenu(new QMenu(m_sortButton));
    toolRow->addWidget(m_sortButton);
    m_directionButton =
        iconButton(QStringLiteral("arrow_downward"), QStringLiteral("dpr_detail_direction"));
    connect(m_directionButton, &QToolButton::clicked, this, [this] { toggleDirection(); });
    toolRow->addWidget(m_directionButton);
    column->addWidget(tools);
    auto *rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette ruled = rule->palette();
    ruled.setColor(QPalette::Window, kDprCardBorder);
    rule->setPalette(ruled);
    column->addWidget(rule);

    auto *body = new QWidget;
    auto *bodyBox = new QVBoxLayout(body);
    bodyBox->setContentsMargins(0, 0, 0, 0);
    bodyBox->setSpacing(0);
    m_spinner = new KLoading;
    bodyBox->addWidget(m_spinner, 1);
    m_message = new KKitLabel(QString(), monthly_report_type::kKpiDetailDialogMessageNormalPx,
                              QFont::Normal, kDprGrey);
    m_message->setObjectName(QStringLiteral("dpr_detail_message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    bodyBox->addWidget(m_message, 1);
    m_listHost = new QWidget;
    auto *listBox = new QVBoxLayout(m_listHost);
    listBox->setContentsMargins(8, 0, 8, 8);
    listBox->setSpacing(0);
    m_progress = KLoading::bar(nullptr, 3, kDprDefault);
    listBox->addWidget(m_progress);
    m_list = new KRecordListView;
    m_list->setObjectName(QStringLiteral("dpr_detail_list"));
    m_dim = new QGraphicsOpacityEffect(m_list);
    m_dim->setOpacity(1.0);
    m_list->setGraphicsEffect(m_dim);
    connect(m_list, &KRecordListView::activated, this, [this](const QString &key) {
        const int index = key.mid(QStringLiteral("dpr_detail_row_").size()).toInt();
        if (index < 0 || index >= m_shown.size() || !m_open)
            return;
        const DprKpiDetailRow &row = m_shown[index];
        if (!row.link.empty())
            m_open(row.link, row.label);
    });
    listBox->addWidget(m_list, 1);
    bodyBox->addWidget(m_listHost, 1);
    column->addWidget(body, 1);

    m_footer = new QWidget;
    m_footer->setObjectName(QStringLiteral("dpr_detail_footer"));
    auto *footRow = new QHBoxLayout(m_footer);
    footRow->setContentsMargins(16, 6, 12, 10);
    footRow->setSpacing(6);
    m_footerText = new KKitLabel(QString(), monthly_report_type::kKpiDetailDialogFooterTextNormalPx,
                                 QFont::Normal, kDprGrey);
    m_footerText->setWordWrap(true);
    footRow->addWidget(m_footerText, 1);
    m_pager = new QWidget;
    auto *pagerRow = new QHBoxLayout(m_pager);
    pagerRow->setContentsMargins(0, 0, 0, 0);
    pagerRow->setSpacing(4);
    m_prev = iconButton(QStringLiteral("chevron_left"), QStringLiteral("dpr_detail_prev"));
    connect(m_prev, &QToolButton::clicked, this, [this] { goPage(m_page - 1); });
    pagerRow->addWidget(m_prev);
    m_pageText = new KKitLabel(QString(), monthly_report_type::kKpiDetailDialogPageTextDemiBoldPx,
                               QFont::DemiBold, kDprInk);
    m_pageText->setObjectName(QStringLiteral("dpr_detail_page"));
    pagerRow->addWidget(m_pageText);
    m_next = iconButton(QStringLiteral("chevron_right"), QStringLiteral("dpr_detail_next"));
    connect(m_next, &QToolButton::clicked, this, [this] { goPage(m_page + 1); });
    pagerRow->addWidget(m_next);
    footRow->addWidget(m_pager);
    column->addWidget(m_footer);

    rebuildSortMenu();
    fetch();
}

KpiDetailDialog::~KpiDetailDialog()
{
    // A delayed search dies with the dialog; answers on their way find the dialog gone.
    m_debounce->stop();
}

QString KpiDetailDialog::label(std::string_view key) const
{
    return m_labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

bool KpiDetailDialog::serverMode() const
{
    return m_data && m_data->source == u"dpr_kpi_details";
}

QList<DprKpiDetailRow> KpiDetailDialog::visibleRows() const
{
    if (!m_data)
        return {};
    return serverMode() ? m_data->rows : localRows(m_data->rows, m_q, m_sort, m_direction);
}

void KpiDetailDialog::fetch()
{
    KLoadTicket ticket = m_cycle->side(QStringLiteral("records"));
    m_error = nullptr;
    m_loading = true;
    kjson::Object query = m_query;
    query["q"] = kjson::jstr(m_q);
    query["sort"] = kjson::jstr(m_sort);
    query["direction"] = kjson::jstr(m_direction);
    query["page"] = kjson::jstr(QString::number(m_page));
    query["page_size"] = "50";
    refresh();
    kDetach(
        [](QPointer<KpiDetailDialog> self, KLoadTicket ticket,
           kjson::Object query) -> QCoro::Task<void> {
            QCoro::Task<kjson::Object> request = KApi::instance().get(
                area::monthly_report::endpoints::kDepartmentPerformancePage.url(),
                std::move(query));
            KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
            // Closed, or a newer request runs: this answer is dropped.
            if (!self || !ticket)
                co_return;
            self->m_loading = false;
            if (answer)
                self->m_data = DprKpiDetailPage::fromJson(*answer);
            else
                self->m_error = answer.failure();
            self->refresh();
        }(this, std::move(ticket), std::move(query)),
        QStringLiteral("loading a key figure's records"));
}

void KpiDetailDialog::typed(const QString &text)
{
    if (serverMode()) {
        m_debounce->start();
        return;
    }
    m_q = text.trimmed();
    refresh();
}

void KpiDetailDialog::submitted(const QString &text)
{
    m_debounce->stop();
    m_q = text.trimmed();
    m_page = 1;
    if (serverMode())
        fetch();
    else
        refresh();
}

void KpiDetailDialog::chooseSort(const QString &key)
{
    if (key == m_sort) {
        m_direction = m_direction == u"asc" ? QStringLiteral("desc") : QStringLiteral("asc");
    } else {
        m_sort = key;
        m_direction =
            key == u"person" || key == u"title" ? QStringLiteral("asc") : QStringLiteral("desc");
    }
    m_page = 1;
    rebuildSortMenu();
    if (serverMode())
        fetch();
    else
        refresh();
}

void KpiDetailDialog::toggleDirection()
{
    m_direction = m_direction == u"asc" ? QStringLiteral("desc") : QStringLiteral("asc");
    if (serverMode())
        fetch();
    else
        refresh();
}

void KpiDetailDialog::goPage(int page)
{
    m_page = std::max(1, page);
    fetch();
}

void KpiDetailDialog::rebuildSortMenu()
{
    QMenu *menu = m_sortButton->menu();
    menu->clear();
    for (const QString &key : sortKeys()) {
        QString caption = label(("sort_" + key).toStdString());
        if (caption.isEmpty())
            caption = key;
        QAction *action = menu->addAction(
            KIcons::named(sortIcon(key), key == m_sort ? kDprDefault : kDprGrey), caption);
        action->setObjectName(QStringLiteral("dpr_detail_sort_") + key);
        connect(action, &QAction::triggered, this, [this, key] { chooseSort(key); });
    }
    m_sortButton->setIcon(KIcons::named(sortIcon(m_sort), kDprDefault));
}

QString KpiDetailDialog::footerText() const
{
    return m_footer->isHidden() ? QString() : m_footerText->text();
}

void KpiDetailDialog::refresh()
{
    m_directionButton->setIcon(KIcons::named(
        m_direction == u"asc" ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"),
        kDprInk));
    const QString total = m_data ? m_data->total : QString();
    m_total->setText(!total.isEmpty() ? total : m_kpi.text);
    m_shown = visibleRows();

    m_spinner->setVisible(!m_error && !m_data);
    const bool none = !m_error && m_data && m_shown.isEmpty();
    m_message->setVisible(m_error || none);
    if (m_error) {
        QString text = QStringLiteral("—");
        try {
            std::rethrow_exception(m_error);
        } catch (const KApiError &error) {
            text = error.message();
        } catch (...) {
        }
        m_message->setText(text);
    } else if (none) {
        m_message->setText(label("empty"));
    }
    m_listHost->setVisible(!m_error && m_data && !m_shown.isEmpty());
    m_progress->setVisible(m_loading);
    m_dim->setOpacity(m_loading ? 0.4 : 1.0);

    QList<KRecordRowData> rows;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        const DprKpiDetailRow &row = m_shown[i];
        KRecordRowData data;
        data.key = QStringLiteral("dpr_detail_row_%1").arg(i);
        const QString &name = row.name;
        const QString &rowLabel = row.label;
        data.title = name.isEmpty() ? rowLabel : name;
        data.leadingImage = row.photo;
        data.leadingRound = true;
        data.leadingSide = 32;
        data.leadingText = initial(name);
        data.leadingColor = kDprDefault;
        data.leadingGround = kDprBlue.bg;
        QStringList lines;
        QStringList first;
        if (!row.dept.isEmpty())
            first << row.dept;
        if (!name.isEmpty() && !rowLabel.isEmpty())
            first << rowLabel;
        if (!first.isEmpty())
            lines << first.join(QStringLiteral(" · "));
        const QString &date = row.date;
        const QString day = date.section(u' ', 0, 0);
        if (!date.isEmpty() && !rowLabel.contains(day))
            lines << date;
        data.subtitle = lines.join(u'\n');
        data.subtitleLines = 3;
        if (!row.section.isEmpty())
            data.chips.append({row.section, QIcon(), kDprSectionChip});
        data.trailing = row.valueText;
        data.trailingColor = kDprInk;
        data.tappable = row.hasLink;
        rows.append(std::move(data));
    }
    m_list->setRows(std::move(rows));

    // The footer: summary, note and count, and the pager when there are pages.
    const int pages = m_data ? std::max<int>(1, int(m_data->pages)) : 1;
    const QString sum = m_data ? m_data->sumText : QString();
    const QString partial = m_data ? m_data->partialNote : QString();
    const bool footer = m_data && (!sum.isEmpty() || !partial.isEmpty() || pages >= 2);
    m_footer->setVisible(footer);
    if (footer) {
        const qint64 n = m_data->count.value_or(m_shown.size());
        const QString word = label(n == 1 ? "row" : "rows");
        QStringList parts;
        for (const QString &part : {sum, partial, (QString::number(n) + u' ' + word).trimmed()})
            if (!part.isEmpty())
                parts << part;
        m_footerText->setText(parts.join(QStringLiteral(" · ")));
        m_pager->setVisible(pages > 1);
        m_pageText->setText(QStringLiteral("%1 / %2").arg(m_page).arg(pages));
        m_prev->setEnabled(m_page > 1);
        m_next->setEnabled(m_page < pages);
    }
}

void showDetail(QWidget *context, const area::monthly_report::DprItem &kpi, kjson::Object query,
                QHash<QString, QString> labels, LinkOpener open)
{
    const QString &key = kpi.key;
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (key.isEmpty() || !host)
        return;
    query["op"] = "detail";
    query["key"] = kjson::jstr(key);
    KOverlayOptions options;
    options.objectName = QStringLiteral("dpr_detail_dialog");
    options.maxWidth = 760;
    options.sideGap = 12;
    options.edgeGap = 12;
    kDetach(host->showDialog(
                new KpiDetailDialog(kpi, std::move(query), std::move(labels), std::move(open)),
                options),
            QStringLiteral("showing a key figure's records"));
}

} // namespace dpr
