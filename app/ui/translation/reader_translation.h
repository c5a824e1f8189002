#pragma once

#include "core/json.h"
#include "core/reader_text.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <utility>

class KScreen;

/// Keeps a screen listening to translation events while it is on show and watching (some of
/// its records still wait for their translation), and runs the screen's silent reload of its
/// translated records when translations arrive, at most one at a time; it also runs it once
/// when the screen comes back into view while watching. A child of the screen; UI thread.
///
///     m_translations = new KReaderTranslationRefresh(this, [this] { return reloadTranslated(); });
///     m_translations->watch(m_pages.isWaiting());
class KReaderTranslationRefresh final : public QObject {
    Q_OBJECT
public:
    using Refresh = std::function<QCoro::Task<void>()>;

    KReaderTranslationRefresh(QWidget *screen, Refresh refresh);
    ~KReaderTranslationRefresh() override;

    /// Turns watching on or off (as a rule: whether records still wait).
    void watch(bool on);
    [[nodiscard]] bool watching() const { return m_watching; }
    [[nodiscard]] bool visible() const { return m_visible; }
    [[nodiscard]] bool busy() const { return m_busy; }
    /// True while the screen's callback is registered with the event hub.
    [[nodiscard]] bool listening() const;

private:
    void onVisibility(bool visible);
    void sync();
    QCoro::Task<void> onTranslations();

    QPointer<QWidget> m_screen;
    Refresh m_refresh;
    bool m_watching = false;
    bool m_visible = false;
    bool m_busy = false;
};

/// Which loaded pages of a list still hold records waiting for a translation, and the reload
/// of just those pages. Owned by a list screen; UI thread.
class KReaderTranslationPages final {
public:
    using Rows = kjson::Array;
    /// Loads one page again and answers its rows.
    using Fetch = std::function<QCoro::Task<Rows>(int page)>;
    /// Receives the fetched rows of waiting records, keyed by the text form of their "id".
    using Apply = std::function<void(const QList<std::pair<QString, kjson::Object>> &updates)>;
    using StillCurrent = std::function<bool()>;

    /// Notes the waiting records of a loaded page; page 1 starts afresh.
    void record(int page, const Rows &rows,
                const QString &pendingField = QStringLiteral("translation_pending"));
    [[nodiscard]] bool isWaiting() const { return !m_pages.isEmpty(); }
    [[nodiscard]] QSet<QString> waitingOn(int page) const;
    void clear() { m_pages.clear(); }

    /// Loads the waiting pages again, one after the other in the order they were recorded,
    /// and hands each page's updates to `apply`; stops as soon as `stillCurrent` says no. A
    /// failing fetch ends it with that failure. The pages object must outlive the call (it
    /// belongs to the screen, which `stillCurrent` checks).
    QCoro::Task<void> refresh(Apply apply, Fetch fetch, StillCurrent stillCurrent,
                              QString pendingField = QStringLiteral("translation_pending"));
    /// `refresh` for a list screen's pages: it stops once `screen` is gone, has started another
    /// load or the reader's translation choice has changed, and a failing fetch keeps the rows
    /// as they are (the next translation event tries again). Answers whether the screen is
    /// still current when it ends, so the caller may touch it and watch again.
    QCoro::Task<bool> refreshFor(KScreen *screen, Apply apply, Fetch fetch,
                                 QString pendingField = QStringLiteral("translation_pending"));

private:
    static QCoro::Task<void> refreshPages(KReaderTranslationPages *pages, Apply apply, Fetch fetch,
                                          StillCurrent stillCurrent, QString pendingField);
    static QCoro::Task<bool> refreshQuietly(KReaderTranslationPages *pages, Apply apply,
                                            Fetch fetch, StillCurrent stillCurrent,
                                            QString pendingField);
    void settle(int page, const QSet<QString> &still);

    QList<std::pair<int, QSet<QString>>> m_pages; // in recording order
};

/// Merges fetched rows into loaded ones (matched by id): the pending flag, each listed field
/// when the update has it as text, and its "<field>_original" (removed when the update has
/// none).
void updateReaderTranslationFields(kjson::Array &rows,
                                   const QList<std::pair<QString, kjson::Object>> &updates,
                                   const QStringList &fields);
/// True when any row's "translation_pending" is true.
[[nodiscard]] bool translationPending(const kjson::Array &rows);
