#pragma once

#include "screens/project_library/model/project_library_page.h"
#include "ui/runtime/screen.h"

#include <QPointer>

#include <optional>

class KLoading;
class KPageHero;
class KSearchField;
class KStatChips;
class QGridLayout;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

/// The project library: the server's catalogue of projects as a searchable grid of cards
/// (badges for 2D, 3D, PDF and material lists, tags, file and part counts), with type chips
/// and the total in its head. A card opens `ProjectLibraryDetailScreen`.
///
/// Every load (opening, F5, retry, submitting or clearing the search, choosing a chip) goes
/// through `reload()`, so an answer to an older query never replaces the page of a newer one.
/// Typing alone loads nothing. A failed first load shows the failed-load pane; a failed
/// refresh keeps the page and says nothing. Texts are the page's own (`t`).
///
/// Owned by its navigator page; UI thread. Closing it drops every answer still on its way.
class ProjectLibraryScreen final : public KScreen {
    Q_OBJECT
public:
    explicit ProjectLibraryScreen(QString searchText = {}, QWidget *parent = nullptr);
    ~ProjectLibraryScreen() override;

    [[nodiscard]] const std::optional<ProjectLibraryPage> &page() const { return m_page; }
    [[nodiscard]] QString selectedType() const { return m_type; }
    [[nodiscard]] QString searchText() const;
    [[nodiscard]] QString titleText() const;
    /// Columns of the grid now shown.
    [[nodiscard]] int columns() const { return m_columns; }

    /// The user's actions, as the controls run them.
    void submitSearch(const QString &text);
    void chooseType(const QString &key);
    QCoro::Task<void> openProject(qint64 id, QString name);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildFrame();
    void render();
    void renderHero();
    void renderChips();
    void renderGrid();
    void placeCards();
    [[nodiscard]] QWidget *card(const ProjectLibraryCard &project);
    [[nodiscard]] QString t(std::string_view key) const;

    QString m_type;
    std::optional<ProjectLibraryPage> m_page;
    int m_columns = 0;

    QLabel *m_title = nullptr;
    QStackedLayout *m_body = nullptr;
    KLoading *m_loadingView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QVBoxLayout *m_heroSlot = nullptr;
    QPointer<KPageHero> m_hero;
    KSearchField *m_search = nullptr;
    QWidget *m_chipsHost = nullptr;
    QPointer<KStatChips> m_chips;
    QWidget *m_gridHost = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<QWidget *> m_cards;
    QWidget *m_empty = nullptr;
};
