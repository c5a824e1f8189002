/*
 * Takes in the outcome of each load and the reader's choices, and emits `changed` so that views
 * redraw. A load runs `beginLoad`, then `applyModel` or `applyFailure`; after `close` those last
 * two return without touching anything. The query is both input and output: it starts from the
 * route, and an answer may write filter values back into it for the next load. Search texts are
 * cached per block and belong to one model, so they go whenever the model goes.
 */
#include "screens/pages/native_page_state.h"

#include "core/api_error.h"
#include "screens/pages/native_page_table_model.h"

#include <QRegularExpression>

NativePageState::NativePageState(QString page, const kjson::Object &routeQuery, QString label,
                                 QObject *parent)
    : QObject(parent), m_page(std::move(page)), m_label(std::move(label)), m_q(queryOf(routeQuery))
{
    // The search field opens with the route's "q", read from the already filtered query.
    m_searchText = kjson::plainStr(kjson::at(m_q, "q"));
}

void NativePageState::removeKey(kjson::Object &map, std::string_view key)
{
    if (!map.contains(key))
        return;
    // A plain erase moves the last entry into the gap; the query's order is what is sent.
    kjson::Object kept;
    for (const auto &entry : map)
        if (entry.key() != key)
            kept[entry.key()] = entry.value();
    map = std::move(kept);
}

kjson::Object NativePageState::queryOf(const kjson::Object &routeQuery)
{
    kjson::Object query = routeQuery;
    removeKey(query, "page");
    return query;
}

const area::pages::NativePage &NativePageState::modelOrEmpty() const
{
    // The shared empty page lets the getters return references even without a model; a reference
    // into the real model ends with the next answer.
    static const area::pages::NativePage kEmpty;
    return m_model ? *m_model : kEmpty;
}

std::optional<bool> NativePageState::collapsed(const QString &section) const
{
    const auto it = m_collapsed.constFind(section);
    if (it == m_collapsed.constEnd())
        return std::nullopt;
    return *it;
}

QString NativePageState::title() const
{
    const QString title = modelOrEmpty().title.value_or(QString());
    return title.isEmpty() ? m_label : title;
}

const QList<area::pages::NativePageAction> &NativePageState::actions() const
{
    return modelOrEmpty().actions;
}

const QString &NativePageState::webUrl() const
{
    return modelOrEmpty().webUrl;
}

// The model and the last error stay in place while loading, so the old content can remain on show.
void NativePageState::beginLoad()
{
    m_loading = true;
    Q_EMIT changed();
}

void NativePageState::applyModel(area::pages::NativePage model)
{
    if (m_closed)
        return;
    static const QRegularExpression kName(QStringLiteral("^[a-z][a-z0-9_]*$"));
    for (const area::pages::NativePageFilter &filter : model.filters) {
        if (!filter.authoritative || !filter.stringValue)
            continue;
        if (filter.name == QLatin1String("page") || !kName.match(filter.name).hasMatch())
            continue;
        m_q[kjson::jstr(filter.name)] = kjson::jstr(*filter.stringValue);
    }
    m_model = std::move(model);
    // Block indexes repeat from one answer to the next, so texts kept here would filter the new
    // rows by old content.
    m_searchTexts.clear();
    m_error = nullptr;
    m_loading = false;
    Q_EMIT changed();
}

void NativePageState::applyFailure(std::exception_ptr error)
{
    if (m_closed)
        return;
    m_error = error;
    m_loading = false;
    // Rethrowing is how the stored error's type is found; errors other than `KApiError` leave the
    // model alone.
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &apiError) {
        const int status = apiError.status();
        if (status == 401 || status == 403 || status == 404 || status == 410) {
            m_model.reset();
            m_searchTexts.clear();
        }
    } catch (...) {
    }
    Q_EMIT changed();
}

// The pointer leads into the cache: use it before asking for another block, since an insertion can
// move the entries.
const QStringList *NativePageState::searchTexts(qint64 block, const kjson::Object &table)
{
    if (m_rowFilter.trimmed().isEmpty())
        return nullptr;
    auto found = m_searchTexts.find(block);
    if (found == m_searchTexts.end())
        found = m_searchTexts.insert(block, npt::searchTexts(table));
    return &*found;
}

// Setting the same value emits nothing, so a listener that writes the value back does not loop.
void NativePageState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

void NativePageState::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

void NativePageState::setRowFilter(const QString &filter)
{
    if (m_rowFilter == filter)
        return;
    m_rowFilter = filter;
    Q_EMIT changed();
}

void NativePageState::setSort(std::optional<NativePageSort> sort)
{
    if (m_sort == sort)
        return;
    m_sort = std::move(sort);
    Q_EMIT changed();
}

void NativePageState::setCollapsed(const QString &section, bool collapsed)
{
    m_collapsed.insert(section, collapsed);
    Q_EMIT changed();
}

void NativePageState::close()
{
    m_closed = true;
}
