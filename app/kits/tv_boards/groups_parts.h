#pragma once

#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/groups_logic.h"
#include "kits/tv_boards/items.h"

#include <QObject>

#include <functional>

/// The groups board's painted parts: the card frames and pills, the five card kinds, the more
/// tile and the live elapsed texts. Built on every build of the board from one read card each;
/// UI thread.
namespace tvb::groups {

/// The board's epoch seconds: the live elapsed texts listen to it (and only they).
class Epoch final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] qint64 seconds() const { return m_seconds; }
    void set(qint64 seconds);

Q_SIGNALS:
    void changed();

private:
    qint64 m_seconds = 0;
};

/// A text that follows the epoch seconds: redrawn alone (nothing else of the board) when they
/// change. One line in a style.
class LiveText final : public V2Item {
    Q_OBJECT
public:
    using Text = std::function<QString(qint64 epochSeconds)>;

    LiveText(Text text, tvb::Style style, Epoch *epoch, QGraphicsItem *parent = nullptr);
    [[nodiscard]] QString text() const;
    [[nodiscard]] int draws() const { return m_draws; }
    [[nodiscard]] qreal naturalWidth() const override;
    void resize(QSizeF size) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    Text m_text;
    tvb::Style m_style;
    QPointer<Epoch> m_epoch;
    int m_draws = 0;
};

/// Children top to bottom at the stack's width, each after its own space; the bottom ones are
/// placed against the stack's foot, so the free space lies between the two.
class Stack final : public V2Item {
    Q_OBJECT
public:
    explicit Stack(QGraphicsItem *parent = nullptr);
    void add(V2Item *item, qreal before = 0);
    void addBottom(V2Item *item, qreal before = 0);
    void resize(QSizeF size) override;

private:
    void place();

    QList<std::pair<V2Item *, qreal>> m_top;
    QList<std::pair<V2Item *, qreal>> m_bottom;
};

/// What the cards are built with.
struct CardEnv {
    const Variant *variant = nullptr;
    BoardHost host;
    /// The board's texts, a missing one reading "".
    QHash<QString, QString> labels;
    Epoch *epoch = nullptr;
};

/// The card frame: a 4-wide left edge in `accent`, the fill, the faint border, the corner
/// radius, shadows and the padding around `content`, which is laid out in the box of `size`
/// (clipped to it).
struct CardBox {
    QColor bg = Qt::white;
    QMarginsF padding{9, 7, 9, 7};
    qreal radius = 7;
    QList<tvb::Shadow> shadows;
    std::optional<Qt::Alignment> alignment;
};
/// The content width and height inside a card frame of `size`.
[[nodiscard]] QSizeF cardContent(const CardBox &box, QSizeF size);
[[nodiscard]] V2Item *cardBox(const QColor &accent, V2Item *content, QSizeF size,
                              const CardBox &box = {});

/// A pill of one line: its border (or the colour), fill, an optional icon, the text upper-cased.
struct PillBox {
    std::optional<QColor> bg;
    std::optional<QColor> border;
    std::optional<tvb::BoardIcon> icon;
    QMarginsF pad{7, 1, 7, 1};
};
[[nodiscard]] V2Item *pillBox(const QString &text, const QColor &color, qreal size,
                              const PillBox &pill = {});

/// The tile of a card in a tile of `size` (the kind by the variant).
[[nodiscard]] V2Item *card(const CardEnv &env, const tvb::GroupsCard &card, bool compact,
                           QSizeF size);
/// The tile after the last card that shows the group's `more` text.
[[nodiscard]] V2Item *moreCard(const QString &text, QSizeF size);

/// The colours (fill, text, border) of a site status and of an activity tone.
struct ToneSet {
    QColor fill;
    QColor text;
    QColor border;
};
[[nodiscard]] ToneSet siteStatusTone(const QString &status);
[[nodiscard]] ToneSet actTone(const QString &tone);

} // namespace tvb::groups

/// What the board and its cards both build with: the groups inks as colours and a text item.
namespace tvb::groups::look {

[[nodiscard]] inline QColor argb(quint32 value)
{
    return QColor::fromRgba(value);
}

inline const QColor kInk = argb(boards_style::groups::kInk);
inline const QColor kSlate = argb(boards_style::groups::kSlate);
inline const QColor kLightSlate = argb(boards_style::groups::kLightSlate);
inline const QColor kFaint = argb(boards_style::groups::kFaint);

[[nodiscard]] inline tvb::Txt *text(const QString &value, const tvb::Style &style, int lines = 1,
                                    Qt::Alignment align = Qt::AlignLeft)
{
    return new tvb::Txt(value, style, lines, align);
}

} // namespace tvb::groups::look
