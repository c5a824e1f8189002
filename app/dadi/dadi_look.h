#pragma once

#include "core/json.h"
#include "core/media_cache.h"

#include <QColor>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <optional>

/// The floor module's shared look: the icon table for the Font Awesome class names that the
/// server sends, the colour mix of the web-style tiles, the role and tone colours of the hub's
/// cards, and the tolerant readers every floor page uses on server data. UI thread for the
/// widgets; the functions are pure.

/// The Font Awesome solid code point for a class text ("fas fa-bell"): the first "fa-" piece
/// whose rest is a name of the floor's icon table; none when no piece is.
[[nodiscard]] std::optional<char32_t> dadiFa(QStringView classes);
/// Every name of the floor's icon table, in name order.
[[nodiscard]] QStringList dadiFaNames();

/// `color` with its opacity replaced by `opacity` (0 to 1), laid over opaque white.
[[nodiscard]] QColor ewMix(const QColor &color, double opacity);

/// An icon by Font Awesome class text in a square of 1.25 × `size`, the glyph `size` pixels
/// high and centred; an unknown or empty name shows the solid circle. Owned by its parent.
class DadiFaIcon final : public QWidget {
    Q_OBJECT
public:
    DadiFaIcon(QString name, int size, QColor color, QWidget *parent = nullptr);

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] QColor color() const { return m_color; }
    /// The code point drawn (the circle's when the name gives none).
    [[nodiscard]] char32_t codepoint() const { return m_codepoint; }
    void setColor(const QColor &color);
    void setIconSize(int size);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_size;
    QColor m_color;
    char32_t m_codepoint;
};

/// Paints the floor icon of `classes` (the solid circle when unknown) centred in `box`.
void dadiPaintFa(QPainter &painter, QStringView classes, const QRectF &box, qreal size,
                 const QColor &color);

// ---- Readers of the floor pages beyond kjson's: no missing or odd field ever fails.

/// A CSS colour, blue (#2563EB) when it does not read.
[[nodiscard]] QColor dadiHex(const kjson::Object &object, std::string_view key);

/// The colour of a section tone: 2 teal, 3 orange, 4 violet, anything else blue.
[[nodiscard]] QColor dadiToneColor(qint64 tone);

/// The colours of an action card by its role.
struct EwRole {
    QColor fill;
    QColor border;
    QColor accent;
    QColor iconBox;
    QColor icon;
    QColor badge;
    int stripe = 3;
    /// The badge icon of a named role, or "" for the fallback set.
    QString badgeIcon;

    /// The row of a named role ("qr", "lookup", "routine", "report", "register", "view"),
    /// else the fallback built from the tone.
    [[nodiscard]] static EwRole of(const QString &role, qint64 tone);
};

/// The headers for loading a tile photo: "Authorization" with the session's bearer token, only
/// for an https address on the workspace's own host and port under "/api/mobile/".
[[nodiscard]] KMediaHeaders dadiAuthFor(const QString &url);

/// True when the window of `widget` is at least 1180 logical pixels wide.
[[nodiscard]] bool dadiDesktop(const QWidget *widget);
/// Views at least this wide draw the hub's cards wide.
inline constexpr int kDadiWideFrom = 561;
inline constexpr int kDadiDesktopFrom = 1180;

/// Runs of white space made one blank, trimmed (one-line previews).
[[nodiscard]] QString dadiCollapse(const QString &text);
/// A reading text without its image markers ("[[img:12]]"), trimmed.
[[nodiscard]] QString dadiStripImageMarkers(const QString &text);
