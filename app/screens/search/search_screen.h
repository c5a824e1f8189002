#pragma once

#include "screens/search/model/search_page.h"
#include "ui/runtime/screen.h"

#include <QList>
#include <QPointer>

#include <exception>

class KPageHero;
class KSearchField;
class KTimer;
class QLabel;
class QVBoxLayout;

/// Workspace-wide search: the server's result groups for the typed query, with a choice of
/// group, each hit opening its record through `KNav::open`. The server also sends the page's
/// texts; a query shorter than two characters only asks for them. Typing waits 450 ms after
/// the last key; Enter and the error pane's retry search again. Only the latest query's
/// answer is shown. Owned by its navigator page; UI thread.
class SearchScreen final : public KScreen {
    Q_OBJECT
public:
    explicit SearchScreen(QString initialQuery = {}, QWidget *parent = nullptr);

    /// The shortest query that is searched.
    static constexpr int kMinQuery = 2;

    [[nodiscard]] KSearchField *field() const { return m_field; }
    [[nodiscard]] const QList<SearchGroup> &groups() const { return m_groups; }
    [[nodiscard]] const QString &scopeKey() const { return m_scopeKey; }
    [[nodiscard]] bool loading() const { return m_loading; }
    /// Chooses a result group ("" for all).
    void setScopeKey(const QString &key);

    /// The title of a group: its label, the known key's module name, else "Search".
    [[nodiscard]] static QString groupLabel(const SearchGroup &group);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> search(KLoadTicket ticket, QString text, bool force);
    void startSearch(const QString &text, bool force);
    void rebuild();
    QWidget *results(const QString &query);
    [[nodiscard]] int total() const;

    QString m_initialQuery;
    KSearchField *m_field;
    QLabel *m_minHint = nullptr;
    KTimer *m_delay;
    QString m_pending;
    KPageHero *m_hero = nullptr;
    QVBoxLayout *m_column;
    QWidget *m_heroStats = nullptr;
    QWidget *m_scopeBox = nullptr;
    QPointer<QWidget> m_results;
    QList<SearchGroup> m_groups;
    SearchTexts m_texts;
    std::exception_ptr m_error;
    bool m_loading = false;
    bool m_focused = false;
    QString m_lastQuery;
    QString m_scopeKey;
};
