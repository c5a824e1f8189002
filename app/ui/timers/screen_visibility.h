#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

/// Whether a screen is on show: follows the screen widget's non-spontaneous show and hide
/// events, so a hidden tab or a page covered by another page counts as hidden, while
/// minimising the window (a spontaneous hide) does not. One per screen, owned by the screen
/// (a child object); get it with `of`. UI thread only.
class KScreenVisibility final : public QObject {
    Q_OBJECT
public:
    /// The tracker of a screen, created on first use; nullptr for a null screen.
    [[nodiscard]] static KScreenVisibility *of(QWidget *screen);

    [[nodiscard]] bool isVisible() const { return m_visible; }
    [[nodiscard]] QWidget *screen() const { return m_screen; }

Q_SIGNALS:
    void visibilityChanged(bool visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KScreenVisibility(QWidget *screen);
    void set(bool visible);

    QPointer<QWidget> m_screen;
    bool m_visible = false;
};
