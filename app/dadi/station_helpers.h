#pragma once

#include "core/json.h"
#include "dadi/dadi_theme.h"
#include "dadi/model/dadi_texts.h"
#include "ui/theme/roles.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

class QLabel;

/// Small operations the factory screens (station queue, factory overview, work-order lookup)
/// and the work-order ticket share: reading records out of a reply, the floor's snack bars,
/// the message of a refused reply, the load-error view, three-language texts, the colours of
/// the server's Bootstrap tone names and the material id of a scanned material QR code.
/// Pure functions unless said otherwise; views on the UI thread.

/// The map elements of a list value, in order; absent values and values of any other kind
/// give an empty list.
[[nodiscard]] QList<kjson::Object> dadiTl(const kjson::Value *value);

/// Shows `text` in a floating snack bar over the window of `screen` (green #15803D when `ok`,
/// red #B91C1C otherwise), replacing the one shown. UI thread.
void dadiToast(QWidget *screen, const QString &text, bool ok = true);

/// The message of a refused reply: its `message` when not empty, else its `error` when that
/// holds a blank (a sentence for people), else the floor's "unable to load" text.
[[nodiscard]] QString dadiMsgOf(const kjson::Object &reply, const DadiS &texts);

/// The view that takes a screen's content's place when its load failed: centred, 24 px around,
/// the message (the floor's "unable to load" text when empty) and, 12 px below, the outlined
/// retry button ("dadi-load-error-retry") that runs `retry`. Plain text. UI thread.
[[nodiscard]] QWidget *dadiLoadErrorView(const DadiS &texts, const QString &message,
                                         std::function<void()> retry, QWidget *parent = nullptr);

/// A text of the screens written in three languages: Japanese for "jp", Portuguese for "pt",
/// the English text through the extra-language dictionary for "tl", "zh", "vi" and "es", and
/// the English text for "en" and any other code.
[[nodiscard]] QString dadiFactoryText(const DadiS &texts, const QString &jp, const QString &pt,
                                      const QString &en);

/// The colours of a Bootstrap tone word on step and status badges: "dark", then
/// `kDadiBadgeTones` (any other word, or none, grey #6C757D with white).
[[nodiscard]] KToneColors dadiBsTone(QStringView tone);

/// The material id of a scanned material QR code: the trimmed text read strictly as a URI and
/// its query value `m` as a decimal integer. No URI, no `m`, or an `m` that is no integer (or
/// does not fit) give 0.
[[nodiscard]] qint64 dadiQrMaterialId(const QString &text);

/// The initials of a person: the first character, upper-cased, of each of the first two words
/// of the trimmed name; "?" for a name without any.
[[nodiscard]] QString dadiInitials(const QString &name);

/// The line of the business case a work order belongs to (no ground of its own): in violet #6D28D9
/// a tree icon, the `tag` (else the cases module's name in the session language) and `case_label`
/// (11 px, extra bold), then, when `state_label` is not empty, a pill of `hex(state_color)`
/// with the state in white (10.5 px). Wraps when it does not fit. Owned by its parent; UI
/// thread.
class DadiGyoumuLine final : public QWidget {
    Q_OBJECT
public:
    static constexpr QColor kViolet = DadiTokens::kCase;
    static constexpr QColor kSlate = KRole::kTextMuted;

    explicit DadiGyoumuLine(const kjson::Object &gyoumu, QWidget *parent = nullptr);

    /// An opaque colour from "#RRGGBB" (the first "#" removed): exactly six hexadecimal digits,
    /// else slate #64748B.
    [[nodiscard]] static QColor hex(const QString &text);

    /// The case line ("<tag> <case_label>") and the state pill (null without a state).
    [[nodiscard]] QLabel *caseLine() const { return m_case; }
    [[nodiscard]] KChipLabel *statePill() const { return m_state; }

private:
    QLabel *m_case = nullptr;
    KChipLabel *m_state = nullptr;
};

/// Paints a floor card over all of `widget`: a rounded box (`radius`) filled with `fill`, a band
/// `stripe` px wide of `accent` down its left edge (none without an accent) and a 1 px `border`
/// around it. Leaves the painter with that pen and no brush.
void dadiPaintStripedCard(QPainter &painter, const QWidget &widget, qreal radius,
                          const QColor &fill, std::optional<QColor> accent, qreal stripe,
                          const QColor &border);

/// A floor box painted behind its layout: `fill`, a 1 px `border` (none when unset), corners of
/// `radius` and an optional band of `bar` 4 px wide down its left edge. Its "ground" property
/// holds the fill and its "bar" property the band's colour (#RRGGBB), for checks. Owned by its
/// parent; UI thread.
class DadiPaintedBox final : public QWidget {
public:
    DadiPaintedBox(QColor fill, std::optional<QColor> border, std::optional<QColor> bar,
                   qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    std::optional<QColor> m_border;
    std::optional<QColor> m_bar;
    qreal m_radius;
};
