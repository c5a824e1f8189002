#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

/// One page of a settings frame: its id (unique within the frame), its label, its outlined
/// Material icon by name, and the builder of its page. The frame owns what the builder makes.
struct VelmarSettingsTab {
    QString id;
    QString label;
    QString icon;
    std::function<QWidget *(QWidget *parent)> builder;
};

namespace velmar_settings {
class Entry;
class TopBar;
class Pager;
} // namespace velmar_settings

/// The frame of a settings screen with several pages. From `breakpoint` wide it shows a side
/// list of the pages ("velmar-settings-side", entries "velmar-settings-side-<id>") with the
/// chosen page beside it, at most `maxContentWidth` wide; below, scrollable tabs at the top
/// ("velmar-settings-topbar") over a pager that holds every page alive and can be swiped
/// (horizontal touchpad scrolling, touch). Pages are "velmar-settings-content-<id>".
///
/// In the side layout only the chosen page exists, and a page chosen again starts afresh; in
/// the top layout every page keeps its state. Resizing across the breakpoint moves the page on
/// screen into the other layout instead of building it again, so typed text survives.
/// `onChanged` hears every change made by the user (a side entry at once, a tab or a swipe once
/// the pager has settled), never the frame's own corrections. UI thread.
class VelmarSettingsTabs final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QList<VelmarSettingsTab> tabs;
        QString initialId;
        std::function<void(const QString &id)> onChanged;
        int breakpoint = 720;
        int sideWidth = 232;
        int maxContentWidth = 760;
    };

    explicit VelmarSettingsTabs(Options options, QWidget *parent = nullptr);
    ~VelmarSettingsTabs() override;

    /// The host built the frame again (its tabs changed): the choice is kept when it still
    /// exists, else the last tab is chosen; a changed `initialId` is ignored and `onChanged` is
    /// not called. Pages of ids that stay keep their state.
    void rebuild(Options options);

    [[nodiscard]] int currentIndex() const { return m_index; }
    /// The chosen tab's id, or an empty text without tabs.
    [[nodiscard]] QString currentId() const;
    /// True while the side list shows.
    [[nodiscard]] bool isSideLayout() const { return m_side != nullptr; }
    /// The page of tab `id` when it exists.
    [[nodiscard]] QWidget *page(const QString &id) const;

    /// Chooses tab `index` as a user would (`onChanged` once the pager settled).
    void choose(int index);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class velmar_settings::Pager;
    friend class velmar_settings::Entry;

    enum class Mode { None, Side, Top };

    void applyLayout();
    void toSide();
    void toTop();
    void placeChildren();
    void ensurePage(int index);
    void dropPage(int index);
    void select(int index, bool notify);
    void refreshMarks();
    void pagerMoved(double offset);
    void pagerSettled();

    Options m_options;
    int m_index = 0;
    Mode m_mode = Mode::None;
    std::vector<QPointer<QWidget>> m_pages;
    QWidget *m_side = nullptr;
    std::vector<velmar_settings::Entry *> m_entries;
    velmar_settings::TopBar *m_bar = nullptr;
    velmar_settings::Pager *m_pager = nullptr;
};

/// The scrolling body of a settings page: `children` one under another inside `insets`, the
/// whole list scrolling vertically. UI thread.
class VelmarSettingsPage final : public QScrollArea {
    Q_OBJECT
public:
    explicit VelmarSettingsPage(const QList<QWidget *> &children,
                                QMargins insets = QMargins(16, 16, 16, 24),
                                QWidget *parent = nullptr);
};
