#pragma once

#include "ui/kit/action_button.h"
#include "ui/theme/roles.h"

#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QWidget>

class KAccentCard;
class KKitLabel;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class KFlowLayout;

/// What a page head shows.
struct KPageHeroParams {
    QIcon icon;
    QString title;
    QString eyebrow;
    QString subtitle;
    QColor accent = KTone::kBrand;
    bool softIcon = false;
    QList<KHeroAction> actions;
    QWidget *bottom = nullptr; // taken over by the head
    bool stripe = false;
    QWidget *leading = nullptr; // replaces the icon tile; taken over by the head
};

/// The page head: icon tile (or a leading view), eyebrow, title and subtitle, the actions and
/// an optional bottom view, on an accent card. In a window at least 1000 pixels wide the
/// actions sit in one right-aligned row beside the texts ("page_hero_actions_wide");
/// otherwise they fill a two-per-row grid under the head. It watches its top-level window and
/// lays out again only when that width crosses 1000. Owned by its screen; UI thread.
class KPageHero final : public QWidget {
    Q_OBJECT
public:
    explicit KPageHero(KPageHeroParams params, QWidget *parent = nullptr);
    ~KPageHero() override;

    void setTitle(const QString &title);
    void setEyebrow(const QString &eyebrow);
    void setSubtitle(const QString &subtitle);
    void setActions(QList<KHeroAction> actions);

    /// Whether the wide layout is in force.
    [[nodiscard]] bool isWide() const { return m_wide; }
    /// The window width from which the actions sit beside the title.
    static constexpr int kWideFrom = 1000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void watchWindow();
    void checkWidth();
    void rebuildActions();

    KPageHeroParams m_params;
    KAccentCard *m_card;
    KKitLabel *m_eyebrow;
    KKitLabel *m_title;
    KKitLabel *m_subtitle;
    QHBoxLayout *m_head;
    QVBoxLayout *m_column;
    QWidget *m_actionsHost = nullptr;
    QPointer<QWidget> m_window;
    bool m_wide = false;
};
