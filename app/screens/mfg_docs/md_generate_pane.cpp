/*
 * Drives a pane that turns delivery notes into invoices, either by customer for one month or from
 * a hand-picked set. The held month, search, customer and selection feed `query`; `load` sends it
 * through the load cycle, and the answer replaces the model and corrects month and selection
 * before `render` rebuilds the content. Creations put their fields together and go through `post`,
 * which holds the busy flag and hands the new invoice's id to the owner's callback. The pane can
 * be gone by then, so code resuming after a wait checks a guard or the load ticket before it
 * touches members.
 */
#include "screens/mfg_docs/md_generate_pane.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/mfg_docs/md_kit.h"
#include "screens/mfg_docs/md_views.h"
#include "screens/mfg_docs/mfg_docs_palette.h"
#include "screens/mfg_docs/model/endpoints.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/theme/theme.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcMdGenerate, "brisel.mfg_docs.generate")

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
    // `m_loading` starts out true, so this first render shows the spinner while the load started
    // next is under way.
    render();
    reload();
}

MdGeneratePane::~MdGeneratePane() = default;

QString MdGeneratePane::ym(const QDate &date)
{
    // The month is padded to two digits, so March 2025 gives "2025-03"; `monthChoices` accepts no
    // shorter form.
    return QStringLiteral("%1-%2").arg(date.year()).arg(date.month(), 2, 10, QLatin1Char('0'));
}

kjson::Object MdGeneratePane::query() const
{
    kjson::Object q;
    q["doc"] = "inv";
    q["op"] = "generate";
    q["gen_period"] = kjson::jstr(m_period);
    const QString search = m_search.trimmed();
    // A blank search and a customer of 0 are left out of the query instead of being sent as empty
    // values.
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

// The callback is copied into the coroutine's frame, so it stays alive while it runs even if the
// pane, and `m_done` with it, is destroyed. An empty callback ends here.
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
    // With a model already held the flag stays as it is, so a reload leaves the present cards up
    // instead of going back to the spinner.
    if (!m_model)
        m_loading = true;
    const QString url = area::mfg_docs::endpoints::kMfgDocsPage.url();
    try {
        QCoro::Task<kjson::Object> pending = KApi::instance().get(url, query());
        const kjson::Object answer = co_await std::move(pending);
        if (!ticket)
            co_return;
        MdGeneratePage page = MdGeneratePage::fromJson(answer);
        // The month the server answers with replaces the asked one, so a later creation posts the
        // month whose candidates are on show. An empty one keeps the held month.
        if (!page.period.isEmpty())
            m_period = page.period;
        QList<qint64> offered;
        for (const MdGenerateNote &dn : std::as_const(page.notes))
            offered.append(dn.id);
        // Drops ticks on notes this answer no longer offers, keeping the order of the rest: 4, 9,
        // 7 held and 7, 9, 12 offered leaves 9, 7.
        m_selection.removeIf([&offered](qint64 id) { return !offered.contains(id); });
        m_model = std::move(page);
        m_loading = false;
        render();
    } catch (...) {
        if (!ticket)
            co_return;
        m_loading = false;
        // A failure counts as an error only while there is nothing to show; with a model held,
        // `render` draws the cards again. The rethrow then passes the failure on to the load
        // cycle.
        m_error = !m_model;
        render();
        throw;
    }
}

void MdGeneratePane::render()
{
    m_busyButtons.clear();
    // Deletion waits for the event loop, so a signal handler of a widget in the old content can
    // still return after it has led to this render.
    if (m_content)
        m_content->deleteLater();
    auto *content = new QWidget(this);
    m_content = content;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);
    if (m_loading && !m_model) {
        auto *spinner = new KLoading(28, mdpal::kIndigo);
        spinner->setObjectName(QStringLiteral("md-generate-loading"));
        column->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (m_error && !m_model) {
        // The load cycle shows its failed-load pane with the retry.
    } else {
        const MdGeneratePage model = m_model.value_or(MdGeneratePage());
        column->addWidget(card(S::t(QStringLiteral("md_gen_title")), QStringLiteral("event_note"),
                               candidates(model), QStringLiteral("md-gen-card")));
        column->addWidget(card(S::t(QStringLiteral("md_man_title")),
                               QStringLiteral("playlist_add_check"), manual(model),
                               QStringLiteral("md-man-card")));
    }
    m_column->addWidget(content);
}

void MdGeneratePane::setBusy(bool busy)
{
    m_busy = busy;
    for (const QPointer<QWidget> &button : std::as_const(m_busyButtons)) {
        // The cast gives null for a button already deleted and for a widget of another type, so
        // both are skipped.
        if (auto *md = qobject_cast<MdButton *>(button.data()))
            md->setBusy(busy);
    }
}

void MdGeneratePane::runTask(QCoro::Task<void> task, const char *what)
{
    kDetach(std::move(task), QString::fromLatin1(what));
}

QStringList MdGeneratePane::monthChoices(const QString &period)
{
    static const QRegularExpression month(QStringLiteral("^\\d{4}-\\d{2}$"));
    QDate base = month.match(period).hasMatch()
                     ? QDate::fromString(period + QStringLiteral("-01"), Qt::ISODate)
                     : QDate();
    // The pattern checks the shape only: "2025-13" matches but is no date, so it falls back to
    // today just like text that does not match.
    if (!base.isValid())
        base = QDate::currentDate();
    const QDate first(base.year(), base.month(), 1);
    QStringList out;
    // Counts down from two months ahead to 24 back, which makes 27 entries: "2025-01" gives
    // "2025-03" first and "2023-01" last.
    for (int offset = 2; offset >= -24; --offset)
        out << ym(first.addMonths(offset));
    return out;
}

QCoro::Task<void> MdGeneratePane::post(kjson::Object fields)
{
    // The flag is tested and set with no wait in between, so a second press on the UI thread finds
    // it set and returns.
    if (m_busy)
        co_return;
    QPointer<MdGeneratePane> guard(this);
    // The owner's callback outlives the pane: a creation answered after the pane went still
    // opens its invoice.
    const Done done = m_done;
    setBusy(true);
    kjson::Object body;
    body["doc"] = "inv";
    for (const auto &entry : fields)
        body[entry.key()] = entry.value();
    try {
        QCoro::Task<kjson::Object> posting = KApi::instance().post(
            area::mfg_docs::endpoints::kMfgDocsPage.url(), kjson::Value(std::move(body)));
        const kjson::Object answer = co_await std::move(posting);
        // The pane's own part is done before the callback runs, because the callback may drop the
        // pane; nothing of the pane is used after it.
        if (guard) {
            mdkit::toast(this, mdkit::flash(kjson::str(answer, "message")));
            setBusy(false);
        }
        if (done) {
            QCoro::Task<void> handing = done(kjson::integer(answer, "open"));
            co_await std::move(handing);
        }
        co_return;
    } catch (const KApiError &error) {
        if (!guard)
            co_return;
        mdkit::toast(this, mdkit::flash(kFailureText(error)), true);
        setBusy(false);
        // After a refusal the pane loads again, so it shows what the server offers now. The other
        // failures below keep the content as it is.
        reload();
        co_return;
    } catch (const std::exception &error) {
        if (!guard)
            co_return;
        qCWarning(lcMdGenerate) << "[mfg_docs] creation failed:" << error.what();
    } catch (...) {
        if (!guard)
            co_return;
        qCWarning(lcMdGenerate) << "[mfg_docs] creation failed";
    }
    // Reached only from the two general handlers, both of which have checked that the pane still
    // exists.
    mdkit::toast(this, S::t(QStringLiteral("common_error")), true);
    setBusy(false);
}

QCoro::Task<void> MdGeneratePane::createFor(qint64 clientId)
{
    kjson::Object fields;
    fields["action"] = "generate";
    fields["client_id"] = clientId;
    fields["period_month"] = kjson::jstr(m_period);
    QCoro::Task<void> posting = post(std::move(fields));
    co_await std::move(posting);
}

QCoro::Task<void> MdGeneratePane::createAll()
{
    QPointer<MdGeneratePane> guard(this);
    // The count serves the question alone; the request carries the month, not the candidates
    // listed here.
    const qint64 n = m_model ? m_model->candidates.size() : 0;
    QCoro::Task<bool> asking = mdkit::confirm(
        this, S::f(QStringLiteral("md_gen_all_confirm"), {{QStringLiteral("n"), n}}));
    const bool yes = co_await std::move(asking);
    // The pane can be destroyed while the dialog is open, so the guard is tested before `m_period`
    // is read.
    if (!guard || !yes)
        co_return;
    kjson::Object fields;
    fields["action"] = "generate_all";
    fields["period_month"] = kjson::jstr(m_period);
    QCoro::Task<void> posting = post(std::move(fields));
    co_await std::move(posting);
}

QCoro::Task<void> MdGeneratePane::createManual()
{
    if (m_selection.isEmpty()) {
        mdkit::toast(this, S::t(QStringLiteral("md_man_select_first")), true);
        co_return;
    }
    kjson::Object fields;
    fields["action"] = "generate_manual";
    fields["client_id"] = m_client;
    // The ids go out in the order of the selection, as numbers; `preview` sends the same ids as
    // one text such as "4,9,7", since there they are part of a query.
    kjson::Array ids;
    for (const qint64 id : std::as_const(m_selection))
        ids.push_back(id);
    fields["dn_ids"] = std::move(ids);
    QCoro::Task<void> posting = post(std::move(fields));
    co_await std::move(posting);
}

QCoro::Task<void> MdGeneratePane::preview()
{
    if (m_selection.isEmpty()) {
        mdkit::toast(this, S::t(QStringLiteral("md_man_select_first")), true);
        co_return;
    }
    QStringList ids;
    for (const qint64 id : std::as_const(m_selection))
        ids << QString::number(id);
    kjson::Object query;
    query["doc"] = "inv";
    query["op"] = "pdf_preview";
    query["client_id"] = kjson::jstr(QString::number(m_client));
    query["dn_ids"] = kjson::jstr(ids.join(u','));
    QCoro::Task<void> opening = mdkit::openFile(this, QStringLiteral("invoice-preview.pdf"), query,
                                                S::t(QStringLiteral("md_man_preview")));
    co_await std::move(opening);
}

void MdGeneratePane::search()
{
    // The selection is not emptied here; `load` prunes it to the notes the answer offers.
    m_client = 0;
    reload();
}

void MdGeneratePane::pickClient(qint64 id)
{
    m_client = id;
    // Emptied at once rather than when the answer arrives, so ticks made for the former customer
    // cannot be posted with the new id. Picking the same customer again also clears them.
    m_selection.clear();
    reload();
}

void MdGeneratePane::tick(qint64 id, bool on)
{
    // Ticking a note twice adds it once, and a new one goes to the end. No load is needed, since
    // the query does not contain the selection.
    if (on && !m_selection.contains(id))
        m_selection.append(id);
    else if (!on)
        m_selection.removeAll(id);
    render();
}

void MdGeneratePane::tickAll(bool on)
{
    // Starting from empty puts the selection in the model's order, whatever order the ticks were
    // made in. Without a model, ticking all leaves it empty.
    m_selection.clear();
    if (on && m_model) {
        for (const MdGenerateNote &dn : std::as_const(m_model->notes)) {
            const qint64 id = dn.id;
            if (!m_selection.contains(id))
                m_selection.append(id);
        }
    }
    render();
}
