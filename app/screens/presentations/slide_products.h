#pragma once

#include "screens/presentations/model/deck_page.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <optional>

class DxImageView;
class DxPreviewVideo;
class DxTween;
class DxSlideHost;
class QLabel;
class QToolButton;

// The products slide's showcase: tilted logo cards under a device frame playing the featured
// product's preview. UI thread.

/// One logo card, painted under its tilt in the middle of its widget (which leaves room for
/// the lift, the glow and the shadow); checked while its product is featured, and a change of
/// that eases its lift, scale, outline and glow over 320 ms. A press counts only on the card.
/// Its accessible name is the product's name. Named "dx-logo-<i>".
class DxLogoCard final : public QAbstractButton {
    Q_OBJECT
public:
    DxLogoCard(DxSlideHost *host, const DxProduct &product, int index, double offset, bool selected,
               QWidget *parent = nullptr);
    [[nodiscard]] double offset() const { return m_offset; }
    /// The card itself, inside the widget.
    void setCardSize(QSizeF size);
    [[nodiscard]] QSizeF cardSize() const { return m_card; }
    /// How far the card stands out as featured: 0 not at all, 1 fully.
    [[nodiscard]] double lift() const { return m_lift; }

protected:
    void paintEvent(QPaintEvent *) override;
    [[nodiscard]] bool hitButton(const QPoint &pos) const override;
    /// The showcase decides what is checked: a click only asks.
    void nextCheckState() override {}

private:
    [[nodiscard]] QPixmap logoPicture(QSize size);

    QPointer<DxSlideHost> m_host;
    QString m_name;
    double m_offset;
    QSizeF m_card;
    double m_lift;
    double m_liftFrom = 0;
    DxTween *m_tween = nullptr;
    DxImageView *m_logo = nullptr;
    QPixmap m_logoPicture;
};

/// The showcase of the products slide `index`: the featured product follows the slide clock
/// until one is picked by hand (a card, the arrow keys), which holds until a page button.
/// Named "dx-showcase-<index>".
class DxShowcase final : public QWidget {
    Q_OBJECT
public:
    DxShowcase(DxSlideHost *host, QList<DxProduct> products, int index, QWidget *parent = nullptr);
    [[nodiscard]] int featured() const;
    [[nodiscard]] QList<DxLogoCard *> cards() const { return m_cards; }
    [[nodiscard]] QString pageText() const;
    /// The device frame of the featured product, none when there is no room for it.
    [[nodiscard]] QWidget *device() const { return m_device; }
    [[nodiscard]] DxPreviewVideo *preview() const;
    void select(int index);
    void nextPage();
    void previousPage();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void tick();
    void page(int page);
    /// Follows a new featured product: the cards of the same page ease into their new look and
    /// the device shows it; another page is built anew.
    void feature();
    void build();
    [[nodiscard]] QWidget *makeDevice(int shown, const QRect &area);

    QPointer<DxSlideHost> m_host;
    QList<DxProduct> m_products;
    int m_index;
    std::optional<int> m_selected;
    int m_auto = 0;
    int m_perPage = 0;
    int m_pages = 0;
    int m_page = 0;
    int m_deviceFor = -1;
    QRect m_deviceArea;
    QWidget *m_content = nullptr;
    QWidget *m_device = nullptr;
    QLabel *m_pageLabel = nullptr;
    QList<DxLogoCard *> m_cards;
};
