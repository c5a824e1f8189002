#pragma once

#include "core/json.h"
#include "dadi/model/dadi_area_page.h"
#include "ui/runtime/screen.h"
#include "ui/timers/screen_periodic.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

namespace dadi_blocks {
class Dock;
class Grid;
} // namespace dadi_blocks
class KAppBar;
class QLabel;
class QScrollArea;
class QVBoxLayout;

/// The cached area pages of one hub screen, by area id.
using DadiAreaCache = QHash<QString, area::dadi::DadiAreaPage>;

/// Shows a reading sheet (at most 80 % of the window's height): the kicker in capitals, the
/// title and the body without its image markers, as selectable plain text. Completes when it
/// closes.
QCoro::Task<void> dadiTextSheet(QWidget *from, QString title, QString body, QString kicker);

namespace dadi_hub {

/// The notice board: one notice at a time, cross-faded every 8 s when it was created with two
/// or more; tapping opens the shown notice's reading sheet.
class Notices final : public QWidget {
    Q_OBJECT
public:
    Notices(QList<area::dadi::DadiNotice> notices, QString kicker, QWidget *screen,
            QWidget *parent = nullptr);
    ~Notices() override;

    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] QString shownTitle() const;
    [[nodiscard]] KScreenTimer *timer() const { return m_timer; }

private:
    void show(int index);

    QList<area::dadi::DadiNotice> m_notices;
    QString m_kicker;
    int m_index = 0;
    QPointer<KScreenTimer> m_timer;
    QWidget *m_body = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_meta = nullptr;
    QLabel *m_avatarLetter = nullptr;
    QWidget *m_avatar = nullptr;
};

/// The mural: the same rotation every 9 s, without the fade, under a heading.
class Mural final : public QWidget {
    Q_OBJECT
public:
    Mural(QList<area::dadi::DadiMuralEntry> entries, QString title, QString openText,
          QWidget *screen, QWidget *parent = nullptr);
    ~Mural() override;

    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] QString shownTitle() const;

private:
    void show(int index);

    QList<area::dadi::DadiMuralEntry> m_entries;
    QString m_title;
    int m_index = 0;
    QPointer<KScreenTimer> m_timer;
    QWidget *m_iconHolder = nullptr;
    QLabel *m_entryTitle = nullptr;
    QLabel *m_entryBody = nullptr;
};

/// The hub home: toolbar, heading and the area cards (4 columns on a desktop window, 2 from
/// 561 pixels, else 1).
class Home final : public QWidget {
    Q_OBJECT
public:
    Home(area::dadi::DadiHubPage hub, std::function<void(area::dadi::DadiArea)> openArea,
         QWidget *parent = nullptr);

    [[nodiscard]] dadi_blocks::Grid *grid() const { return m_grid; }
    [[nodiscard]] dadi_blocks::Dock *dock() const { return m_dock; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();

    QPointer<dadi_blocks::Dock> m_dock;

    area::dadi::DadiHubPage m_hub;
    std::function<void(area::dadi::DadiArea)> m_openArea;
    QScrollArea *m_scroll = nullptr;
    dadi_blocks::Grid *m_grid = nullptr;
    bool m_wide = false;
    bool m_built = false;
};

/// One open area: its page from the screen's cache at once, then loaded in the area's load
/// cycle (only the newest answer shows; every answer refreshes the cache); toolbar, notices,
/// mural, personal tiles and the shortcuts in shelf or sections mode.
class Area final : public QWidget {
    Q_OBJECT
public:
    Area(area::dadi::DadiArea area, DadiAreaCache *cache, std::function<void()> back,
         std::function<void(area::dadi::DadiArea)> pick, QList<area::dadi::DadiArea> allAreas,
         QString lang, QWidget *screen, QWidget *parent = nullptr);

    /// The area's id as text.
    [[nodiscard]] QString id() const { return m_area.id; }
    [[nodiscard]] int shelf() const { return m_shelf; }
    [[nodiscard]] bool sectionsMode() const { return m_sections >= 2; }
    [[nodiscard]] QString crumbs() const { return m_crumbs; }
    [[nodiscard]] const std::optional<area::dadi::DadiAreaPage> &page() const { return m_page; }
    /// Takes the record of a refreshed hub.
    void setArea(area::dadi::DadiArea area) { m_area = std::move(area); }
    void setAllAreas(QList<area::dadi::DadiArea> areas) { m_allAreas = std::move(areas); }
    /// Works in `lang` from now on; when it changed, loads the page again if `load`.
    void setLang(const QString &lang, bool load = true);
    /// Loads the area page now.
    void reload();
    /// Selects shelf `index` and redraws.
    void selectShelf(int index);
    /// Scrolls until section panel `index` shows.
    void jumpTo(int index);
    [[nodiscard]] dadi_blocks::Dock *dock() const { return m_dock; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> load(KLoadTicket ticket);
    void build();

    area::dadi::DadiArea m_area;
    DadiAreaCache *m_cache;
    std::function<void()> m_back;
    std::function<void(area::dadi::DadiArea)> m_pick;
    QList<area::dadi::DadiArea> m_allAreas;
    QString m_lang;
    QWidget *m_screen;
    std::optional<area::dadi::DadiAreaPage> m_page;
    std::exception_ptr m_error;
    int m_shelf = 0;
    int m_sections = 0;
    KLoadCycle *m_cycle = nullptr;
    bool m_wide = false;
    QString m_crumbs;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_view;
    QPointer<QScrollArea> m_scroll;
    QList<QPointer<QWidget>> m_anchors;
    QPointer<dadi_blocks::Dock> m_dock;
};

} // namespace dadi_hub

/// The floor workers' start screen: the work areas as cards; an open area shows its page.
/// Answers are matched by language: one for a language no longer current is dropped. While an
/// area is open, back closes it first. Owned by its navigator page or tab; UI thread.
class DadiHubScreen final : public KScreen {
    Q_OBJECT
public:
    /// `initialArea`: the id of an area to open once the hub has loaded ("" for none).
    explicit DadiHubScreen(QString initialArea = {}, QWidget *parent = nullptr);
    ~DadiHubScreen() override;

    [[nodiscard]] const std::optional<area::dadi::DadiHubPage> &hub() const { return m_hub; }
    [[nodiscard]] const std::optional<area::dadi::DadiArea> &openArea() const { return m_open; }
    [[nodiscard]] dadi_hub::Area *areaView() const { return m_areaView; }
    [[nodiscard]] dadi_hub::Home *homeView() const { return m_homeView; }
    /// The dock of the view shown (hub home or area).
    [[nodiscard]] dadi_blocks::Dock *dock() const;
    [[nodiscard]] const DadiAreaCache &cache() const { return m_cache; }
    /// Opens an area (or, with none, returns to the hub home).
    void openAreaRecord(std::optional<area::dadi::DadiArea> area);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSession();
    void rebuild();
    void updateBar();
    [[nodiscard]] bool pushed() const;

    std::optional<area::dadi::DadiHubPage> m_hub;
    std::optional<area::dadi::DadiArea> m_open;
    DadiAreaCache m_cache;
    QString m_lang;
    QString m_initialArea;
    KAppBar *m_bar = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QPointer<QWidget> m_view;
    QPointer<dadi_hub::Area> m_areaView;
    QPointer<dadi_hub::Home> m_homeView;
    bool m_backInstalled = false;
};
