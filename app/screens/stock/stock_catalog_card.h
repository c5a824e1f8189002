#pragma once

#include "core/json.h"
#include "ui/theme/roles.h"

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class KImage;

/// Readers and tones shared by the floor catalog's card and the item sheet. Pure; any thread.
namespace stock {
/// A quantity as people write it: a whole number without a fraction ("3"), any other number
/// in its shortest form ("2.5").
[[nodiscard]] QString _num(double value);
/// The first two characters (code points, so a character outside the BMP stays whole) of
/// the trimmed `name`; "?" when it is empty.
[[nodiscard]] QString initials(const QString &name);
/// The size tag's text: `dimensions_label`, else (when that is empty or "-") `code`, else "-".
[[nodiscard]] QString sizeTag(const kjson::Object &item);
} // namespace stock

/// The tones of the floor catalog's cards and chips.
namespace KStockCatalogLook {
inline constexpr QColor kNameInStock = KRole::kAccentStrong;
inline constexpr QColor kNameOut = KRole::kTextFaint;
inline constexpr QColor kSizeText = KRole::kAccentDeep;
inline constexpr QColor kSizeGround = KRole::kAccentTint;
inline constexpr QColor kStockText = KRole::kSuccessDeep;
inline constexpr QColor kStockGround = KTone::kEmerald50;
inline constexpr QColor kStockBorder = KTone::kEmerald200;
inline constexpr QColor kOutText = KTone::kGray600;
inline constexpr QColor kOutGround = KRole::kBorder;
inline constexpr QColor kOutBorder = KTone::kGray300;
inline constexpr QColor kInitials = KTone::kOrange700;
inline constexpr QColor kCardGround = KRole::kSurface;
inline constexpr QColor kCardOutGround = KRole::kSurfaceMuted;
inline constexpr QColor kCardBorder = KRole::kBorder;
inline constexpr QColor kPictureGround = KRole::kSurfaceMuted;
inline constexpr QColor kNoteText = KRole::kAccentStrong;
inline constexpr QColor kNoteGround = KRole::kAccentSoft;
inline constexpr QColor kChipNavy = KTone::kNavy;
inline constexpr QColor kChipText = KRole::kTextBody;
inline constexpr QColor kChipBorder = KRole::kBorderStrong;
inline constexpr QColor kBadgeText = KRole::kTextSecondary;
inline constexpr QColor kBadgeGround = KRole::kSurfaceMuted;
/// An out-of-stock card is painted in grey tones at this opacity over its grey ground.
inline constexpr double kOutOpacity = 0.56;
/// The picture frame's width : height.
inline constexpr int kPictureW = 184;
inline constexpr int kPictureH = 193;
} // namespace KStockCatalogLook

/// The initials tile of an item without a picture: the initials in bold orange on a light
/// orange gradient. Owned by its parent; UI thread.
class StockInitialsTile final : public QWidget {
    Q_OBJECT
public:
    explicit StockInitialsTile(const QString &name, QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

/// One item of the floor catalog's grid, painted: the picture (the item's `photo_url` through
/// `KImage`, covering a 184 : 193 frame on light grey, the initials tile while it loads, when
/// it fails and when there is none), the name tag (up to three lines), the size tag (up to
/// two), the stock box and, when a purchase was requested, the blue note. An item whose
/// `current_stock` is 0 or less (or absent) is out of stock: its card is drawn in grey tones
/// at 56 % opacity on a grey ground. A click, Space or Enter runs the action once.
///
/// Its height follows its width (`heightForWidth`); the grid gives every card of a row the
/// row's height. Owned by its parent; UI thread.
class StockCard final : public QAbstractButton {
    Q_OBJECT
public:
    StockCard(kjson::Object item, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] const kjson::Object &item() const { return m_item; }
    [[nodiscard]] bool outOfStock() const { return m_out; }
    /// The requested-quantity note's text, or "" when the card shows none.
    [[nodiscard]] const QString &requestedText() const { return m_requested; }
    [[nodiscard]] const QString &sizeText() const { return m_size; }
    /// The picture, or null when the item has no `photo_url`.
    [[nodiscard]] KImage *picture() const { return m_picture; }
    /// The picture frame inside the card.
    [[nodiscard]] QRect pictureRect() const;
    /// The boxes of the name tag, size tag, stock box and note (empty when not shown), as laid
    /// out at the current width.
    [[nodiscard]] QRect nameRect() const;
    [[nodiscard]] QRect sizeRect() const;
    [[nodiscard]] QRect stockRect() const;
    [[nodiscard]] QRect noteRect() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Layout;
    [[nodiscard]] const Layout &layoutFor(int width) const;

    kjson::Object m_item;
    std::function<void()> m_onTap;
    bool m_out = false;
    QString m_name;
    QString m_size;
    QString m_stockCaption;
    QString m_stockValue;
    QString m_requested;
    KImage *m_picture = nullptr;
    QWidget *m_tile = nullptr;
    mutable QList<std::shared_ptr<Layout>> m_layouts;
};

/// The pill of the catalog's filter rows and the face of its location menu: 34 high, round
/// ends, the label (bold 13; single line cut with "…" when an icon is shown), then the count
/// as a badge when its text is not empty, then the icon (a Material name, 20 px, in the text
/// colour). Selected: white on navy;
/// otherwise slate on white with a light border.
///
/// With a tap action it is a checkable button (its checked state is the selected flag, which
/// only the owner changes) that runs the action; without one it takes no focus and no clicks
/// (the owner reacts to the tap). Owned by its parent; UI thread.
class StockFilterChipBox final : public QAbstractButton {
    Q_OBJECT
public:
    StockFilterChipBox(QString label, bool selected, QString count = {},
                       std::function<void()> onTap = {}, const QString &icon = {},
                       QWidget *parent = nullptr);

    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] const QString &count() const { return m_count; }
    [[nodiscard]] bool hasIcon() const { return !m_icon.isNull(); }
    /// The label as drawn at the current width (elided when an icon is shown).
    [[nodiscard]] QString shownLabel() const;
    /// The inner space on the right: 6 with an icon, else 13.
    [[nodiscard]] int rightPadding() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;

private:
    [[nodiscard]] int badgeWidth() const;

    QString m_count;
    std::function<void()> m_onTap;
    QIcon m_icon;
    bool m_selected;
};
