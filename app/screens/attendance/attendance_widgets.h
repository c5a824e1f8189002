#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/kit/placing_layout.h"
#include "ui/kit/tappable.h"
#include "ui/timers/screen_periodic.h"

#include <QLayout>
#include <QList>

#include <functional>
#include <optional>

class KKitLabel;
class QLabel;
class QScrollArea;
class QVBoxLayout;

/// A rounded box painted in one fill (or a left-to-right gradient) with an optional border,
/// holding one column of content. The attendance screens build their cards, pills and banners
/// from it. Owned by its parent; UI thread.
class AttBox final : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor fill = Qt::white;
        std::optional<QColor> fillEnd; ///< gradient end (left to right, or diagonal)
        bool diagonal = false;
        std::optional<QColor> border;
        qreal borderWidth = 1;
        qreal radius = 12;
        std::optional<QColor> topBorder; ///< a 3-pixel band along the top edge
    };

    explicit AttBox(Look look, QWidget *parent = nullptr);

    [[nodiscard]] QVBoxLayout *column() const { return m_column; }
    [[nodiscard]] const Look &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    QVBoxLayout *m_column;
};

/// The company clock: a dark band with the caption in capitals and the time of day as
/// "HH:MM:SS" in fixed-width digit cells. The skew to the server's clock is taken when the band
/// is first shown; the time ticks once a second while the host screen is on show.
/// Owned by its parent; UI thread.
class AttLiveClock final : public QWidget {
    Q_OBJECT
public:
    /// `screen`: the screen whose visibility runs the tick.
    AttLiveClock(QWidget *screen, QString caption, qint64 epochSeconds,
                 std::optional<qint64> offsetSeconds, QWidget *parent = nullptr);
    ~AttLiveClock() override;

    /// The time shown now ("HH:MM:SS").
    [[nodiscard]] QString shownTime() const { return m_shown; }
    [[nodiscard]] qint64 skewMs() const { return m_skew.value_or(0); }
    [[nodiscard]] KScreenTimer *timer() const { return m_timer; }
    [[nodiscard]] int ticks() const { return m_ticks; }
    /// Recomputes the time and repaints the band at once.
    void tick();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void recompute();

    QString m_caption;
    /// Not a load: the time the widget counts from.
    qint64 m_countFrom;
    std::optional<qint64> m_offset;
    std::optional<qint64> m_skew;
    QString m_shown;
    QPointer<KScreenTimer> m_timer;
    int m_ticks = 0;
};

/// A QR code of a text (UTF-8, error correction M), painted black on white with a white margin,
/// or nothing when the text does not fit in a QR symbol. Owned by its parent; UI thread.
class AttQrCode final : public QWidget {
    Q_OBJECT
public:
    AttQrCode(const QString &payload, int side, int margin, QWidget *parent = nullptr);

    /// The modules of the code as a one-pixel-per-module image; null when it cannot be made.
    [[nodiscard]] static QImage modules(const QString &payload);
    [[nodiscard]] bool valid() const { return !m_modules.isNull(); }
    [[nodiscard]] QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_modules;
    int m_side;
    int m_margin;
};

/// A circle (or rounded square) with a person's picture through `KImage`, its initials while
/// the picture loads, after a failure and when there is none.
[[nodiscard]] QWidget *attAvatar(const QString &photo, const QString &initials, int side,
                                 qreal radius, const QColor &fill, const QColor &border,
                                 const QColor &initialsColour, qreal initialsPx,
                                 QWidget *parent = nullptr);

/// Items in equal columns with fixed gaps; the number of columns follows the layout's width
/// through `columnsFor`, so a resize re-flows the items without rebuilding them. A row is as
/// tall as its tallest item. Owned by its widget; UI thread.
class AttGridLayout final : public KPlacingLayout {
public:
    using Columns = std::function<int(int width)>;
    AttGridLayout(Columns columnsFor, int gap, QWidget *parent = nullptr);

    /// The columns for the current width.
    [[nodiscard]] int columns() const { return m_columns; }

    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize sizeHint() const override;

private:
    int place(const QRect &rect, bool apply) const override;

    Columns m_columnsFor;
    int m_gap;
    mutable int m_columns = 1;
};

/// A widget holding `items` in an `AttGridLayout`.
[[nodiscard]] QWidget *attGrid(const QList<QWidget *> &items, AttGridLayout::Columns columnsFor,
                               int gap, QWidget *parent = nullptr);

/// A tappable frame around any content (rows, tiles): the whole content reacts.
class AttTap final : public KTappable {
    Q_OBJECT
public:
    explicit AttTap(QWidget *content, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// A plain-text label in a size, weight and colour; `maxLines` 1 keeps it on one line.
[[nodiscard]] KKitLabel *attLabel(const QString &text, qreal px, QFont::Weight weight,
                                  const QColor &colour, int maxLines = 0);
/// The widgets side by side.
[[nodiscard]] QWidget *attRow(std::initializer_list<QWidget *> items, int spacing = 8);
/// A rounded square holding an icon.
[[nodiscard]] QWidget *attIconBox(const QIcon &icon, int side, int iconPx, const QColor &fill,
                                  const QColor &ink, qreal radius);
/// A fully rounded label with an optional leading icon.
[[nodiscard]] QWidget *attPill(const QString &text, const QColor &fill, const QColor &ink,
                               const QIcon &icon = {}, std::optional<QColor> border = std::nullopt,
                               bool bold = false);

/// The vertical page scroll of the attendance screens (no frame, no horizontal bar).
[[nodiscard]] QScrollArea *attPageScroll(const QString &name, QWidget *parent);
/// Puts a freshly built page body into `scroll` in place of the former one (deleted later),
/// keeping the scroll position.
void attSetBody(QScrollArea *scroll, QWidget *body);
/// The bold plain-text title of a page's application bar ("page-title").
[[nodiscard]] QLabel *attBarTitle(const QString &text);
/// A plain widget holding a column without margins; `layout` receives the column.
[[nodiscard]] QWidget *attColumn(QVBoxLayout *&layout, int spacing = 6);

/// One key figure of a report page: what its tile shows.
struct AttFigure {
    QString key; ///< view key of the tile ("<key>" as its objectName)
    QString label;
    QString value;
    QString icon; ///< Material icon name
    QColor colour;
};
/// The figures as key-figure tiles, two per row.
[[nodiscard]] QWidget *attFigureGrid(const QList<AttFigure> &figures);
/// A month bar: a card with a left arrow, the month centred in bold and a right arrow; `name`
/// prefixes the arrows' view keys ("<name>-prev", "<name>-next", "<name>-month").
[[nodiscard]] QWidget *attMonthBar(const QString &name, const QString &month,
                                   std::function<void()> previous, std::function<void()> next,
                                   bool nextEnabled = true);
class KAppBar;
/// A page's application bar with the back arrow ("<name>-back") and the plain-text title.
[[nodiscard]] KAppBar *attAppBar(QWidget *page, const QString &name, const QString &title);
/// A page body named `name`: a column with 12-pixel margins and gaps; while `busy` it holds only
/// the busy indicator and `column` is set to null.
[[nodiscard]] QWidget *attPageBody(const QString &name, QVBoxLayout *&column, bool busy);
