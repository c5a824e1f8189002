#pragma once

#include "core/json.h"
#include "screens/pages/model/native_page.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

/// The local sort of one table block: its index among the page's blocks, the column key and
/// the direction.
struct NativePageSort {
    qint64 block = -1;
    QString column;
    bool ascending = true;
    bool operator==(const NativePageSort &other) const = default;
};

/// What a server-described page shows between loads: the page key, the query of every load,
/// the last page model, the last failure, the loading and busy flags, the search text, the
/// local row filter and sort of the table blocks and the open or closed sections. Owned by its
/// screen (a child object); UI thread. `changed` follows every change.
class NativePageState final : public QObject {
    Q_OBJECT
public:
    /// `routeQuery` is the route's arguments: the query of every load is a copy without
    /// "page" (the page key is always sent from `page`). `label` is the title shown while the
    /// page model has none.
    NativePageState(QString page, const kjson::Object &routeQuery, QString label,
                    QObject *parent = nullptr);

    /// Removes `key` from `map`, the other entries keeping their order.
    static void removeKey(kjson::Object &map, std::string_view key);
    /// The route's arguments without "page".
    [[nodiscard]] static kjson::Object queryOf(const kjson::Object &routeQuery);

    [[nodiscard]] const QString &page() const { return m_page; }
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] const kjson::Object &query() const { return m_q; }
    [[nodiscard]] kjson::Object &query() { return m_q; }
    /// The last page model, or none.
    [[nodiscard]] const std::optional<area::pages::NativePage> &model() const { return m_model; }
    /// The page model, or an empty page while there is none.
    [[nodiscard]] const area::pages::NativePage &modelOrEmpty() const;
    [[nodiscard]] std::exception_ptr error() const { return m_error; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &searchText() const { return m_searchText; }
    [[nodiscard]] const QString &rowFilter() const { return m_rowFilter; }
    [[nodiscard]] const std::optional<NativePageSort> &sort() const { return m_sort; }
    /// The search texts of the rows of table block `block` of the current answer
    /// (`npt::searchTexts(table)`), made on the first keystroke that filters and kept until the
    /// next answer; none while the row filter is blank.
    [[nodiscard]] const QStringList *searchTexts(qint64 block, const kjson::Object &table);
    /// The open or closed state the user gave a section, or none.
    [[nodiscard]] std::optional<bool> collapsed(const QString &section) const;

    /// The title: the model's `title` when it is not empty, else the label.
    [[nodiscard]] QString title() const;
    /// The model's actions in the server's order.
    [[nodiscard]] const QList<area::pages::NativePageAction> &actions() const;
    /// The model's `web_url` in its text form.
    [[nodiscard]] const QString &webUrl() const;

    /// A load starts (the screen's load cycle drops the answers of older ones).
    void beginLoad();
    /// The answer of a load: stored, and the authoritative filter values that are texts copied
    /// into the query (names "^[a-z][a-z0-9_]*$" other than "page").
    void applyModel(area::pages::NativePage model);
    /// A failed load: the error is kept; 401, 403, 404 and 410 also drop the page model.
    void applyFailure(std::exception_ptr error);
    void setBusy(bool busy);
    void setSearchText(const QString &text);
    void setRowFilter(const QString &filter);
    void setSort(std::optional<NativePageSort> sort);
    void setCollapsed(const QString &section, bool collapsed);
    /// Ends a closing: later loads and answers change nothing.
    void close();
    [[nodiscard]] bool closed() const { return m_closed; }

Q_SIGNALS:
    void changed();

private:
    QString m_page;
    QString m_label;
    std::optional<area::pages::NativePage> m_model;
    std::exception_ptr m_error;
    bool m_loading = true;
    bool m_busy = false;
    kjson::Object m_q;
    QString m_searchText;
    QString m_rowFilter;
    std::optional<NativePageSort> m_sort;
    QHash<QString, bool> m_collapsed;
    QHash<qint64, QStringList> m_searchTexts; ///< of the current answer, by block
    bool m_closed = false;
};
