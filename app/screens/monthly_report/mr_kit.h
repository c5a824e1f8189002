#pragma once

#include "core/json.h"
#include "ui/kit/tappable.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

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

/// A fully rounded status pill: its bold text (10.5) in the tone's colour on the tone's ground.
/// Owned by its parent; UI thread.
class KMrPill final : public QWidget {
    Q_OBJECT
public:
    KMrPill(const QString &text, const QString &tone, QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QColor ground() const { return m_ground; }
    [[nodiscard]] QColor ink() const { return m_ink; }
    [[nodiscard]] QSize sizeHint() const override;

    /// The ground and text colours of `tone`: "success" green, "danger" red, "info" blue, any
    /// other amber.
    [[nodiscard]] static std::pair<QColor, QColor> toneColours(const QString &tone);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_ground;
    QColor m_ink;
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
    int width = 160;
};
/// An edit field bound to the state's text of `name` in the current generation (first
/// `initial`); the line edit carries the view key "mr-f-" and the name. A number field is
/// right-aligned.
[[nodiscard]] QWidget *field(KMonthlyReportState &state, const QString &name,
                             const QString &initial, const FieldOptions &options = {});
/// The line edit of a field made by `field`.
[[nodiscard]] QLineEdit *fieldEdit(QWidget *field);

/// The pill of a map's `status_label` in its `status_tone`.
[[nodiscard]] KMrPill *status(const kjson::Object &map);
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
                              const QString &label, const QList<kjson::Object> &options, bool all,
                              bool wide);
/// A button of the list ("ml-" and `name`): filled blue when `primary`, else outlined; at
/// least 38 high; disabled while busy.
[[nodiscard]] KMrButton *button(KMonthlyReportListState &state, const QString &name,
                                const QString &label, const QString &icon,
                                std::function<void()> action, bool primary);
} // namespace ml
