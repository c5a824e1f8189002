#pragma once

#include "ui/kit/tappable.h"

#include <QIcon>

#include <functional>

/// The look of an action button.
enum class KActionKind { Primary, Dark, Outline, Success };

/// One action of a page head: label, icon, callback (none: disabled), look and an unread
/// count shown as a badge when above 0.
struct KHeroAction {
    QString label;
    QIcon icon;
    std::function<void()> onPressed;
    KActionKind kind = KActionKind::Primary;
    int unread = 0;
};

/// A painted action button (height 40, or 36 when compact) in the colours of its kind, with
/// an optional unread pill. Clicking calls the action's callback and emits clicked().
/// Owned by its parent; UI thread.
class KActionButton final : public KTappable {
    Q_OBJECT
public:
    explicit KActionButton(KHeroAction action, bool compact = false, QWidget *parent = nullptr);

    void setAction(KHeroAction action);
    [[nodiscard]] const KHeroAction &action() const { return m_action; }
    /// The unread pill's text; empty when none shows.
    [[nodiscard]] QString badgeText() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    KHeroAction m_action;
    bool m_compact;
};
