#pragma once

#include "screens/office_workflows/model/dadi_events_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>

#include <optional>

class KSearchField;
class NativeFormFields;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class WorkflowBody;

/// The company's events: a banner with the add button (when the user may create), the
/// upcoming / past / all chips with their counts, a local search over title, city and owner,
/// and one card per event with its status, place, dates, owner and metric chips. "Show
/// details" opens the event's page, the add button the editor; the list loads again when they
/// close. With an `initialId` the first successful load opens that event, once. A failed load
/// keeps the last list and shows the failure with a retry. Every text comes from the server's
/// `copy`. Owned by its navigator page; UI thread.
class DadiEventsScreen final : public KScreen {
    Q_OBJECT
public:
    explicit DadiEventsScreen(std::optional<qint64> initialId = std::nullopt,
                              QWidget *parent = nullptr);

    [[nodiscard]] const DadiEventsPage &page() const { return m_page; }
    [[nodiscard]] const QString &filter() const { return m_filter; }
    [[nodiscard]] const QString &query() const { return m_query; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] bool loading() const { return m_loading; }
    /// The shown events, after the search.
    [[nodiscard]] QList<DadiEventRow> shownItems() const;
    /// Chooses a filter and loads its list (the shown one stays until the answer).
    void setFilter(const QString &filter);
    /// Sets the search text and shows the matching events (no request).
    void setQuery(const QString &query);
    /// Opens an event's page (or, with `edit`, the editor; no id: a new event) and loads the
    /// list again once it closed.
    QCoro::Task<void> open(std::optional<qint64> id, bool edit = false);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    [[nodiscard]] QString c(const char *key) const;
    void render();
    void fillList();
    QWidget *eventCard(const DadiEventRow &item);

    std::optional<qint64> m_initialId;
    bool m_openedInitial = false;
    DadiEventsPage m_page;
    QString m_filter = QStringLiteral("upcoming");
    QString m_query;
    QString m_error;
    bool m_loading = true;
    KScreenFrame m_frame;
    QPointer<QVBoxLayout> m_listColumn;
    QPointer<QWidget> m_list;
};

/// The editor of one event (or a new one): the server's schema as a form over the stored
/// record, saved with every key of the record. Leaving with unsaved changes asks first; F5
/// never reloads it (typed values would be lost). Closes with true after a save. Owned by its
/// navigator page; UI thread.
class DadiEventEditScreen final : public KScreen {
    Q_OBJECT
public:
    explicit DadiEventEditScreen(std::optional<qint64> id = std::nullopt,
                                 QWidget *parent = nullptr);

    [[nodiscard]] const DadiEventEditPage &page() const { return m_page; }
    [[nodiscard]] const kjson::Object &values() const { return m_values; }
    [[nodiscard]] bool dirty() const { return m_dirty; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] const QString &error() const { return m_error; }
    /// Whether the form may be changed and saved now.
    [[nodiscard]] bool writable() const;
    [[nodiscard]] NativeFormFields *form() const { return m_form; }
    [[nodiscard]] QPushButton *saveButton() const { return m_save; }
    /// Validates and saves; closes with true when the server took it.
    QCoro::Task<void> save();
    void reloadOnTabFocus() override {}

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void showEvent(QShowEvent *event) override;

private:
    [[nodiscard]] QString c(const char *key) const;
    QCoro::Task<void> askLeave();
    void render();
    void applyForm();
    void refreshSave();

    std::optional<qint64> m_id;
    DadiEventEditPage m_page;
    kjson::Object m_values;
    bool m_loading = true;
    bool m_saving = false;
    bool m_dirty = false;
    bool m_asking = false;
    QString m_error;
    KScreenFrame m_frame;
    QPointer<NativeFormFields> m_form;
    QPointer<QPushButton> m_save;
};
