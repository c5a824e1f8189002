#pragma once

#include "kits/calendar/labels.h"
#include "kits/calendar/model.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class KActionButton;
class QAbstractButton;

/// The five-way view switch of the calendar toolbar: one painted segmented control, Day to
/// Year; the current view filled in the accent blue with white text, the others white with
/// grey text, thin dividers between. Tapping any segment (the current one too) runs `onView`.
/// Owned by its toolbar; UI thread.
class KCalViewSwitch final : public QWidget {
    Q_OBJECT
public:
    explicit KCalViewSwitch(QWidget *parent = nullptr);
    void setState(KCalView view, const KCalLabels &labels, std::function<void(KCalView)> onView);
    [[nodiscard]] KCalView view() const { return m_view; }
    /// Where a view's segment lies.
    [[nodiscard]] QRect segmentRect(KCalView view) const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] QList<int> widths() const;
    [[nodiscard]] QString textOf(int segment) const;

    KCalView m_view = KCalView::Month;
    KCalLabels m_labels;
    std::function<void(KCalView)> m_onView;
};

/// The toolbar's title: one line of plain text, semi-bold, near-black, in the size the toolbar
/// sets (at the user's text scale). Owned by its toolbar; UI thread.
class KCalTitle final : public QWidget {
    Q_OBJECT
public:
    explicit KCalTitle(QWidget *parent = nullptr);
    void setText(const QString &text);
    [[nodiscard]] QString text() const { return m_text; }
    /// The size before the text scale: 15, 16 or 18.
    void setPixelSize(int px);
    [[nodiscard]] int pixelSize() const { return m_px; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QFont shownFont() const;

    QString m_text;
    int m_px = 16;
};

/// What the calendar toolbar shows and does. The host's `leading` controls stand before the
/// Today button, its `trailing` controls after the view switch; the toolbar takes them over
/// (parenting them) and deletes those a later `setInputs` no longer names.
struct KCalToolbarInputs {
    KCalView view = KCalView::Month;
    QDateTime anchor;
    KCalLabels labels;
    std::function<void(KCalView)> onView;
    std::function<void()> onToday;
    std::function<void()> onPrev;
    std::function<void()> onNext;
    QList<QWidget *> leading;
    QList<QWidget *> trailing;
};

/// The calendar's toolbar: the navigation group (the host's leading controls, Today,
/// previous, next, the period's title) and the tools group (the view switch, the host's
/// trailing controls). From 760 px they share one wrapping row, navigation left and tools
/// right; below they are stacked. The title is 15, 16 or 18 px by width. A thin rule runs
/// along the bottom. Its height follows its width. Owned by its parent; UI thread.
class KCalToolbar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOneRowWidth = 760;

    explicit KCalToolbar(KCalToolbarInputs inputs, QWidget *parent = nullptr);

    void setInputs(KCalToolbarInputs inputs);
    [[nodiscard]] const KCalToolbarInputs &inputs() const { return m_inputs; }

    /// The title of a view's period: the year, the week's days, the day, or the month (for
    /// the month and the list).
    [[nodiscard]] static QString titleOf(KCalView view, QDate anchor, const KCalLabels &labels);
    /// The title's pixel size for a toolbar `width` wide.
    [[nodiscard]] static int titlePixelSize(int width);

    /// View keys "cal-title", "cal-view-switch", "cal-today", "cal-prev", "cal-next".
    [[nodiscard]] KCalTitle *titleView() const { return m_title; }
    [[nodiscard]] KCalViewSwitch *viewSwitch() const { return m_switch; }
    [[nodiscard]] QAbstractButton *todayButton() const;
    [[nodiscard]] QAbstractButton *prevButton() const { return m_prev; }
    [[nodiscard]] QAbstractButton *nextButton() const { return m_next; }
    [[nodiscard]] QWidget *navigationGroup() const { return m_navigation; }
    [[nodiscard]] QWidget *toolsGroup() const { return m_tools; }
    /// True when the groups are stacked (below 760 px).
    [[nodiscard]] bool isStacked() const { return width() < kOneRowWidth; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fillGroups(const QList<QWidget *> &oldControls);
    [[nodiscard]] std::function<void()> todayAction();
    /// Places the groups for `width` (when `apply`) and returns the toolbar's height.
    int arrange(int width, bool apply) const;

    KCalToolbarInputs m_inputs;
    QWidget *m_navigation;
    QWidget *m_tools;
    KActionButton *m_today;
    QAbstractButton *m_prev;
    QAbstractButton *m_next;
    KCalTitle *m_title;
    KCalViewSwitch *m_switch;
};
