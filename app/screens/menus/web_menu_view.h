#pragma once

#include "core/json.h"
#include "screens/menus/model/menu_records.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class KSearchField;
class QScrollArea;
class QVBoxLayout;

/// The server-described web menu as one scrolling, searchable page: with an empty search the
/// favourites, the recently opened entries, "My menu" (the program's own shortcuts, the user's
/// items and the tools) and one foldable card per section; with a search the matching items.
/// A tap opens the entry through the web menu or `KNav`; holding an entry adds it to the
/// favourites or removes it. The expanded sections and groups are kept for the whole run.
///
/// Reads `KWebMenu` and `KHub` and follows them and the session; loads nothing itself except
/// the refreshes after a tap. Owned by its parent (the More screen); UI thread.
class KWebMenuView final : public QWidget {
    Q_OBJECT
public:
    /// `leading` come before the search field and `footer` after the menu (both taken over).
    explicit KWebMenuView(QList<QWidget *> leading = {}, QWidget *footer = nullptr,
                          QString activeUrl = {}, QWidget *parent = nullptr);
    ~KWebMenuView() override;

    /// A section's accent colour: by its id, else its "#rrggbb" `color`, else blue.
    [[nodiscard]] static QColor colorFor(const KMenuSection &section);
    /// Forgets the expanded sections and groups (tests).
    static void resetOpenState();

    [[nodiscard]] KSearchField *searchField() const { return m_search; }
    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString &text);
    /// Redraws from the models (also on every change of them).
    void rebuild();

private:
    void buildHome(QVBoxLayout *column);
    void buildResults(QVBoxLayout *column);
    QWidget *section(const KMenuSection &section);
    QWidget *row(const KMenuItem &item, const QString &secondLine, bool extra);
    QWidget *tiles(const QList<KMenuItem> &items, bool favourites, bool extras);
    QWidget *chips(const QList<KMenuItem> &items);
    QWidget *caption(const QString &icon, const QColor &color, const QString &text);
    [[nodiscard]] QList<KMenuItem> appExtras() const;
    void tapItem(const KMenuItem &item, bool extra);
    void toggleFavorite(const KMenuItem &item);

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    KSearchField *m_search = nullptr;
    QWidget *m_body = nullptr;
    QPointer<QWidget> m_footer;
    QString m_activeUrl;
    QString m_query;
    int m_extrasCount = 0;
};
