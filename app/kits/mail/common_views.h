#pragma once

// The small views the mail kit's screens share. Colours are the kit's tokens (light or dark,
// on the session's brand) or the fixed signal colours of kit_palette.h; texts are the kit's.

#include "kits/mail/brand.h"
#include "ui/theme/chip_style.h"

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPainter;
class QScrollArea;
class QVBoxLayout;
class QPushButton;
class QToolButton;
class KAppBar;
class KChipButton;

namespace velmail {

/// The kit's tokens now (the session's brand, its light or dark theme).
[[nodiscard]] Tokens currentTokens();

/// The colour of a mail identity: `color` when it is six hex digits ("#" optional), else one of
/// the kit's eight identity colours by a hash of `key` trimmed and lower-cased.
[[nodiscard]] QColor mailIdentityColor(const QString &key, const QString &color);

/// A card of the kit in its tokens of the moment (`fill` inside `edge`, as `kPaintBox` paints
/// them), so the card follows the theme on its next paint.
class TokenCard final : public QWidget {
public:
    using Role = QColor Tokens::*;
    TokenCard(Role fill, Role edge, qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Role m_fill;
    Role m_edge;
    qreal m_radius;
};

/// Paints `area`'s viewport as a card of the kit: `fill` inside the tokens' 1-px border, with
/// 10-px corners. A scroll area's paint event calls it before the area's own.
void paintViewportCard(QScrollArea *area, const QColor &fill);

/// A chip of the kit around one line of text, `m_text` elided to the width of `m_label`, painted
/// as `style` on the ink, `ground` and border tokens of the moment. A chip lays out its row and
/// sets both.
class ElidedChip : public QWidget {
public:
    ElidedChip(KChipStyle style, TokenCard::Role ground, QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *) override;

    QLabel *m_label = nullptr;
    QString m_text;

private:
    KChipStyle m_style;
    TokenCard::Role m_ground;
};

/// A page's ground: the kit's card colour, painted whole.
class CardGround final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override;
};

/// The kit's round icon button: a 20 px icon in `color` on a flat `side` × `side` square, `tip`
/// as its tooltip (escaped) and accessible name, `key` as its object name.
[[nodiscard]] QToolButton *kitIconButton(const QString &name, const QColor &color,
                                         const QString &tip, const QString &key, QWidget *parent,
                                         int side = 44);

/// The kit's label of plain text: `pixels` high (rounded to whole pixels), `weight`, `color`,
/// word-wrapped when `wrap`.
[[nodiscard]] QLabel *kitLabel(const QString &text, qreal pixels, const QColor &color,
                               QWidget *parent = nullptr, QFont::Weight weight = QFont::Normal,
                               bool wrap = false);

/// A "Save" text button (object name `name`) at the end of `bar`, calling `onTap` when tapped.
QPushButton *addBarSaveButton(KAppBar *bar, const QString &name, std::function<void()> onTap);

/// Ends a one-field dialog: `cancel` closes `content` with nothing, `ok` and Return in `field`
/// with the field's trimmed text. UI thread.
void endFieldDialog(QWidget *content, QLineEdit *field, QPushButton *cancel, QPushButton *ok);

/// Asks for a web address in an in-window dialog over `context`: `title`, `label`, a field that
/// starts at "https://" (object name `fieldName`), "Cancel" and the kit's "OK" (object names
/// `prefix` + "-dialog", "-cancel", "-ok"). The address typed, trimmed; none when dismissed, left
/// empty or left at "https://". UI thread.
QCoro::Task<std::optional<QString>> askWebAddress(QWidget *context, QString prefix,
                                                  QString fieldName, QString title, QString label);

/// An empty state: an icon (42 px), a title, an optional subtitle and an optional action,
/// centred. The kit's own, not the program's.
class KEmpty : public QWidget {
    Q_OBJECT
public:
    KEmpty(const QString &icon, const QString &title, const QString &subtitle = {},
           QWidget *action = nullptr, QWidget *parent = nullptr);
    [[nodiscard]] QString iconName() const { return m_icon; }
    [[nodiscard]] QString title() const;

private:
    QString m_icon;
    QLabel *m_title = nullptr;
};

/// A failed load: the globe and the offline text for a failure without an answer (status 0),
/// else the alert icon and the failure's text; "Try again" calls `onRetry`.
class KError final : public KEmpty {
    Q_OBJECT
public:
    KError(std::exception_ptr error, std::function<void()> onRetry, QWidget *parent = nullptr);
    [[nodiscard]] QPushButton *retryButton() const { return m_retry; }

private:
    KError(std::exception_ptr error, QPushButton *retry, QWidget *parent);
    QPushButton *m_retry = nullptr;
};

/// The orange strip over a list shown from saved answers, or over a read-only mailbox.
class KNoticeBanner : public QFrame {
    Q_OBJECT
public:
    enum class Kind { Offline, ReadOnly };
    explicit KNoticeBanner(Kind kind, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QLabel *m_text = nullptr;
};

class OfflineBanner final : public KNoticeBanner {
public:
    explicit OfflineBanner(QWidget *parent = nullptr) : KNoticeBanner(Kind::Offline, parent) {}
};

class ReadOnlyBanner final : public KNoticeBanner {
public:
    explicit ReadOnlyBanner(QWidget *parent = nullptr) : KNoticeBanner(Kind::ReadOnly, parent) {}
};

/// A filter or action chip of the kit (`palette::kMailChip`, with `icon` drawn in the kit's
/// line icons `palette::kMailIconChip`): on the card inside a border, or on the soft accent
/// when selected; its text and icon muted, in the accent's ink when selected, in the
/// assistant's colour when `ai`. Tapping (or Enter, Return, Space) runs `onTap`. Its colours
/// follow the kit's state (theme, brand). Owned by `parent`; UI thread.
[[nodiscard]] KChipButton *mailChip(const QString &label, const QString &icon,
                                    std::function<void()> onTap, bool selected = false,
                                    bool ai = false, QWidget *parent = nullptr);
/// Shows a chip made by `mailChip` selected or not.
void setMailChipSelected(KChipButton *chip, bool selected);
/// Whether a chip made by `mailChip` shows selected.
[[nodiscard]] bool mailChipSelected(const KChipButton *chip);
/// The colour of a mail chip's text and icon now.
[[nodiscard]] QColor mailChipInk(const KChipButton *chip);

/// A count pill (18 px high, at least 20 wide): every digit of the count.
class KCount final : public QWidget {
    Q_OBJECT
public:
    explicit KCount(qint64 count, bool active = false, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const { return QString::number(m_count); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_count;
    bool m_active;
};

/// A section heading in upper case, muted.
class KSectionTitle final : public QWidget {
    Q_OBJECT
public:
    explicit KSectionTitle(const QString &text, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const;

private:
    QLabel *m_label = nullptr;
};

/// What a round avatar shows, without a widget: the identity's colour, the initials or a
/// department's building, and which photo to ask for. `KAvatar` and the mail list's painted
/// rows draw through it. UI thread (reads the signed-in user).
struct AvatarLook {
    QString name;
    QString key;
    QColor base;
    QColor background;
    QColor foreground;
    bool department = false;

    [[nodiscard]] static AvatarLook of(const QString &name, const QString &email,
                                       QColor background = {}, QColor foreground = {});
    /// "avatar" (the user's own mailbox with a photo, no query) or "avatar/by-email" with the
    /// address; none without an address or for a department.
    [[nodiscard]] std::optional<std::pair<QString, QString>> photoRequest() const;
    /// The circle in `box`, with `photo` clipped over it when there is one.
    void paint(QPainter &painter, const QRectF &box, const QPixmap &photo = {}) const;
};

/// A round avatar: the identity colour of the address (or the name), the name's initials or a
/// department's building, and with `photo` the mail service's picture of that address over it
/// once it has arrived ("avatar" for the signed-in user's own mailbox with a photo, else
/// "avatar/by-email"). An empty address never asks. Pictures come through the kit's client
/// (its bearer, the mail service's origin only) and are decoded off the UI thread.
class KAvatar final : public QWidget {
    Q_OBJECT
public:
    KAvatar(const QString &name, const QString &email = {}, int size = 36, bool photo = false,
            QColor background = {}, QColor foreground = {}, QWidget *parent = nullptr);
    [[nodiscard]] QColor baseColor() const { return m_look.base; }
    [[nodiscard]] QString initials() const;
    [[nodiscard]] bool department() const { return m_look.department; }
    [[nodiscard]] bool hasPicture() const { return !m_picture.isNull(); }
    [[nodiscard]] QSize sizeHint() const override { return {m_size, m_size}; }
    /// The path and query a photo is asked with; none when no photo is asked.
    [[nodiscard]] std::optional<std::pair<QString, QString>> photoRequest() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void loadPhoto();

    AvatarLook m_look;
    int m_size;
    bool m_photo;
    QPixmap m_picture;
};

/// A contact's picture: a "data:" URL's Base64 picture, or a web address loaded through the
/// program's picture cache without credentials, clipped to a circle over the contact's
/// `KAvatar` (the name, or the address when the name is empty), which stands whenever no
/// picture shows. A "tel:" contact never asks the mail service for a photo. UI thread.
class KContactPhoto final : public QWidget {
    Q_OBJECT
public:
    KContactPhoto(const QString &email, const QString &name, const QString &photo, int size = 36,
                  QWidget *parent = nullptr);
    [[nodiscard]] KAvatar *fallback() const { return m_fallback; }
    [[nodiscard]] bool hasPicture() const { return !m_picture.isNull(); }
    [[nodiscard]] bool isTel() const { return m_email.startsWith(u"tel:"); }
    [[nodiscard]] QSize sizeHint() const override { return {m_size, m_size}; }
    /// The bytes after the first ";base64," of a data URL; none without the marker or for bad
    /// Base64.
    [[nodiscard]] static std::optional<QByteArray> decodeDataUrl(const QString &text);

Q_SIGNALS:
    /// A picture load ended (shown or not).
    void settled();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showPicture(QImage image);

    QString m_email;
    int m_size;
    KAvatar *m_fallback = nullptr;
    QPixmap m_picture;
};

/// The mail home's "Compose" button (soft accent, the pen icon).
class MailComposeButton final : public QWidget {
    Q_OBJECT
public:
    explicit MailComposeButton(std::function<void()> onPressed, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onPressed;
};

/// A full-window page of the kit: the page bar (`name`, `title`) over a scroll area whose page,
/// at most `maxWidth` wide, holds a column with `margins` and `spacing`. Fill `column`, then call
/// `finish()`, which puts the page into the scroll area (held at the left of a row) and the scroll
/// area under the bar.
struct KitPageFrame {
    QVBoxLayout *outer = nullptr;
    QScrollArea *scroll = nullptr;
    QWidget *page = nullptr;
    QVBoxLayout *column = nullptr;
    void finish();
};
[[nodiscard]] KitPageFrame kitPageFrame(QWidget *host, const QString &name, const QString &title,
                                        int maxWidth, const QMargins &margins, int spacing);

/// `page` in a row of its own, so a scroll area that resizes its widget keeps the page's width.
[[nodiscard]] QWidget *kitRowHolder(QWidget *page);

/// A one-pixel rule across its row, filled with `colour` (the kit's line colour).
[[nodiscard]] QWidget *kitRule(QWidget *parent, const QColor &colour);

} // namespace velmail
