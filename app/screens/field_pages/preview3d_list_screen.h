#pragma once

#include "screens/field_pages/common.h"
#include "screens/field_pages/model/field_pages_model.h"

#include <QPointer>

#include <optional>

class KSearchField;
class QVBoxLayout;

namespace area::field_pages {

/// The company's shared 3D and 2D previews: the server's subtitle, a search field (applied
/// when submitted: Enter, or the clear button), five filter chips with the server's counts
/// ("all", "active", "expired", "password", "linked") and one card per item that passes both
/// (thumbnail, name, creator · size · date, status, password and link chips). An image opens in
/// the full-window picture with the user's picture header; anything else opens its address
/// through `kOpenWeb`; an item without an address does nothing. Filter and search are local and
/// survive reloads. Opened by the route "preview3d_list". Owned by its navigator page; UI thread.
class Preview3dListScreen final : public FieldPage {
    Q_OBJECT
public:
    explicit Preview3dListScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<Preview3dListPage> &page() const { return m_page; }
    [[nodiscard]] const QString &filter() const { return m_filter; }
    /// The last submitted search text, trimmed.
    [[nodiscard]] const QString &searchQuery() const { return m_query; }
    /// The items listed now.
    [[nodiscard]] QList<PreviewItem> shownItems() const;
    void setFilter(const QString &filter);
    void submitSearch(const QString &text);
    /// Opens an item as its kind says (nothing without an address).
    void openItem(const PreviewItem &item);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    void fillChips();
    void fillItems();
    [[nodiscard]] QWidget *itemCard(int index, const PreviewItem &item);

    std::optional<Preview3dListPage> m_page;
    QString m_filter = QStringLiteral("all");
    QString m_query;
    /// The search field's text, kept across reloads.
    QString m_draft;
    QPointer<KSearchField> m_search;
    QPointer<QWidget> m_chips;
    QPointer<QVBoxLayout> m_items;
};

} // namespace area::field_pages
