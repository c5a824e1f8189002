#pragma once

#include "screens/management/model/events_page.h"
#include "screens/management/v19_frame.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace area::management {

/// The company's events: the hero with the today, upcoming, past and done counts, the choice
/// of the active events or all of them (a new choice reloads over the list shown), the events
/// (status chip and stripe in the server's colour, a live chip while one runs) or the empty
/// state, and the page on the web. A row opens the event. With an event to focus, its detail
/// opens once, after the first page shows; reloads never open it again. Owned by its navigator
/// page; UI thread.
class EventsScreen final : public V19Data {
    Q_OBJECT
public:
    explicit EventsScreen(qint64 focus = 0, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<EventsPage> &page() const { return m_page; }
    [[nodiscard]] const QString &status() const { return m_status; }
    /// Chooses "active" or "all".
    void setStatus(const QString &status);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    void openKey(const QString &key);
    void openFocus();

    qint64 m_focus;
    bool m_focusOpened = false;
    QString m_status = QStringLiteral("active");
    std::optional<EventsPage> m_page;
};

/// One event: the summary (dates, title, status, city, start, end, owner, team), its tasks
/// (each opens the route "task"), its meeting (the route "meetings"), its production checklist,
/// its first files and the page on the web. With the tab "production" the checklist comes
/// right under the summary, or, when the event has none, a button to the checklist on the web.
/// The checklist's state and kind filters change only the screen and survive reloads; a row
/// opens its sheet (`openRow`). Owned by its navigator page; UI thread.
class EventDetailScreen final : public V19Data {
    Q_OBJECT
public:
    EventDetailScreen(qint64 id, QString initialTab, QWidget *parent = nullptr);

    [[nodiscard]] qint64 id() const { return m_id; }
    [[nodiscard]] const QString &initialTab() const { return m_initialTab; }
    [[nodiscard]] const std::optional<EventDetailPage> &page() const { return m_page; }
    [[nodiscard]] const QString &stateFilter() const { return m_state; }
    [[nodiscard]] const QString &kindFilter() const { return m_kind; }
    void setStateFilter(const QString &state);
    void setKindFilter(const QString &kind);
    /// Opens the sheet of the checklist row with `id`.
    void openRow(const QString &id);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    [[nodiscard]] QWidget *buildProduction(const Production &production);
    QCoro::Task<void> showRow(ProductionRow row, V19Labels labels);

    qint64 m_id;
    QString m_initialTab;
    QString m_state = QStringLiteral("all");
    QString m_kind;
    std::optional<EventDetailPage> m_page;
};

/// The sheet of one checklist row: the title, the kind, status, priority and overdue chips,
/// the day, the owner and the quantity, the details as selectable text and, for a row linked
/// to a task, the button that opens it ("event_row_open_task": the sheet closes with the task's
/// id). Owned by its overlay; UI thread.
class EventRowSheet final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 16;
    static constexpr qreal kTitlePx = 17;
    static constexpr qreal kDetailsPx = 14;
    static constexpr qreal kDetailsLineHeight = 1.5;
    static constexpr int kButtonHeight = 44;

    EventRowSheet(const ProductionRow &row, const V19Labels &labels, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

private:
    QWidget *m_form = nullptr;
};

} // namespace area::management
