#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

/// The base of a layout that places its items itself: it keeps them in order (deleting those
/// still held when it goes), marks itself for placing again when one comes or goes, as Qt's own
/// layouts do, and answers the height for a width and the geometry through the subclass's
/// `place`. A subclass adds its sizes and its own reading of the items. No margins unless the
/// subclass sets some. Owned by its widget; UI thread.
class KPlacingLayout : public QLayout {
public:
    explicit KPlacingLayout(QWidget *parent = nullptr);
    ~KPlacingLayout() override;

    void addItem(QLayoutItem *item) override;
    [[nodiscard]] int count() const override { return int(m_items.size()); }
    [[nodiscard]] QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

protected:
    /// Places the items in `rect` (only when `apply`; otherwise it measures) and answers the
    /// height they take there.
    virtual int place(const QRect &rect, bool apply) const = 0;
    [[nodiscard]] const QList<QLayoutItem *> &items() const { return m_items; }

private:
    QList<QLayoutItem *> m_items;
};

/// The base of a widget that places its children itself: its height follows its width through
/// the subclass's `place` (which puts them only when `apply`, otherwise it measures, and answers
/// the height they take at `width`), and a resize places them again. UI thread.
class KPlacingWidget : public QWidget {
public:
    using QWidget::QWidget;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return place(width, false); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    virtual int place(int width, bool apply) const = 0;
};
