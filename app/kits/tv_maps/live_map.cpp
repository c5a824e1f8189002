/*
 * Runs the live map view: keeps the UI state (company, tab, folds, searches), turns each loaded
 * page into records and line lists, and routes remote and hardware keys to them. A page arrives in
 * onData, which rebuilds the list specs; relayout cuts those into the entries held in m_lines, and
 * registerLines turns the entries into the cells the remote cursor walks. Most user choices change
 * a member, store it through saveUi and ask for a redraw with refreshLines; a company change also
 * reloads. The pagers in m_pagers are shared by the tick, the search, the remote paging and the
 * layout. The functions at the end let a host use the view through a plain QWidget pointer.
 */
#include "kits/tv_maps/live_map.h"
#include "kits/tv_maps/live_map_map.h"
#include "kits/tv_maps/tv_maps.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/json_read.h"
#include "core/timers.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::chrono::milliseconds kScopeCheck{300};
// The fallback interval handed to ms("page_ms") in onTick: 10000 is reached after ten ticks of
// 1000.
constexpr qint64 kPageMs = 10000;
// The share of the zone's height offered to the alerts list, its head included: a zone of 1000
// offers it 300.
constexpr double kAlertsShare = 0.3;

const QString kTabs = QStringLiteral("tabs");
const QString kAlerts = QStringLiteral("alerts");
const QString kDrivers = QStringLiteral("drivers");
const QString kOnline = QStringLiteral("online");
const QString kCompanies = QStringLiteral("companies");

// QHash iterates in no stable order, so the keys are sorted first and equal flags are inserted in
// the same order each time.
kjson::Object flagsJson(const QHash<QString, bool> &flags)
{
    QStringList keys = flags.keys();
    keys.sort();
    kjson::Object out;
    for (const QString &key : keys)
        out[kjson::jstr(key).c_str()] = flags.value(key);
    return out;
}

} // namespace

// Holds the keys of tabKeys plus the alerts. Loops over this list test tabKeys as well, because of
// the tab lists only the one in m_tab is on show, while the alerts do not depend on the tab.
const QStringList &LiveMapView::listKeys()
{
    static const QStringList keys{kDrivers, kOnline, kCompanies, kAlerts};
    return keys;
}

const QStringList &LiveMapView::tabKeys()
{
    static const QStringList keys{kDrivers, kOnline, kCompanies};
    return keys;
}

// Read from the resource on the first call and kept for the program's life, so the returned
// reference stays valid.
const QHash<QString, QStringList> &LiveMapView::mapCopy()
{
    static const QHash<QString, QStringList> copy =
        vaduReadCopy(QStringLiteral(":/kits/tv/live_map_texts.json"));
    return copy;
}

// The base class is initialised before m_options, so options.controller is read before options is
// moved away. The key filter sits on the whole application, and only when the view is not
// embedded; m_filterInstalled remembers that for the destructor.
LiveMapView::LiveMapView(LiveMapSource *source, QString lang, VaduHost host,
                         LiveMapViewOptions options, QWidget *parent)
    : V2View(source, std::move(lang), std::move(host), options.controller, parent), m_src(source),
      m_options(std::move(options))
{
    setObjectName(QStringLiteral("LiveMapView"));
    // The frame's background brush covers every pixel a paint exposes: the viewport's own fill
    // under it would be one more pass over the whole wall at every rebuild.
    frame()->viewport()->setAutoFillBackground(false);
    installAccessibility();
    // The first load already asks for the start company: the kit starts its loop at the first
    // show, after this.
    m_company = m_options.startCompany;
    if (m_src)
        m_src->company = m_company;
    // Started only after m_company is set, because applyUi compares the stored choice with it.
    kDetach(loadUi(), QStringLiteral("reading the live map's settings"));
    if (!m_options.embedded) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
}

LiveMapView::~LiveMapView()
{
    if (m_filterInstalled)
        qApp->removeEventFilter(this);
}

// The version also rises on a palette change, so whoever compares dataVersion() sees a difference
// although the page is the same. An unchanged palette leaves it alone; configure runs in both
// cases.
void LiveMapView::applyUpdate(const QString &lang, bool dark)
{
    const bool newDark = dark != m_options.dark;
    m_options.dark = dark;
    if (newDark)
        ++m_dataVersion;
    configure(lang, host(), m_options.controller);
}

bool LiveMapView::mounted() const
{
    return isVisible();
}

// An unknown key gives a shared empty list, so the reference is valid either way. A reference to a
// real list lasts only until m_lines is changed.
const QList<LmEntry> &LiveMapView::lines(const QString &key) const
{
    static const QList<LmEntry> none;
    const auto found = m_lines.constFind(key);
    return found == m_lines.constEnd() ? none : *found;
}

// The subscript inserts a default pager for a new key. That insertion can move the others, so do
// not keep a returned reference across a call with another key or across setCompany, which clears
// the hash.
LmPager &LiveMapView::st(const QString &key)
{
    return m_pagers[key];
}

// ---- the stored UI state

std::optional<kjson::Object> LiveMapView::decodeUi(const QString &text)
{
    // Text such as "[]" parses but is no object and gives an empty object; text that does not
    // parse gives nullopt, and loadUi then applies nothing.
    const std::optional<kjson::Value> root = kjson::parse(text.toUtf8());
    if (!root)
        return std::nullopt;
    return root->is_object() ? root->as_object() : kjson::Object();
}

// Reads the stored state once, from the constructor. A missing reader, a failed read or empty text
// leaves the defaults in place, and m_uiLoaded is still set so that later choices can be saved.
QCoro::Task<void> LiveMapView::loadUi()
{
    const QPointer<LiveMapView> self(this);
    std::optional<QString> text;
    if (m_options.store.read) {
        QCoro::Task<std::optional<QString>> reading = m_options.store.read();
        KOutcome<std::optional<QString>> outcome = co_await kAttempt(std::move(reading));
        // The view may have been destroyed while the read was waiting, so no member may be touched
        // before this check.
        if (!self)
            co_return;
        if (outcome.ok())
            text = outcome.take();
    }
    if (text && !text->isEmpty()) {
        if (const std::optional<kjson::Object> ui = decodeUi(*text))
            applyUi(live_map::UiState::fromJson(*ui));
    }
    m_uiLoaded = true;
    if (mounted())
        refreshLines();
}

void LiveMapView::applyUi(const live_map::UiState &ui)
{
    m_collapsed = ui.collapsed;
    m_groupOpen = ui.groupOpen;
    m_bare = ui.bare;
    // A stored tab outside tabKeys is ignored, which keeps m_tab a valid list key for the layout
    // and the cursor.
    if (tabKeys().contains(ui.tab))
        m_tab = ui.tab;
    if (!ui.company)
        return;
    // A stored selection applies only to a view opened for the same start company.
    const QString chosen = ui.company->chosen;
    // If the state was stored under start company "a" and the view now starts with "b", the stored
    // choice is dropped and "b" stays.
    if (ui.company->source != m_options.startCompany || chosen == m_company)
        return;
    m_company = chosen;
    if (m_src)
        m_src->company = chosen;
    reload();
}

// The start company is written next to the chosen one because applyUi needs it to decide whether
// the choice still applies. Open searches and queries are not part of the text.
QString LiveMapView::uiText() const
{
    kjson::Object co;
    co["src"] = kjson::jstr(m_options.startCompany);
    co["v"] = kjson::jstr(m_company);
    kjson::Object ui;
    ui["c"] = flagsJson(m_collapsed);
    ui["g"] = flagsJson(m_groupOpen);
    ui["bare"] = m_bare;
    ui["tab"] = kjson::jstr(m_tab);
    ui["co"] = std::move(co);
    return QString::fromUtf8(kjson::serialize(ui));
}

void LiveMapView::saveUi()
{
    // Until loadUi has finished, the members may still hold defaults, and writing them would
    // overwrite the stored state before it was applied.
    if (!m_uiLoaded || !m_options.store.write)
        return;
    // Not awaited: the last write wins.
    QCoro::Task<void> writing = m_options.store.write(uiText());
    kDetach(kAttempt(std::move(writing)), QStringLiteral("storing the live map's settings"));
}

// ---- data

void LiveMapView::reload()
{
    kDetach(load(true), QStringLiteral("loading the live map"));
}

// Takes over a new page: parses it, rebuilds the specs, serves a waiting panel request and arms
// the company check.
void LiveMapView::onData()
{
    // The page's frame and dock values are read before the lists, which may refuse the page.
    live_map::LiveMapPage page = live_map::LiveMapPage::fromJson(*response(), p());
    m_records.read(p());
    // Assigned only after the records have been read, so a page refused there by an exception
    // leaves the former m_page in place.
    m_page = std::move(page);
    ++m_dataVersion;
    m_records.buildSpecs(t(QStringLiteral("g_core")));
    if (m_pendingOpen) {
        // The request is taken out before it is served, so it runs once, and one that
        // openWhenShown stores anew is not wiped afterwards.
        const auto [kind, key] = *std::exchange(m_pendingOpen, std::nullopt);
        openWhenShown(kind, key);
    }
    if (m_page.scopeCompany != m_company) {
        // The first answer after a start or a company change may still be the former
        // company's.
        const QPointer<LiveMapView> self(this);
        KTimers::singleShot(kScopeCheck, this, [self] {
            if (self)
                self->scopeCheck();
        });
    }
}

// Runs 300 ms after a page for another company. If m_page has caught up by then nothing happens;
// otherwise the reload's answer passes through onData, which can arm the check again.
void LiveMapView::scopeCheck()
{
    if (!mounted() || !response())
        return;
    if (m_page.scopeCompany != m_company)
        reload();
}

// Counts 1000 ms per call and turns the visible, unfolded lists once the interval is reached. The
// result tells whether a list turned.
bool LiveMapView::onTick()
{
    if (held()) {
        // A hold drops the time already counted, so a full interval passes after it ends before a
        // list turns.
        m_pageTickMs = 0;
        return false;
    }
    m_pageTickMs += 1000;
    if (m_pageTickMs < ms("page_ms", kPageMs))
        return false;
    m_pageTickMs = 0;
    bool changed = false;
    if (m_bare)
        return false;
    for (const QString &key : listKeys()) {
        if (tabKeys().contains(key) && key != m_tab)
            continue;
        if (m_collapsed.value(key))
            continue;
        // lmTick stands left of the || so that it runs for each list; the other way round, the
        // first list that turned would keep the later ones from ticking.
        changed = lmTick(st(key)) || changed;
    }
    return changed;
}

// Automatic paging would pull the results away under someone searching, so an open field or a
// standing query in any list asks for a hold.
bool LiveMapView::extraHold() const
{
    for (auto it = m_searchOpen.cbegin(); it != m_searchOpen.cend(); ++it) {
        if (it.value())
            return true;
    }
    for (const LmPager &pager : m_pagers) {
        if (!pager.norm.isEmpty())
            return true;
    }
    return false;
}

// ---- choices

QList<std::pair<QString, QString>> LiveMapView::selector() const
{
    // The all-companies entry with its empty key is there even before the first page, so sideKey
    // and companyLabel have at least one entry. An entry flagged both demo and test is labelled
    // demo.
    QList<std::pair<QString, QString>> out{{QString(), t(QStringLiteral("all_companies"))}};
    if (!response())
        return out;
    for (const live_map::SelectorEntry &entry : m_page.selector) {
        QString label = entry.name;
        if (entry.demo)
            label += QStringLiteral(" · ") + t(QStringLiteral("demo"));
        else if (entry.test)
            label += QStringLiteral(" · ") + t(QStringLiteral("test"));
        out.append({entry.key, label});
    }
    return out;
}

QString LiveMapView::companyLabel() const
{
    for (const auto &[key, label] : selector()) {
        if (key == m_company)
            return label;
    }
    return t(QStringLiteral("all_companies"));
}

// The source gets the new key before the reload, which must ask for the new company. Pagers and
// cursor are dropped because their pages, queries and lines belong to the former company's lists.
// The specs are rebuilt from the records at hand, so the view can redraw before the answer comes.
void LiveMapView::setCompany(const QString &key, bool save)
{
    if (key == m_company)
        return;
    m_company = key;
    if (m_src)
        m_src->company = key;
    m_pagers.clear();
    if (m_map)
        m_map->reset();
    clearCursor();
    if (response())
        m_records.buildSpecs(t(QStringLiteral("g_core")));
    if (save)
        saveUi();
    refreshLines();
    reload();
}

void LiveMapView::toggleBare()
{
    m_bare = !m_bare;
    saveUi();
    refreshLines();
}

void LiveMapView::setTab(const QString &key)
{
    if (!tabKeys().contains(key) || key == m_tab)
        return;
    hold();
    m_tab = key;
    // The cursor is dropped only if it stands in a tab list, since the former tab's list loses its
    // lines. On the tab bar or in the alerts it stays.
    if (const std::optional<V2Cursor> &at = cursor(); at && tabKeys().contains(at->block))
        clearCursor();
    saveUi();
    refreshLines();
}

void LiveMapView::toggleCollapse(const QString &key)
{
    hold();
    m_collapsed.insert(key, !m_collapsed.value(key));
    saveUi();
    refreshLines();
}

void LiveMapView::toggleGroup(const QString &list, const QString &group)
{
    hold();
    LmPager &pager = st(list);
    // Flips pager.opened, the state the group was last laid out with, rather than m_groupOpen,
    // which has no entry for a group the user never touched. The key joins both names, as in
    // "drivers:x", because lists can share group keys.
    m_groupOpen.insert(list + QLatin1Char(':') + group, !pager.opened.value(group));
    pager.groupPage.insert(group, 0);
    saveUi();
    refreshLines();
}

// Opening makes the list visible first: it selects the list's tab and unfolds it, storing each
// change. Closing empties the query, so a closed search leaves no filter behind.
void LiveMapView::showSearch(const QString &key, bool open)
{
    if (open && tabKeys().contains(key) && key != m_tab) {
        m_tab = key;
        saveUi();
    }
    if (open && m_collapsed.value(key)) {
        m_collapsed.insert(key, false);
        saveUi();
    }
    m_searchOpen.insert(key, open);
    if (open) {
        // The field takes the keys once it is placed again.
        m_focusQuery = key;
    } else {
        m_focusQuery.clear();
        LmPager &pager = st(key);
        QGraphicsProxyWidget *proxy = m_queryProxies.value(key);
        auto *edit = proxy ? qobject_cast<QLineEdit *>(proxy->widget()) : nullptr;
        // The field's own text is tested too, as it may hold characters that never reached the
        // pager.
        if (!pager.norm.isEmpty() || !pager.query.isEmpty() || (edit && !edit->text().isEmpty())) {
            pager.query.clear();
            pager.norm.clear();
            pager.resetPages();
            if (edit) {
                // The pager is already emptied above, so the field is cleared without emitting its
                // change signals.
                const QSignalBlocker quiet(edit);
                edit->clear();
            }
        }
        if (edit && edit->hasFocus())
            edit->clearFocus();
        if (proxy && proxy->hasFocus())
            proxy->clearFocus();
    }
    refreshLines();
}

void LiveMapView::setQuery(const QString &key, const QString &text)
{
    hold();
    LmPager &pager = st(key);
    pager.query = text;
    // The raw text is kept for the field, while the layout matches on the normalised form. The
    // pages are reset because the old page number may not exist among the fewer matches.
    pager.norm = lmNorm(text);
    pager.resetPages();
    refreshLines();
}

// ---- keys

bool LiveMapView::eventFilter(QObject *watched, QEvent *event)
{
    // Escape in a search field closes that search and goes no further (not to the kit's back,
    // not to the screen's Escape).
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        // Qt sends ShortcutOverride before the key press itself. Both are swallowed, but only the
        // press closes the search, so one Escape acts once.
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (key.key() == Qt::Key_Escape) {
            for (auto it = m_queryProxies.cbegin(); it != m_queryProxies.cend(); ++it) {
                if (!it.value() || it.value()->widget() != watched)
                    continue;
                event->accept();
                if (event->type() == QEvent::KeyPress)
                    showSearch(it.key(), false);
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress && !m_options.embedded &&
        onHwKey(static_cast<const QKeyEvent &>(*event)))
        return true;
    return V2View::eventFilter(watched, event);
}

// Each test guards against a key meant for something else: another window, an open panel, a
// shortcut with a modifier, or typing in a field. Auto-repeat is refused so that holding "p" does
// not flicker between the modes.
bool LiveMapView::onHwKey(const QKeyEvent &event)
{
    if (m_options.embedded || event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    // Shown in the active window only.
    if (!isVisible() || !window()->isActiveWindow())
        return false;
    if (modalRequest() || !response())
        return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return false;
    if (vaduEditingText(frame()->scene()) || qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        return false;
    const QString text = event.text();
    if (text == QLatin1String("p") || text == QLatin1String("P")) {
        toggleBare();
        return true;
    }
    if (text == QLatin1String("/")) {
        // Searches the online list when its tab is open; from the drivers or companies tab it
        // opens the drivers' search.
        showSearch(m_tab == kOnline ? kOnline : kDrivers, true);
        return true;
    }
    return false;
}

QStringList LiveMapView::firstOrder() const
{
    return {m_tab, kTabs, kAlerts};
}

// The tab bar lies above the current list and the alerts to the left of both. An empty result
// means that this view names no neighbour for the key.
QString LiveMapView::nav(const QString &block, VaduKey key) const
{
    if (block == kTabs) {
        if (key == VaduKey::down)
            return m_tab;
        if (key == VaduKey::left)
            return kAlerts;
    } else if (block == m_tab) {
        if (key == VaduKey::up)
            return kTabs;
        if (key == VaduKey::left)
            return kAlerts;
    } else if (block == kAlerts) {
        if (key == VaduKey::right)
            return m_tab;
        if (key == VaduKey::up)
            return kTabs;
    }
    return {};
}

bool LiveMapView::sideKey(VaduKey key)
{
    const QList<std::pair<QString, QString>> entries = selector();
    const int n = int(entries.size());
    if (n < 2)
        return false;
    int i = 0;
    for (int j = 0; j < n; ++j) {
        if (entries[j].first == m_company) {
            i = j;
            break;
        }
    }
    // Adding n before the second remainder keeps the index positive, as C++ gives -1 % 3 = -1:
    // with three entries, left from 0 gives (-1 + 3) % 3 = 2, the last one. A selected company
    // missing from the entries counts as index 0.
    const int next = ((key == VaduKey::right ? i + 1 : i - 1) % n + n) % n;
    setCompany(entries[next].first);
    return true;
}

// Up and down turn a page only when no line with cells is left in that direction; otherwise the
// kit moves the cursor. The specs test limits this to the lists and leaves the tab bar out.
bool LiveMapView::remoteKey(VaduKey key)
{
    const std::optional<V2Cursor> &at = cursor();
    if (response() && !modalRequest() && at && (key == VaduKey::up || key == VaduKey::down) &&
        m_records.specs.contains(at->block)) {
        const V2Block *b = findBlock(at->block);
        if (b && at->line >= 0 && at->line < b->lines.size()) {
            const int dir = key == VaduKey::down ? 1 : -1;
            bool further = false;
            for (int i = at->line + dir; i >= 0 && i < b->lines.size(); i += dir) {
                if (!b->lines[i].cells.isEmpty()) {
                    further = true;
                    break;
                }
            }
            // A copy, because the reference from cursor() may change under the calls below.
            const V2Cursor here = *at;
            if (!further && pageBy(here.block, here.line, dir)) {
                hold();
                keepCursor();
                // The new lines do not exist until the next layout, so the jump is parked here and
                // registerLines carries it out. The flag is true when paging upward.
                m_pendingCursor = std::pair{here.block, dir < 0};
                refreshLines();
                return true;
            }
        }
    }
    return V2View::remoteKey(key);
}

// ---- the lists' layout

int LiveMapView::minRows() const
{
    return response() ? m_page.minRows : 3;
}

// Fills m_lines before calling registerLines, which reads it. With listH 600, a tab bar of 40 and
// a head of 30, the list is offered 560, loses 32 to its head and gap, and gets a body of 528. If
// listH is not positive, the tab lists are left as they were and have no height in the result.
QHash<QString, double> LiveMapView::relayout(const LmMetrics &lmm, double listH, double zoneH)
{
    QHash<QString, double> out;
    if (!response())
        return out;
    const int rows = minRows();
    const auto chrome = [&](const QString &key) {
        return lmm.headH() + 2 + (m_searchOpen.value(key) ? lmm.searchH() : 0);
    };
    const auto fit = [&](const QString &key, double avail) {
        const auto spec = m_records.specs.constFind(key);
        // A folded list, and an alerts list without items, shows its head alone: no entries and a
        // body of 0.
        if (m_collapsed.value(key) ||
            (key == kAlerts && (spec == m_records.specs.constEnd() || spec->items.isEmpty()))) {
            out.insert(key, 0);
            m_lines[key].clear();
            return chrome(key);
        }
        const LmSpec empty;
        const LmSpec &list = spec == m_records.specs.constEnd() ? empty : *spec;
        LmPager &pager = st(key);
        const QString norm = pager.norm;
        // With no query norm is empty, and QString::contains finds an empty string in any text, so
        // each item matches.
        const LmMatch match = [&norm](const LmItem &item) { return item.text.contains(norm); };
        // However little height remains, the body is offered at least one row.
        const double body = std::max(lmm.row(), avail - chrome(key));
        LmLayout layout =
            lmLayoutList(list, pager, match, rows, m_groupOpen, body, lmm.gh(), lmm.row());
        m_lines[key] = std::move(layout.entries);
        out.insert(key, layout.height);
        return chrome(key) + layout.height;
    };
    if (listH > 0) {
        for (const QString &key : tabKeys()) {
            if (key == m_tab)
                continue;
            out.insert(key, 0);
            m_lines[key].clear();
        }
        fit(m_tab, listH - lmm.tabH());
    }
    fit(kAlerts, kAlertsShare * zoneH);
    registerLines(lmm);
    return out;
}

// The keys are copied into the closures and the view is held by a QPointer, so a tap stays valid
// after the records were replaced or the view is gone.
QList<std::function<void()>> LiveMapView::opensOf(const QString &key, const LmItem &item)
{
    const QPointer<LiveMapView> self(this);
    if (key == kDrivers) {
        const QString driver = item.driver ? item.driver->key : QString();
        return {[self, driver] {
            if (self)
                self->openDriver(driver);
        }};
    }
    if (key == kOnline) {
        const QString person = item.person ? item.person->key : QString();
        return {[self, person] {
            if (self)
                self->openOnline(person);
        }};
    }
    if (key == kCompanies) {
        // A company line's group key is its record's key.
        const QString company = item.company;
        const auto detail = [self, company] {
            if (self)
                self->openCompany(company);
        };
        if (item.kind != QLatin1String("act"))
            return {detail};
        // The cell order counts: the first selects the company, or goes back to all companies if
        // it is selected when tapped, and the second opens its panel.
        return {[self, company] {
                    if (self)
                        self->setCompany(company == self->company() ? QString() : company);
                },
                detail};
    }
    const QString driver = item.alert ? item.alert->driver : QString();
    const QString company = item.alert ? item.alert->company : QString();
    return {driverOrCompanyTap(driver, company)};
}

void LiveMapView::registerLines(const LmMetrics &lmm)
{
    for (const QString &key : listKeys()) {
        QList<V2Line> made;
        const bool shown =
            !m_bare && !(tabKeys().contains(key) && key != m_tab) && !m_collapsed.value(key);
        if (shown) {
            const QPointer<LiveMapView> self(this);
            for (const LmEntry &entry : lines(key)) {
                V2Line line;
                if (const auto *head = std::get_if<LmHead>(&entry)) {
                    line.height = lmm.gh();
                    const QString group = head->group.key;
                    line.cells = {[self, key, group] {
                        if (self)
                            self->toggleGroup(key, group);
                    }};
                } else if (const auto *row = std::get_if<LmRow>(&entry)) {
                    line.height = lmm.row();
                    line.cells = opensOf(key, row->item);
                } else {
                    line.height = lmm.row();
                }
                made.append(std::move(line));
            }
        }
        // Lists that are not shown are registered with no lines, so the cursor finds no cells in
        // them.
        block(key).layout(std::move(made), 1e9);
    }
    QList<V2Line> tabs;
    if (!m_bare) {
        V2Line line;
        line.height = lmm.tabH();
        const QPointer<LiveMapView> self(this);
        for (const QString &key : tabKeys()) {
            line.cells.append([self, key] {
                if (self)
                    self->setTab(key);
            });
        }
        tabs.append(std::move(line));
    }
    block(kTabs).layout(std::move(tabs), 1e9);

    // A jump parked by remoteKey is used up here even if the block has no line with cells, so it
    // cannot fire at a later layout.
    if (m_pendingCursor) {
        const auto [id, upward] = *std::exchange(m_pendingCursor, std::nullopt);
        if (const V2Block *b = findBlock(id)) {
            const bool any = std::any_of(b->lines.cbegin(), b->lines.cend(),
                                         [](const V2Line &l) { return !l.cells.isEmpty(); });
            if (any)
                cursorTo(id, upward);
        }
    }
    // Read after the jump above, so the check covers the cursor's new place. It must stand on a
    // line with cells, and a list that shrank or changed can break that.
    const std::optional<V2Cursor> &at = cursor();
    if (at && m_records.specs.contains(at->block)) {
        const V2Cursor here = *at;
        const V2Block *b = findBlock(here.block);
        const QList<V2Line> none;
        const QList<V2Line> &ls = b ? b->lines : none;
        if (here.line >= 0 && here.line < ls.size() && !ls[here.line].cells.isEmpty())
            return;
        std::optional<int> found;
        for (int i = std::min(here.line, int(ls.size()) - 1); i >= 0; --i) {
            if (!ls[i].cells.isEmpty()) {
                found = i;
                break;
            }
        }
        if (!found) {
            for (int i = 0; i < ls.size(); ++i) {
                if (!ls[i].cells.isEmpty()) {
                    found = i;
                    break;
                }
            }
        }
        if (found)
            setCursor(V2Cursor{here.block, 0, *found});
        else
            clearCursor();
    }
}

// Turns the window of the group the line belongs to, found by walking up to the nearest head, and
// only at that group's end the page of the list. In a group of three windows, down goes from 0 to
// 1 to 2, and the next down turns the page. Unlike pageClick it does not wrap round.
bool LiveMapView::pageBy(const QString &key, int line, int dir)
{
    LmPager &pager = st(key);
    const QList<LmEntry> &entries = lines(key);
    for (int i = std::min(line, int(entries.size()) - 1); i >= 0; --i) {
        const auto *head = std::get_if<LmHead>(&entries[i]);
        if (!head)
            continue;
        const QString group = head->group.key;
        const int windows = pager.groupPages.value(group, 1);
        if (windows > 1) {
            const int p = pager.groupPage.value(group, 0);
            if (dir > 0 && p < windows - 1) {
                pager.groupPage.insert(group, p + 1);
                return true;
            }
            if (dir < 0 && p > 0) {
                pager.groupPage.insert(group, p - 1);
                return true;
            }
        }
        break;
    }
    if (dir > 0 && pager.page < pager.pages - 1) {
        ++pager.page;
        pager.cycled.clear();
        return true;
    }
    if (dir < 0 && pager.page >= 1) {
        --pager.page;
        pager.cycled.clear();
        return true;
    }
    return false;
}

QMargins LiveMapView::fitPadding(const LmMetrics &lmm, double w, double h) const
{
    double left = std::max(lmm.toolBtn() + lmm.gap() + 24, 40.0);
    double top = 40;
    double right = 40;
    double bottom = 40;
    if (!m_bare) {
        const double k = m_collapsed.value(QStringLiteral("kpis")) ? lmm.colBtn() + 8 : lmm.kpH();
        top = std::max(k + lmm.gap() + 24, 40.0);
        right = std::max(lmm.railW() + lmm.gap() + 24, 40.0);
        bottom = std::max(lmm.gap() + lmm.lgH() + 24, 40.0);
    }
    // Opposite paddings may take at most 65 % of a side, so some map stays free. With w = 400,
    // left 100 and right 300, the limit is 260, f is 0.65 and the paddings become 65 and 195.
    if (left + right > 0.65 * w) {
        const double f = 0.65 * w / (left + right);
        left *= f;
        right *= f;
    }
    if (top + bottom > 0.65 * h) {
        const double f = 0.65 * h / (top + bottom);
        top *= f;
        bottom *= f;
    }
    // std::lround rounds halves away from zero.
    return {int(std::lround(left)), int(std::lround(top)), int(std::lround(right)),
            int(std::lround(bottom))};
}

// ---- the face

QWidget *vaduLiveMapView(LiveMapSource *source, const QString &lang, const VaduHost &host,
                         LiveMapViewOptions options, QWidget *parent)
{
    return new LiveMapView(source, lang, host, std::move(options), parent);
}

bool vaduLiveMapUpdate(QWidget *view, const QString &lang, bool dark)
{
    // qobject_cast gives null for a null pointer as well as for another kind of widget, and both
    // are answered with false.
    auto *map = qobject_cast<LiveMapView *>(view);
    if (!map)
        return false;
    map->applyUpdate(lang, dark);
    return true;
}

bool vaduLiveMapOpen(QWidget *view, const QString &kind, const QString &key)
{
    auto *map = qobject_cast<LiveMapView *>(view);
    if (!map)
        return false;
    // The true returned after this says only that the widget is a live map: the panel may still
    // wait for the first page, and an unknown key opens none.
    map->openWhenShown(kind, key);
    return true;
}
