#pragma once

#include <QAbstractButton>
#include <QPainterPath>

/// Base of the kit's tappable views: a QAbstractButton (focus, Enter/Space, accessible name,
/// clicked()) that paints itself and reacts only inside its shape. When not tappable it takes
/// no focus and lets clicks pass to its parent. Owned by its parent widget; UI thread.
class KTappable : public QAbstractButton {
    Q_OBJECT
public:
    explicit KTappable(QWidget *parent = nullptr);

    void setTappable(bool tappable);
    [[nodiscard]] bool isTappable() const { return m_tappable; }

protected:
    /// The area that reacts to the pointer, in widget coordinates (the whole rect by default).
    [[nodiscard]] virtual QPainterPath tapShape() const;
    /// Paints hover, press and keyboard focus over `tapShape()` when tappable.
    void paintFeedback(QPainter &p) const;
    [[nodiscard]] bool showsKeyboardFocus() const { return m_keyboardFocus && hasFocus(); }

    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_tappable = true;
    bool m_keyboardFocus = false;
};

/// A tappable view sized by its own column (content inside `margins`, no spacing): what the
/// column asks for is what the view asks for. Owned by its parent; UI thread.
class KFramedTap : public KTappable {
public:
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    KFramedTap(QMargins margins, QWidget *parent);
};

/// A tap target around other views: the whole area (with `margins` around the content) reacts
/// to the pointer and the keyboard, and its children only show. Clicking emits clicked().
/// Owned by its parent; UI thread.
class KTapArea final : public KFramedTap {
    Q_OBJECT
public:
    explicit KTapArea(QWidget *content, QMargins margins = {}, QWidget *parent = nullptr);
    /// An area whose content is built inside it afterwards and then given to `setContent`: a
    /// content built apart is styled again, widget by widget, when it is put in the area.
    KTapArea(QMargins margins, QWidget *parent);

    /// Shows `content` (built, usually made as this area's child) as the area's content.
    void setContent(QWidget *content);

protected:
    void paintEvent(QPaintEvent *event) override;
};
