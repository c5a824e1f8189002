#pragma once

#include "core/json.h"
#include "screens/organisation/model/director_page.h"
#include "screens/organisation/organisation_page.h"
#include "screens/organisation/organisation_palette.h"
#include "ui/kit/kpi.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QColor>
#include <QIcon>
#include <QPointer>

#include <optional>

class KAppBar;
class QBoxLayout;
class QScrollArea;
class QVBoxLayout;

/// The small rules of the directors' dashboards.
namespace director {
/// The page padding for a body `width` wide: 18 above 640, else 10.
[[nodiscard]] int padding(int width);
/// A tile's width for content `width` wide: four a row from 640 (8 apart), else two.
[[nodiscard]] double tileWidth(double width);
/// A tile colour: "#" and six hexadecimal digits (the "#" optional); anything else #165DFF.
[[nodiscard]] QColor tileColor(const QString &text);
/// A link icon: the dashboards' own table, then `KIcons::of`.
[[nodiscard]] QIcon icon(const QString &classes, const QColor &color);
/// Adds a dashboard's foot to `column`: the links in a flow 8 apart ("<key>_links", each
/// "<key>_link_<i>"; with `greyBorder` in the white look with the grey border), `gap` pixels,
/// and the disclaimer ("<key>_disclaimer": the information mark drawn at `pixelRatio` beside
/// `disclaimer`, 11.5, muted).
void addFoot(QVBoxLayout *column, const QString &key, const QList<DirectorLinkItem> &links,
             bool greyBorder, int gap, const QString &disclaimer, qreal pixelRatio);
/// One key figure, `width` pixels wide: a key-figure tile on the dashboards' card with the
/// tone's badge and icon, the value (scaled down to fit) over its label of at most two lines.
/// Its row sets its width (`KKpiTile::setStackWidth`); it follows the text scale. Owned by
/// `parent`; UI thread.
[[nodiscard]] KKpiTile *tile(const DirectorFigure &item, QWidget *parent, int width = 160);
/// The width a key figure's content needs.
[[nodiscard]] int tileNaturalWidth(const DirectorFigure &item);
/// A key figure's tone (its badge's and icon's colour).
[[nodiscard]] QColor tileTone(const KKpiTile *tile);
} // namespace director

/// A box of the dashboards behind a layout: white, radius 8, the thin card line. Owned by its
/// parent; UI thread.
class DirectorCard final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// The bars of a breakdown: the label in a 62-pixel column, the track with its gradient fill
/// scaled against 100 %, and "value · count". Painted; its height follows its width. UI thread.
class DirectorBars final : public QWidget {
    Q_OBJECT
public:
    DirectorBars(const QList<DirectorBar> &bars, orgpal::BarGradient fill,
                 QWidget *parent = nullptr);
    [[nodiscard]] qsizetype count() const { return m_bars.size(); }
    /// Where bar `index`'s track and fill are at the widget's width.
    [[nodiscard]] QRectF trackRect(qsizetype index) const;
    [[nodiscard]] QRectF fillRect(qsizetype index) const;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Row {
        QString label;
        QString figure;
        double fraction = 0;
    };
    struct Placed {
        QRect label;
        QRectF track;
        QRect figure;
    };
    [[nodiscard]] QList<Placed> place(int width) const;
    QList<Row> m_bars;
    orgpal::BarGradient m_fill;
};

/// The payee table: a grey heading row and one row per payee, cells 5 : 2 : 3. Painted; its
/// height follows its rows. UI thread.
class DirectorPayees final : public QWidget {
    Q_OBJECT
public:
    DirectorPayees(QStringList headings, const QList<DirectorPayee> &rows,
                   QWidget *parent = nullptr);
    [[nodiscard]] const QStringList &headings() const { return m_headings; }
    [[nodiscard]] qsizetype rowCount() const { return m_rows.size(); }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_headings;
    QList<QStringList> m_rows;
};

/// A link of the dashboards: a small outlined button in the brand blue with its icon, label
/// and, for a web destination, the open-in-new mark. Opens through `KNav::open`. UI thread.
class DirectorLink final : public KTappable {
    Q_OBJECT
public:
    explicit DirectorLink(DirectorLinkItem link, QWidget *parent = nullptr);
    [[nodiscard]] bool showsWebMark() const { return m_web; }
    [[nodiscard]] const DirectorLinkItem &link() const { return m_link; }
    /// The people dashboard's looks: filled blue (primary), or white with a grey border.
    void setPrimary(bool primary);
    void setGreyBorder(bool grey);
    [[nodiscard]] bool isPrimary() const { return m_primary; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    DirectorLinkItem m_link;
    QIcon m_icon;
    QString m_label;
    bool m_web = false;
    bool m_primary = false;
    bool m_greyBorder = false;
};

/// The directors' finance dashboard ("director_finance"): the hero with its links, the key
/// figures, the revenue bars, the logistics bars and the main payees, the links and the
/// disclaimer, all composed by the server (figures shown as sent). Read-only.
///
/// An `OrgPageScreen`: a failed load shows the failed-load pane over the page, the app bar
/// keeping the held title; a retry shows the held page again while it runs. Owned by its
/// navigator page; UI thread.
class DirectorFinanceScreen final : public OrgPageScreen<DirectorFinancePage> {
    Q_OBJECT
public:
    explicit DirectorFinanceScreen(QWidget *parent = nullptr);

    [[nodiscard]] int padding() const { return m_padding; }
    [[nodiscard]] QList<KKpiTile *> tiles() const;
    /// Whether logistics and payees stand side by side.
    [[nodiscard]] bool panelsSideBySide() const { return m_sideBySide; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render() override;
    void relayout();
    void placeTiles();
    QWidget *hero(const DirectorFinancePage &page);
    QWidget *panel(const DirectorPanel &block, QWidget *body, const QString &key,
                   const QString &chip);

    QPointer<QVBoxLayout> m_column;
    QPointer<QWidget> m_tiles;
    QPointer<QBoxLayout> m_pair;
    int m_padding = 0;
    bool m_sideBySide = false;
};
