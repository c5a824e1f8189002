#pragma once

#include "core/json.h"
#include "screens/outsourced/model/outsourced_page.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedLayout;
class QStandardItemModel;
class OsBtn;

/// The contact export's choice: all workers, or the workers picked from the server's contact
/// directory (asked the first time "selected" is chosen, and again by retry after a failure).
/// The picker filters by label and second line in any case, "select visible" adds the shown
/// ids, and the selection keeps the order of ticking. Download closes with the selection (or
/// an empty list for all workers) and is disabled while "selected" has nothing; cancel closes
/// with nothing. Texts are the page's "contact_export_…" texts (empty when missing). Owned by
/// its overlay; UI thread.
class OsContactExportDialog final : public QWidget {
    Q_OBJECT
public:
    explicit OsContactExportDialog(QHash<QString, QString> texts, QWidget *parent = nullptr);
    ~OsContactExportDialog() override;

    /// Shows the dialog over `context`'s window (480 wide, scrolling); completes with the
    /// chosen ids (empty: all workers) or nothing when cancelled.
    static QCoro::Task<std::optional<QList<qint64>>> ask(QWidget *context,
                                                         QHash<QString, QString> texts);

    [[nodiscard]] bool selectedScope() const { return m_selected; }
    void setSelectedScope(bool selected);
    [[nodiscard]] const QList<qint64> &selection() const { return m_selection; }
    void setFilter(const QString &text);
    void setTicked(qint64 id, bool ticked);
    void selectVisible();
    void clearSelection();
    /// The ids of the directory items the filter lets through, in order.
    [[nodiscard]] QList<qint64> visibleIds() const;
    [[nodiscard]] bool canDownload() const;
    void download();
    QCoro::Task<void> loadDirectory();

private:
    [[nodiscard]] QString text(const char *key) const;
    void refresh();
    void fillList();

    QHash<QString, QString> m_texts;
    bool m_selected = false;
    bool m_requested = false;
    bool m_loading = false;
    bool m_failed = false;
    QString m_filter;
    QList<qint64> m_selection;
    QList<OutsourcedContact> m_items;
    bool m_filling = false;

    QPushButton *m_all = nullptr;
    QPushButton *m_chosen = nullptr;
    QLabel *m_explain = nullptr;
    QWidget *m_picker = nullptr;
    QStackedLayout *m_pickerStack = nullptr;
    QWidget *m_loadingView = nullptr;
    QWidget *m_retryView = nullptr;
    QWidget *m_listPage = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_selectVisible = nullptr;
    QPushButton *m_clear = nullptr;
    QListView *m_list = nullptr;
    QStandardItemModel *m_model = nullptr;
    QLabel *m_empty = nullptr;
    QLabel *m_count = nullptr;
    OsBtn *m_download = nullptr;
};
