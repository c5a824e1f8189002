#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class QAbstractButton;
class QVariantAnimation;

/// A round navy button that floats over a long list and scrolls it back to the top. It shows
/// once the list is scrolled more than one viewport down and, once shown, stays while the
/// offset exceeds half a viewport; showing and hiding fade and scale over 180 ms. A tap
/// scrolls to 0 over 450 ms (ease-out cubic). `child` fills the view; the button (key
/// "back-to-top", tooltip and accessible name `label`) sits 16 px from the right edge and
/// `bottomOffset` + 16 px from the bottom. It follows `controller` while shown and moves to a
/// new one on `setController`. UI thread.
class BackToTop final : public QWidget {
    Q_OBJECT
public:
    BackToTop(QAbstractScrollArea *controller, const QString &label, QWidget *child,
              int bottomOffset = 0, QWidget *parent = nullptr);

    void setController(QAbstractScrollArea *controller);
    [[nodiscard]] bool buttonVisible() const { return m_visible; }
    [[nodiscard]] QAbstractButton *button() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void animateTo(bool visible);
    void scrollToTop();
    void place();

    QPointer<QAbstractScrollArea> m_controller;
    QWidget *m_child;
    QAbstractButton *m_button;
    QVariantAnimation *m_fade;
    QVariantAnimation *m_scroll = nullptr;
    int m_bottomOffset;
    bool m_visible = false;
};
