#pragma once

#include "core/json.h"
#include "screens/monthly_report/model/monthly_report_page.h"
#include "ui/kit/tappable.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class KChipLabel;
class KMonthlyReportListState;
class KMonthlyReportState;
class QLineEdit;

/// A button of the monthly report: filled blue (primary) or outlined, at least 40 high (32
/// when mini), radius 9, a bold label of 13 (12 when mini) after an optional 16-pixel icon.
/// Owned by its parent; UI thread.
class KMrButton final : public KTappable {
    Q_OBJECT
public:
    KMrButton(const QString &label, QIcon icon, bool primary, bool mini, QWidget *parent = nullptr);
    [[nodiscard]] bool primary() const { return m_primary; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
    /// A small spinner in the icon's place ("mr_button_busy") while busy.
    void setBusy(bool busy);
    [[nodiscard]] bool busy() const { return m_spinner != nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QRect iconRect() const;

    QString m_label;
    QIcon m_icon;
    bool m_primary;
    bool m_mini;
    QWidget *m_spinner = nullptr;
};

/// The change badge of a key figure: a 12-pixel icon (a dash when flat, a rising trend above
/// 0, else a falling one) and 3 pixels on the change's text, both in the badge's colour (grey
/// when flat, green when good, red when bad); "—" in grey when the change has no value. The
/// icon follows the sign alone, the colour also whether lower is better. Owned by its parent;
/// UI thread.
class KMrDelta final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { None, Flat, Up, Down };

    KMrDelta(const area::monthly_report::MonthlyReportDelta &delta, bool lowerIsBetter,
             QWidget *parent = nullptr);
    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind = Kind::None;
    QColor m_color;
    QString m_text;
};

/// One line of text in a table cell or beside a title: the text in its colour and weight,
/// right-aligned when `right`, its digits each in a cell as wide as the widest digit so that
/// figures line up; a text too long for the cell is cut with an ellipsis (the whole text is the
/// tooltip). With a link it is underlined in `underline` and a tap opens the link. Owned by its
/// parent; UI thread.
class KMrText final : public KTappable {
    Q_OBJECT
public:
    KMrText(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
            bool right = false, QWidget *parent = nullptr);
    /// Underlines the text in `line` and makes it tappable.
    void setLink(const QColor &line);
    [[nodiscard]] const QString &value() const { return m_text; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] bool hasLink() const { return m_line.isValid(); }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] int naturalWidth() const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    QColor m_line;
    bool m_right;
};

/// A one-line figure drawn at its size and shrunk to fit its width (never wrapped). Owned by
/// its parent; UI thread.
class KMrFitText final : public QWidget {
    Q_OBJECT
public:
    KMrFitText(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
               QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }
    /// The font size the text is drawn at in the present width.
    [[nodiscard]] qreal drawnPx() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    qreal m_px;
    QFont::Weight m_weight;
    QColor m_color;
};

class KKitLabel;

/// The builders the monthly report's panels are made of. Every control follows the state's
/// busy flag: while a load or an action runs, buttons are disabled and fields read-only.
namespace mr {

/// A wrapping row (`KFlowLayout`) with `gap` between its items; add to its `layout()`.
[[nodiscard]] QWidget *flowRow(int gap = 8);
/// A word-wrapping plain-text label in a type role and colour.
[[nodiscard]] KKitLabel *text(const QString &value, qreal px, QFont::Weight weight,
                              const QColor &color);

struct ButtonOptions {
    QString icon; ///< a named icon before the label
    QString id;   ///< the view key is "mr-" and this
    bool mini = false;
    bool primary = true;
};
/// A button that runs `action`; without an action it stays disabled.
[[nodiscard]] KMrButton *button(KMonthlyReportState &state, const QString &label,
                                std::function<void()> action, const ButtonOptions &options = {});

struct FieldOptions {
    bool enabled = true;
    QString hint;  ///< shown while the field is empty
    QString label; ///< the caption above the field
    bool number = true;
    int width = 160; ///< 0: as wide as its place
};
/// An edit field bound to the state's text of `name` in the current generation (first
/// `initial`); the line edit carries the view key "mr-f-" and the name. A number field is
/// right-aligned.
[[nodiscard]] QWidget *field(KMonthlyReportState &state, const QString &name,
                             const QString &initial, const FieldOptions &options = {});
/// The line edit of a field made by `field`.
[[nodiscard]] QLineEdit *fieldEdit(QWidget *field);

/// A status pill (`kPill`) showing `text` in a tone of `kPillTones`; `tone` as the server writes
/// it, or a kind.
[[nodiscard]] KChipLabel *pill(const QString &text, KToneKind tone);
[[nodiscard]] KChipLabel *pill(const QString &text, QStringView tone);
/// A line of small slate-grey text, 8 pixels of space below it.
[[nodiscard]] QWidget *hint(const QString &text);
/// A collapsible section: a header (arrow down when open, right when closed, the icon and the
/// title) whose tap calls `toggle` with the opposite of `open`; `content` follows only while
/// open (it is deleted otherwise). `key` names the section ("mr-sec-" and the key).
[[nodiscard]] QWidget *details(const QString &key, const QString &title, bool open,
                               std::function<void(bool)> toggle, QWidget *content,
                               const QString &icon);
/// A snack bar with `text` in the default colours over `anyInWindow`; nothing for empty text
/// or a view no longer shown.
void snack(QWidget *anyInWindow, const QString &text);

/// A colour from a hex text: every "#" removed, six digits made opaque ("FF" in front), the
/// rest read as alpha, red, green and blue from the most significant byte down; anything that
/// does not parse is slate grey #94A3B8.
[[nodiscard]] QColor hexColor(const QString &text);
/// Opens a link map (`route`, `id` as a whole number or 0, `args`, `web_url`) through
/// `KNav::open`; an empty map does nothing.
void go(const area::monthly_report::MonthlyReportLink &link);

/// A name cell: dark bold text of 12.5; with a link underlined in slate and opening it.
[[nodiscard]] KMrText *nameCell(const QString &text,
                                const area::monthly_report::MonthlyReportLink &link = {});
/// A figure cell: right-aligned 12.5 with lined-up digits, slate (or `color`), 800 when
/// `bold`; with a link blue, underlined in blue and opening it.
[[nodiscard]] KMrText *numCell(const QString &text, bool bold = false, QColor color = {},
                               const area::monthly_report::MonthlyReportLink &link = {});
/// A plain cell text of 12.5.
[[nodiscard]] KKitLabel *plainCell(const QString &text);
/// A header cell of a hand-built table: bold slate 11, 10 at the sides and 8 above and below.
[[nodiscard]] QWidget *th(const QString &text, bool numeric = false);
/// The figure beside a section's title: `label` and a space in slate (12), then `value` dark
/// (15, 800), on one line.
[[nodiscard]] QWidget *total(const QString &label, const QString &value);

struct PanelOptions {
    QColor headLine; ///< the line under the header (light slate when invalid)
    area::monthly_report::MonthlyReportLink link; ///< the see-all link, none when empty
    QWidget *total = nullptr;                     ///< beside the title
    QString seeAll;                               ///< the see-all text (the label `see_all`)
};
/// The frame of a report section ("mr-panel-" and `key`): a white box of radius 14 with a light
/// border, a header (the title with `total` 10 apart, the see-all link "mr-see-all-" key at the
/// other end; the two ends wrap under each other when narrow) over a line in `headLine`, then
/// `content` with 14 pixels around it.
[[nodiscard]] QWidget *panel(const QString &key, const QString &title, QWidget *content,
                             const PanelOptions &options = {});
/// A grid of `children` cut into rows of `flexes.size()` (see `KMrGridLayout`), 16 apart.
[[nodiscard]] QWidget *grid(const QList<QWidget *> &children, const QList<double> &flexes);
} // namespace mr

/// The builders of the line list.
namespace ml {
/// The width of a choice on windows of at least `kWideFrom` pixels; narrower windows give
/// each choice the full line.
inline constexpr int kSelectWidth = 170;
inline constexpr int kWideFrom = 700;
/// A labelled choice of the filter `key` ("ml-sel-" and the key): `label` above (11, bold,
/// slate grey), 3 apart, the drop-down (named "ml-" key "-" current value) with, when `all`,
/// first an entry of the empty value showing the label `filter_all`, then one entry per
/// option's `value` and `label` (elided). It shows the pending choice when an entry has
/// exactly that value, otherwise nothing; a pick changes only the pending choice. Disabled
/// while busy. `wide`: 170 wide, else expanding.
[[nodiscard]] QWidget *select(KMonthlyReportListState &state, const QString &key,
                              const QString &label,
                              const QList<area::monthly_report::MonthlyReportChoice> &options,
                              bool all, bool wide);
/// A button of the list ("ml-" and `name`): filled blue when `primary`, else outlined; at
/// least 38 high; disabled while busy.
[[nodiscard]] KMrButton *button(KMonthlyReportListState &state, const QString &name,
                                const QString &label, const QString &icon,
                                std::function<void()> action, bool primary);
} // namespace ml
