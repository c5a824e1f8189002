#pragma once

#include <QScrollArea>

/// A vertical scroll area that asks for the height of its content, so that a sheet or dialog
/// holding it is as tall as the content up to the overlay's limit and scrolls beyond it. Its
/// background is the surface behind it. Owned by its parent; UI thread.
class KContentScroll final : public QScrollArea {
    Q_OBJECT
public:
    explicit KContentScroll(QWidget *content, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

/// A page's vertical scroll area named `key`: no frame, no sideways scrolling, the light grey
/// page ground behind its content (the application style sheet paints viewports white).
[[nodiscard]] QScrollArea *kPageScroll(const QString &key);

/// Puts a page rebuilt into `scroll` back where the reader was: the focus on the widget named
/// `focusedName` inside `page` (none when empty or gone) and the scroll position `scrolled`,
/// set again once the new page has its layout.
void kRestorePagePlace(QScrollArea *scroll, QWidget *page, const QString &focusedName,
                       int scrolled);
