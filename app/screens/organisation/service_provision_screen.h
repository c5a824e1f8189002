#pragma once

#include "core/json.h"
#include "screens/organisation/model/service_provision_page.h"
#include "ui/blocks/parity_table.h"
#include "ui/kit/action_button.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class KSearchField;
class QComboBox;
class QLabel;
class QProgressBar;
class QToolButton;

/// The small rules of the service ticket list.
namespace svcprov {
/// The colour of a tag's `tag_class`: "success", "danger", "warning", anything else teal.
[[nodiscard]] QColor toneColor(const QString &tagClass);
/// Whether a summary count shows: a "danger" count only with a whole number above 0.
[[nodiscard]] bool countShown(const ServiceCount &count);
} // namespace svcprov

/// The service tickets the company handles for its clients ("service_provision"): the summary
/// chips with the web and "new" buttons, the search (text, a status menu that only chooses,
/// search and clear buttons, status chips that load at once), the tickets as a table from a
/// 900-px window (cards below) with the record assistant, view and edit buttons, and a pager.
/// Every label is the server's `labels` entry; the search text and the status are sent, the
/// server pages. The route's `q`, `status` and `page` start it.
///
/// Loads take `KScreen`'s tickets: only the newest answer is shown, and page and status follow
/// it. A failed first load shows the failed-load pane; with tickets on screen a failure is one
/// line above the panels. Owned by its navigator page; UI thread.
class ServiceProvisionScreen final : public KScreen {
    Q_OBJECT
public:
    explicit ServiceProvisionScreen(const kjson::Object &args = {}, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<ServiceProvisionPage> &page() const { return m_page; }
    [[nodiscard]] int pageNumber() const { return m_pageNumber; }
    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] QString title() const;
    /// The label lookup: the text form of `labels`' entry, "" when missing.
    [[nodiscard]] QString t(const char *key) const;
    [[nodiscard]] ParityTable *table() const { return m_table; }

Q_SIGNALS:
    void pageShown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    [[nodiscard]] QWidget *summaryPanel();
    [[nodiscard]] QWidget *searchPanel();
    [[nodiscard]] QWidget *resultsPanel();
    [[nodiscard]] QWidget *pager();
    [[nodiscard]] QList<QWidget *> rowCells(const ServiceRow &row);
    void syncControls();
    void search();
    void open(const svcprov::Destination &to);

    KScreenFrame m_frame;
    QToolButton *m_refresh = nullptr;
    KSearchField *m_search = nullptr;
    std::optional<ServiceProvisionPage> m_page;
    int m_pageNumber = 1;
    QString m_status = QStringLiteral("open");

    QPointer<QProgressBar> m_progress;
    QPointer<QComboBox> m_menu;
    QPointer<KActionButton> m_filter;
    QPointer<KActionButton> m_clear;
    QPointer<KSegmented> m_chips;
    QPointer<QToolButton> m_prev;
    QPointer<QToolButton> m_next;
    QPointer<ParityTable> m_table;
};
