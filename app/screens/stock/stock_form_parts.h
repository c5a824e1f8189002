#pragma once

#include "ui/kit/placing_layout.h"

#include <QColor>
#include <QLayout>
#include <QList>
#include <QString>
#include <QWidget>

/// The field grid of the stock forms: one column when it is given less than 600 pixels, two
/// from 600, every child as wide as (width − (columns × 12 − 12)) / columns; 12 pixels between
/// columns, 4 between lines, a line as high as its highest child. Hidden children take no
/// cell. Owned by its widget; UI thread.
class StockFormGridLayout final : public KPlacingLayout {
public:
    static constexpr int kTwoColumnsFrom = 600;
    static constexpr int kColumnGap = 12;
    static constexpr int kLineGap = 4;

    explicit StockFormGridLayout(QWidget *parent = nullptr);

    [[nodiscard]] static int columnsFor(int width) { return width < kTwoColumnsFrom ? 1 : 2; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }

private:
    int place(const QRect &rect, bool apply) const override;
};

/// A form column and a side column: from 1100 pixels of width the side column stands at the
/// right, 300 pixels wide and 14 apart, and the form takes the rest; narrower, the side column
/// follows below the form after 10 pixels. Owned by its widget; UI thread.
class StockFormSplitLayout final : public KPlacingLayout {
public:
    static constexpr int kSideFrom = 1100;
    static constexpr int kSideWidth = 300;
    static constexpr int kSideGap = 14;
    static constexpr int kStackGap = 10;

    StockFormSplitLayout(QWidget *form, QWidget *side, QWidget *parent);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    int place(const QRect &rect, bool apply) const override;
    // the form, then the side column
};

/// A white section card of the stock forms: a 3-pixel rule in `accent` along its top, a thin
/// grey frame, 14 pixels inside; its title in `accent`, extra bold, then 8 pixels, then the
/// children at the card's full width, 10 pixels apart. Owned by its parent; UI thread.
class StockFormSection final : public QWidget {
    Q_OBJECT
public:
    StockFormSection(const QString &title, const QColor &accent, const QList<QWidget *> &children,
                     QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_accent;
};

/// A widget laid out by a `StockFormGridLayout` of `children`.
[[nodiscard]] QWidget *stockFormGrid(const QList<QWidget *> &children);

/// A labelled field: the label (with `hint` under it) above `control`.
[[nodiscard]] QWidget *stockFormField(const QString &label, QWidget *control,
                                      const QString &hint = {});
