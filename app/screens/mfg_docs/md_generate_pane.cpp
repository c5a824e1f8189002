#include "screens/mfg_docs/md_generate_pane.h"

#include "core/api.h"
#include "core/config.h"
#include "l10n/s.h"
#include "screens/mfg_docs/md_kit.h"
#include "screens/mfg_docs/mfg_docs_palette.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/theme/theme.h"

#include <QVBoxLayout>

MdGeneratePane::MdGeneratePane(Done done, QWidget *parent)
    : QWidget(parent), m_done(std::move(done))
{
    setObjectName(QStringLiteral("md-generate"));
    m_period = ym(QDate::currentDate());
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(KTheme::kSpaceM);
    m_column->setAlignment(Qt::AlignTop);
    setMinimumHeight(120);
    m_cycle = new KLoadCycle(this, [this](KLoadTicket ticket) { return load(ticket); });
    m_cycle->setReloadFailure(KReloadFailure::Silent);
    render();
    reload();
}

MdGeneratePane::~MdGeneratePane() = default;

QString MdGeneratePane::ym(const QDate &date)
{
    return QStringLiteral("%1-%2").arg(date.year()).arg(date.month(), 2, 10, QLatin1Char('0'));
}

kjson::Object MdGeneratePane::query() const
{
    kjson::Object q;
    q["doc"] = "inv";
    q["op"] = "generate";
    q["gen_period"] = kjson::jstr(m_period);
    const QString search = m_search.trimmed();
    if (!search.isEmpty())
        q["man_q"] = kjson::jstr(search);
    if (m_client > 0)
        q["man_client"] = m_client;
    return q;
}

void MdGeneratePane::reload()
{
    m_error = false;
    m_cycle->reload();
}

QCoro::Task<void> MdGeneratePane::created(qint64 id)
{
    // The owner switches tabs and drops this pane: nothing of it is touched afterwards.
    const Done done = m_done;
    if (!done)
        co_return;
    QCoro::Task<void> handing = done(id);
    co_await std::move(handing);
}

QCoro::Task<void> MdGeneratePane::load(KLoadTicket ticket)
{
    if (!m_model)
        m_loading = true;
    const QString url = KConfig::mfgDocsPage();
    try {
        QCoro::Task<kjson::Object> pending = KApi::instance().get(url, query());
        kjson::Object answer = co_await std::move(pending);
        if (!ticket)
            co_return;
        const QString period = mdkit::text(answer, "gen_period");
        if (!period.isEmpty())
            m_period = period;
        QList<qint64> offered;
        for (const kjson::Object &dn : mdkit::list(answer, "man_dns"))
            offered.append(mdkit::integer(dn, "id"));
        m_selection.removeIf([&offered](qint64 id) { return !offered.contains(id); });
        m_model = std::move(answer);
        m_loading = false;
        render();
    } catch (...) {
        if (!ticket)
            co_return;
        m_loading = false;
        m_error = !m_model;
        render();
        throw;
    }
}

void MdGeneratePane::render()
{
    if (m_content)
        m_content->deleteLater();
    auto *content = new QWidget(this);
    m_content = content;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    if (m_loading && !m_model) {
        auto *spinner = new KLoading(28, mdpal::kIndigo);
        spinner->setObjectName(QStringLiteral("md-generate-loading"));
        column->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (m_model) {
        const qsizetype count = mdkit::list(*m_model, "candidates").size();
        auto *line = new KKitLabel(
            S::f(QStringLiteral("md_gen_pending"),
                 {{QStringLiteral("month"), m_period}, {QStringLiteral("n"), qint64(count)}}),
            14, QFont::DemiBold, mdpal::kInk, content);
        line->setObjectName(QStringLiteral("md-generate-summary"));
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    m_column->addWidget(content);
}
