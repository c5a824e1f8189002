#pragma once

#include "core/json.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <optional>

class DxImageView;
class DxSlideHost;
class QLabel;
class QToolButton;

// The products slide's showcase: tilted logo cards under a device frame playing the featured
// product's preview. UI thread.

/// One logo card, painted under its tilt; checked while its product is featured. Its
/// accessible name is the product's name. Named "dx-logo-<i>".
class DxLogoCard final : public QAbstractButton {
    Q_OBJECT
public:
    DxLogoCard(DxSlideHost *host, const kjson::Object &product, int index, double offset,
               QWidget *parent = nullptr);
    [[nodiscard]] double offset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPointer<DxSlideHost> m_host;
    QString m_name;
    double m_offset;
    DxImageView *m_logo = nullptr;
};

/// The showcase of the products slide `index`: the featured product follows the slide clock
/// until one is picked by hand (a card, the arrow keys), which holds until a page button.
/// Named "dx-showcase-<index>".
class DxShowcase final : public QWidget {
    Q_OBJECT
public:
    DxShowcase(DxSlideHost *host, QList<kjson::Object> products, int index,
               QWidget *parent = nullptr);
    [[nodiscard]] int featured() const;
    [[nodiscard]] QList<DxLogoCard *> cards() const { return m_cards; }
    [[nodiscard]] QString pageText() const;
    [[nodiscard]] QWidget *device() const { return m_device; }
    void select(int index);
    void nextPage();
    void previousPage();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void tick();
    void page(int page);
    void build();

    QPointer<DxSlideHost> m_host;
    QList<kjson::Object> m_products;
    int m_index;
    std::optional<int> m_selected;
    int m_auto = 0;
    int m_perPage = 0;
    int m_pages = 0;
    int m_page = 0;
    QWidget *m_content = nullptr;
    QWidget *m_device = nullptr;
    QLabel *m_pageLabel = nullptr;
    QList<DxLogoCard *> m_cards;
};
