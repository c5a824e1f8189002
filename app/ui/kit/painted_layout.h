#pragma once

#include "ui/kit/tappable.h"

#include <QLayoutItem>
#include <QList>
#include <QSizePolicy>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <utility>

class QLayout;
class QPainter;

/// A view that its host widget draws instead of being a widget of its own: placed in the
/// host's layouts (`QBoxLayout::addItem`, `QGridLayout::addItem`) exactly where a widget with
/// the same size policy, size hints and limits would be placed, so a view made of many small
/// texts and shapes costs one widget and keeps its geometry to the pixel. Subclasses answer
/// the widget's hints and paint at `geometry()`, in the host's coordinates. An item may carry
/// a name (what a widget's object name found) and a text (what a screen reader reads through
/// its host). Owned by the layout it is added to; UI thread.
class KPaintedItem : public QLayoutItem {
public:
    explicit KPaintedItem(QSizePolicy policy = {QSizePolicy::Preferred, QSizePolicy::Preferred});

    void setMinimumSize(QSize size);
    void setMaximumSize(QSize size);
    void setFixedSize(QSize size);
    void setFixedWidth(int width);
    void setFixedHeight(int height);
    void setName(const QString &name) { m_name = name; }
    [[nodiscard]] const QString &name() const { return m_name; }
    void setText(const QString &text) { m_text = text; }
    [[nodiscard]] const QString &text() const { return m_text; }

    /// Draws the item at `geometry()`.
    virtual void paint(QPainter &p) const = 0;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize maximumSize() const override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override;
    [[nodiscard]] bool isEmpty() const override { return false; }
    [[nodiscard]] bool hasHeightForWidth() const override { return wrapsHeight(); }
    [[nodiscard]] int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    [[nodiscard]] QRect geometry() const override { return m_rect; }
    /// Drops the kept sizes (as a widget's layout item does when the widget changes).
    void invalidate() override;

protected:
    /// What the widget's sizeHint() would answer (invalid: none).
    [[nodiscard]] virtual QSize hint() const { return {-1, -1}; }
    /// What the widget's minimumSizeHint() would answer (invalid: none).
    [[nodiscard]] virtual QSize minimumHint() const { return {-1, -1}; }
    /// Whether the height depends on the width, and the height at a width.
    [[nodiscard]] virtual bool wrapsHeight() const { return false; }
    [[nodiscard]] virtual int heightAt(int width) const;

private:
    /// The sizes a layout asks again and again, kept until `invalidate()`.
    struct Kept {
        bool valid = false;
        Qt::Alignment alignment;
        QSize hint;
        QSize minimum;
        QSize maximum;
        std::array<std::pair<int, int>, 2> heights{{{-1, 0}, {-1, 0}}};
        int next = 0;
    };
    const Kept &kept() const;

    QSizePolicy m_policy;
    QSize m_min{0, 0};
    QSize m_max{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    QRect m_rect;
    QString m_name;
    QString m_text;
    mutable Kept m_kept;
};

/// A painted container: a layout of painted items (and widgets of the host) placed as a plain
/// widget holding that layout would be, drawing `background` (if any) under its items.
class KPaintedGroup final : public KPaintedItem {
public:
    using Background = std::function<void(QPainter &, const QRect &)>;
    /// Takes `layout` (made without a parent).
    explicit KPaintedGroup(QLayout *layout, Background background = {});
    ~KPaintedGroup() override;
    KPaintedGroup(const KPaintedGroup &) = delete;
    KPaintedGroup &operator=(const KPaintedGroup &) = delete;

    [[nodiscard]] QLayout *content() const { return m_layout; }
    void paint(QPainter &p) const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override;

protected:
    [[nodiscard]] QSize hint() const override;
    [[nodiscard]] QSize minimumHint() const override;
    [[nodiscard]] bool wrapsHeight() const override;
    [[nodiscard]] int heightAt(int width) const override;

private:
    QLayout *m_layout;
    Background m_background;
};

/// Drops what `layout` and every item under it keep (painted groups included), so that a
/// change their sizes follow (the text scale) is measured anew.
void kInvalidatePainted(QLayout *layout);

/// The items one widget draws, in the order they were made (a group before what it holds).
class KPaintedParts {
public:
    /// Keeps `item` for drawing and returns it (its layout still owns it).
    template <class T>
    T *keep(T *item)
    {
        m_items.append(item);
        return item;
    }
    void paint(QPainter &p) const;
    [[nodiscard]] const QList<KPaintedItem *> &items() const { return m_items; }
    /// The texts of the items named `name`, in order.
    [[nodiscard]] QStringList texts(const QString &name) const;
    /// Every item's text, in order, skipping empty ones.
    [[nodiscard]] QStringList texts() const;

private:
    QList<KPaintedItem *> m_items;
};

/// A tap target drawn with painted items: like `KTapArea` around `content` with `margins`, its
/// hover, press and focus shade under the items it draws. Its accessible name is set by its
/// maker. Owned by its parent; UI thread.
class KPaintedTap final : public KFramedTap {
    Q_OBJECT
public:
    KPaintedTap(QMargins margins, QWidget *parent);
    /// Places `content` (an item of `parts()`) inside the margins.
    void setContent(QLayoutItem *content);
    [[nodiscard]] KPaintedParts &parts() { return m_parts; }
    [[nodiscard]] const KPaintedParts &parts() const { return m_parts; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KPaintedParts m_parts;
};
