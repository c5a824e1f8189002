#pragma once

#include "screens/purchasing/model/purchases_model.h"
#include "ui/kit/chips.h"
#include "ui/kit/record_list.h"
#include "ui/kit/row_button_press.h"

#include <QAbstractListModel>
#include <QColor>
#include <QListView>
#include <QStyledItemDelegate>

#include <vector>

class KRecordPictures;

/// What one purchase card shows, read once from its record and the page's labels.
struct PurchaseCard {
    QString ref;
    QColor accent;
    QString photo;
    /// The chips after the reference: overdue, urgent, the stage of a purchase without price.
    QList<KMetaChipData> flags;
    QString name;
    QString caseLine;
    QList<KMetaChipData> meta;
    QString total;
    QString itemsLine;
    qint64 sentOrderPart = 0;
    QString sentOrderCaption;

    [[nodiscard]] static PurchaseCard from(const purchasing::PurchaseRecord &purchase,
                                           const QHash<QString, QString> &labels);
    /// The accent of a purchase: overdue red, price missing orange, then by stage.
    [[nodiscard]] static QColor accentOf(const purchasing::PurchaseRecord &purchase);
};

/// The entries of the purchasing board's list (section heads, cards, gaps). Heights are
/// measured once per width and kept; appending measures only the new entries. UI thread.
class PurchaseCardModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole + 1, KindRole, PurchaseRole };

    explicit PurchaseCardModel(QObject *parent = nullptr);
    /// Replaces the entries; `cards` holds the card of every purchase an entry names.
    void setEntries(QList<purchasing::BoardEntry> entries, QList<PurchaseCard> cards);
    /// Adds entries at the end and the cards of further purchases (a next page).
    void appendEntries(QList<purchasing::BoardEntry> entries, QList<PurchaseCard> cards);
    [[nodiscard]] const purchasing::BoardEntry &entry(int row) const { return m_entries.at(row); }
    [[nodiscard]] const QList<purchasing::BoardEntry> &entries() const { return m_entries; }
    [[nodiscard]] const PurchaseCard &card(int purchase) const { return m_cards.at(purchase); }
    [[nodiscard]] int cardCount() const { return int(m_cards.size()); }
    [[nodiscard]] int rowHeight(int row, int width) const;
    void invalidateHeights();

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<purchasing::BoardEntry> m_entries;
    QList<PurchaseCard> m_cards;
    mutable std::vector<int> m_heights;
    mutable int m_heightsWidth = -1;
};

/// The measuring and painting of the board's entries. Pure painting; UI thread (fonts).
namespace PurchaseCardPaint {
[[nodiscard]] int cardHeight(const PurchaseCard &card, int width);
[[nodiscard]] int headHeight();
constexpr int kGap = 8;
constexpr int kThumb = 48;
/// Where the sent-order button of a card painted in `r` sits (empty without one).
[[nodiscard]] QRect sentOrderRect(const QRect &r, const PurchaseCard &card);
void paintCard(QPainter &p, const QRect &r, const PurchaseCard &card, const QPixmap &picture,
               bool failed, bool hovered, bool buttonHovered);
void paintHead(QPainter &p, const QRect &r, const purchasing::PurchaseSection &section,
               bool missing);
/// A picture tile without a picture: a box icon (no address) or a broken image (failed).
void paintEmptyTile(QPainter &p, const QRect &r, bool failed);
} // namespace PurchaseCardPaint

/// The painting delegate of PurchaseCardView.
class PurchaseCardDelegate final : public KFittedCardDelegate {
    Q_OBJECT
public:
    using KFittedCardDelegate::KFittedCardDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

/// The board's purchases as painted cards under their price sections: a list view over
/// PurchaseCardModel that shows every entry at its full height (`contentHeight`) and leaves the
/// scrolling to the page around it. Thumbnails load through the view's KRecordPictures with
/// the workspace's credentials for its own origin. A click on a card emits activated(purchase);
/// a click on its sent-order button emits sentOrderPressed(purchase) only. Owned by its
/// screen; UI thread.
class PurchaseCardView final : public KFittedListView {
    Q_OBJECT
public:
    explicit PurchaseCardView(QWidget *parent = nullptr);
    [[nodiscard]] PurchaseCardModel *cardModel() const { return m_model; }
    [[nodiscard]] KRecordPictures *pictures() const { return m_pictures; }
    [[nodiscard]] int buttonHoverRow() const { return m_buttonHover; }
    /// The entry row of a purchase's card, or -1.
    [[nodiscard]] int rowOfPurchase(int purchase) const;
    /// The sent-order button of the card at `row` in viewport coordinates (empty: none).
    [[nodiscard]] QRect sentOrderRect(int row) const;

signals:
    void activated(int purchase);
    void sentOrderPressed(int purchase);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    [[nodiscard]] int rowHeightAt(int row, int width) const override;
    void forgetHeights() override;
    void pressCurrent(const QModelIndex &current) override { activate(current); }

private:
    [[nodiscard]] int buttonRowAt(const QPoint &pos) const;
    void activate(const QModelIndex &index);

    PurchaseCardModel *m_model;
    KRecordPictures *m_pictures;
    int m_buttonHover = -1;
    KRowButtonPress m_buttonPress;
};
