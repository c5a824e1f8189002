#pragma once

#include "core/json.h"
#include "ui/kit/tappable.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

/// What the screens of the leads family share: the texts of the leads page, the poster of its
/// actions and the small views of its lists. UI thread.
namespace leadkit {

/// The tones of a lead's status and source.
inline constexpr QColor kNewTone = KTone::kChosen;
inline constexpr QColor kApprovedTone = KTone::kGreen600;
inline constexpr QColor kArchivedTone = KTone::kSlate500;
/// The tones of a lead's, a quote's and a task's state, one colour each: new blue, doing sky
/// blue, done green, waiting amber, stopped red; anything else (archived) slate.
inline constexpr KToneMap kLeadTones{
    kToneSolid(kArchivedTone), kToneSolid(kNewTone),         kToneSolid(KTone::kSky600),
    kToneSolid(kApprovedTone), kToneSolid(KTone::kAmber600), kToneSolid(KTone::kRed600),
};
inline constexpr QColor kSiteTone = KTone::kSky600;
inline constexpr QColor kManualTone = KTone::kAmber600;

/// `tmpl` with its first "%d" or "%s" replaced by `value`; without one, `tmpl`, a space and
/// `value`.
[[nodiscard]] QString fmt(const QString &tmpl, const QString &value);
/// A lead status's tone: new blue, approved green, anything else slate.
[[nodiscard]] QColor statusTone(const QString &status);
/// A website quote request status's tone: new blue, in review amber, converted green, anything
/// else slate.
[[nodiscard]] QColor quoteStatusTone(const QString &status);

/// Posts `body` as JSON to the leads page and reports the outcome in `context`'s window: the
/// answer's `message` (or "common_confirm" when empty) as a green toast, a server failure's
/// message as a red one, any other failure as the shared error text in red (and logged). The
/// toasts show only while `context` is still shown. Completes with the answer (also after
/// `context` went away), or nothing after a failure. Never throws.
QCoro::Task<std::optional<kjson::Object>> post(QPointer<QWidget> context, kjson::Object body);

/// How a muted line and a badge are drawn, for views that paint them without a widget each.
/// The icons are `KIcons::named` icons; every text is drawn as plain text.
/// The lines a muted line of `width` (icon included) shows of `text`: at most `maxLines`,
/// words wrapped, the last cut with an ellipsis.
[[nodiscard]] QStringList mutedLines(const QString &text, int maxLines, int width);
/// The width of `text` on one muted line, icon included.
[[nodiscard]] int mutedAdvance(const QString &text);
/// The height of a muted line of `lines` lines.
[[nodiscard]] int mutedHeight(int lines);
/// Paints a muted line's icon and `lines` from `topLeft`, `width` wide.
void paintMuted(QPainter &p, QPoint topLeft, int width, const QIcon &icon,
                const QStringList &lines);
/// A badge in `color` (`salespal::kLeadBadge` tinted at `kLeadBadgeGround`), with room for an
/// icon when it has one.
[[nodiscard]] KChipStyle badgeStyle(const QColor &color, bool hasIcon);
/// A badge's natural size.
[[nodiscard]] QSize badgeSize(const QString &text, bool hasIcon);
/// Paints a badge filling `body`.
void paintBadge(QPainter &p, const QRect &body, const QString &text, const QColor &color,
                const QIcon &icon);

/// A muted line: a 12-pixel slate icon, 5 pixels, the text in slate at 12 px on at most
/// `maxLines` lines, cut with an ellipsis. Plain text. Owned by its parent.
class MutedLine final : public QWidget {
    Q_OBJECT
public:
    MutedLine(const QString &icon, const QString &text, int maxLines = 2,
              QWidget *parent = nullptr);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QStringList linesFor(int textWidth) const;
    [[nodiscard]] QStringList wrap(int textWidth) const;
    [[nodiscard]] int textAdvance() const;

    QIcon m_icon;
    QString m_text;
    int m_maxLines;
    // The lines of the last width asked: layouts ask the same width many times.
    mutable int m_linesWidth = -1;
    mutable QStringList m_lines;
    // The text's width on one line (-1: not measured at the current text scale).
    mutable int m_advance = -1;
};

/// A badge in one colour (`badgeStyle`) with an optional icon (Material name) as a chip label
/// for layouts, squeezed to no less than `salespal::kLeadBadgeLeast` (all of it when narrower).
/// Owned by its parent.
[[nodiscard]] KChipLabel *badge(const QString &text, const QColor &color, const QString &icon = {},
                                QWidget *parent = nullptr);

/// An outlined icon button in one colour (border at 55 %), at least 40 × 36, with the label as
/// its tool tip and accessible name; disabled it draws faded. Owned by its parent.
class IconButton final : public KTappable {
    Q_OBJECT
public:
    IconButton(const QString &icon, const QColor &color, const QString &label,
               QWidget *parent = nullptr);
    [[nodiscard]] QColor color() const { return m_color; }
    /// Filled in the colour with a white icon instead of outlined.
    void setFilled(bool filled);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
    QIcon m_icon;
    QColor m_color;
    bool m_filled = false;
};

/// A label for server texts: plain text, in the kit's type at `px` and `weight`.
[[nodiscard]] QLabel *plain(const QString &text, qreal px, QFont::Weight weight,
                            const QColor &color, QWidget *parent = nullptr);

} // namespace leadkit
