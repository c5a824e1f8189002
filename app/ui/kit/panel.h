#pragma once

#include "ui/kit/tappable.h"

#include <QColor>
#include <QIcon>
#include <QMargins>
#include <QWidget>

#include <optional>

class KAccentCard;
class KKitLabel;
class KIconView;

/// What a panel shows. `collapsed` absent: the panel cannot collapse.
struct KPanelParams {
    std::optional<bool> collapsed;
    QString eyebrow;
    QString title;
    QWidget *trailing = nullptr; // taken over by the panel
    QWidget *child = nullptr;    // taken over by the panel
    QMargins padding = QMargins(14, 14, 14, 14);
    std::optional<QColor> accent;
    QIcon icon;
};

/// A titled section on an accent card: a light header (icon, eyebrow in capitals, title,
/// trailing view and, when collapsible, an expand mark) over the body. The header shows only
/// with a title or eyebrow; tapping it emits toggled() only when collapsible. The screen keeps
/// the collapsed flag and calls setCollapsed. A collapsed panel without header shows nothing.
/// Owned by its screen; UI thread.
class KPanel final : public QWidget {
    Q_OBJECT
public:
    explicit KPanel(KPanelParams params, QWidget *parent = nullptr);

    void setCollapsed(std::optional<bool> collapsed);
    [[nodiscard]] std::optional<bool> collapsed() const { return m_params.collapsed; }
    [[nodiscard]] bool hasHeader() const;
    [[nodiscard]] QWidget *header() const;
    [[nodiscard]] QWidget *body() const { return m_body; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void toggled();

private:
    void apply();

    KPanelParams m_params;
    KAccentCard *m_card;
    KTappable *m_header;
    KIconView *m_chevron;
    QWidget *m_body;
    bool m_lineShown = false;
};
