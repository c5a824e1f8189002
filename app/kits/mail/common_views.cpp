/*
 * Supplies the shared building blocks of the mail screens: token-coloured cards and chips, empty
 * and error states, notice banners, avatars and contact photos, plus helpers that assemble dialogs
 * and scrolling pages. Colours come from the shared AppState through currentTokens(); custom paint
 * handlers ask for them at paint time, while labels and icons built in constructors take theirs
 * once. Pictures load in detached coroutines that hold a QPointer to their widget, decode off the
 * GUI thread and leave the initials showing when nothing usable arrives. The page helper works in
 * two steps: kitPageFrame() builds the parts, the caller fills the column, and finish() puts the
 * page into the scroll area.
 */
#include "kits/mail/common_views.h"

#include "core/detach.h"
#include "core/media_cache.h"
#include "kits/mail/api.h"
#include "kits/mail/app_state.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <QPainterPath>

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <cmath>

#include <QCoro/QCoroFuture>

namespace velmail {

namespace views_detail {

bool dark()
{
    // The theme is optional; while none is set, the light colours apply.
    const std::optional<QString> &theme = AppState::instance().theme();
    return theme && *theme == u"dark";
}

using velmail::sized;

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    // QLabel guesses the text format by default, so text that looks like markup would be rendered
    // as rich text; PlainText shows it literally.
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Sets both roles, so the same call works for labels, which draw with WindowText, and for buttons,
// which draw with ButtonText.
void setInk(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    widget->setPalette(p);
}

/// Decodes a picture at most `width` pixels wide; null when the bytes are none.
QImage decode(const QByteArray &bytes, int width)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize natural = reader.size();
    // The scaled size covers a square of `width`, so the shorter side ends at `width`: 4000×3000
    // with width 100 decodes at 133×100, 3000×4000 at 100×133. Pictures already narrow enough, and
    // formats that do not tell their size in advance, are read at natural size.
    if (natural.isValid() && width > 0 && natural.width() > width)
        reader.setScaledSize(natural.scaled(width, width, Qt::KeepAspectRatioByExpanding));
    // A failed read gives a null QImage rather than an exception; callers test isNull().
    return reader.read();
}

} // namespace views_detail

// Looks up brand and theme on each call, so a widget that calls this while painting needs only a
// repaint to follow a theme change.
Tokens currentTokens()
{
    return Tokens::of(AppState::instance().brand(), views_detail::dark());
}

// Role is a pointer to a colour member of Tokens, not a colour: the card keeps which token to use
// and resolves it in paintEvent.
TokenCard::TokenCard(Role fill, Role edge, qreal radius, QWidget *parent)
    : QWidget(parent), m_fill(fill), m_edge(edge), m_radius(radius)
{
}

void TokenCard::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    QPainter p(this);
    kPaintBox(p, rect(), tokens.*m_fill, tokens.*m_edge, m_radius);
}

// Paints on the viewport, not on the scroll area itself, so it must be called while the viewport
// handles its paint event; Qt does not allow painting a widget at other times.
void paintViewportCard(QScrollArea *area, const QColor &fill)
{
    const Tokens tokens = currentTokens();
    QPainter p(area->viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(tokens.border, 1));
    p.setBrush(fill);
    // The half-pixel inset centres the 1-pixel pen on whole pixels, which keeps the border sharp
    // and inside the viewport.
    p.drawRoundedRect(QRectF(area->viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

ElidedChip::ElidedChip(KChipStyle style, TokenCard::Role ground, QWidget *parent)
    : QWidget(parent), m_style(style), m_ground(ground)
{
}

// Elides again from the full m_text, not from what the label shows, so text cut in a narrow chip
// comes back when it widens.
void ElidedChip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_label->setText(QFontMetrics(m_label->font())
                         .elidedText(m_text, Qt::ElideRight, std::max(0, m_label->width())));
}

void ElidedChip::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    QPainter p(this);
    // The chip is painted with an empty text because m_label, a widget of its own, shows the words
    // on top.
    kPaintChip(p, rect(),
               m_style.withTone(KToneColors{tokens.ink, tokens.*m_ground, tokens.border}),
               QString());
}

void CardGround::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), currentTokens().card);
}

// Uses `color` when it is six hex digits, with or without a '#', and otherwise picks a palette
// colour by hashing `key`. The same key, whatever its case or outer blanks, gets the same colour
// each time.
QColor mailIdentityColor(const QString &key, const QString &color)
{
    QString hex = color;
    if (const qsizetype at = hex.indexOf(QLatin1Char('#')); at >= 0)
        hex.remove(at, 1);
    static const QRegularExpression six(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (six.match(hex).hasMatch())
        return QColor(QLatin1Char('#') + hex);
    // For " AB " the key becomes "ab": h is 97, then 97 × 31 + 98 = 3105, and 3105 % 8 picks entry
    // 1. The product may wrap at 32 bits, but 2^31 divides 2^32, so the remainder is unaffected.
    // Changing this arithmetic would recolour existing identities.
    quint32 h = 0;
    for (const QChar unit : key.trimmed().toLower())
        h = (h * 31u + unit.unicode()) % 0x80000000u;
    return palette::kIdentity[h % 8];
}

// Stacks icon, title, optional subtitle and optional action between two equal stretches, which
// keeps the group vertically centred. `action` may be null; otherwise adding it to the layout
// makes it a child of this widget, so it needs no parent beforehand.
KEmpty::KEmpty(const QString &icon, const QString &title, const QString &subtitle, QWidget *action,
               QWidget *parent)
    : QWidget(parent), m_icon(icon)
{
    setObjectName(QStringLiteral("velmail-empty"));
    const Tokens tokens = currentTokens();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);
    column->addStretch(1);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("velmail-empty-icon"));
    // The parameter `icon` hides the function of that name here, hence the qualified call.
    picture->setPixmap(velmail::icon(icon, tokens.border).pixmap(42, 42));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    m_title = views_detail::plainLabel(title, this);
    m_title->setObjectName(QStringLiteral("velmail-empty-title"));
    m_title->setFont(views_detail::sized(font(), mail_type::kEmptyTitlePx, QFont::Medium));
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);
    views_detail::setInk(m_title, tokens.muted);
    column->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        column->addSpacing(6);
        QLabel *sub = views_detail::plainLabel(subtitle, this);
        sub->setFont(views_detail::sized(font(), mail_type::kEmptyDetailPx, QFont::Normal));
        sub->setAlignment(Qt::AlignHCenter);
        sub->setWordWrap(true);
        views_detail::setInk(sub, tokens.muted);
        column->addWidget(sub);
    }
    if (action) {
        column->addSpacing(18);
        column->addWidget(action, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

QString KEmpty::title() const
{
    return m_title->text();
}

namespace views_detail {

// The error's type can only be learned by rethrowing it. An ApiError with status 0 counts as
// offline; a null pointer, another status or another exception type does not.
bool offline(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError &failure) {
        return failure.status() == 0;
    } catch (...) {
    }
    return false;
}

// The button is returned without a parent; KError hands it to KEmpty as the action, whose layout
// adopts it. An empty callback is allowed and makes the click do nothing.
QPushButton *retryButton(std::function<void()> onRetry)
{
    auto *button = new QPushButton(L::app().t(QStringLiteral("app_retry")));
    button->setObjectName(QStringLiteral("velmail-retry"));
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QPushButton::clicked, button, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    return button;
}

} // namespace views_detail

// Builds the standard retry button and delegates to the constructor below, which also accepts a
// button made by the caller.
KError::KError(std::exception_ptr error, std::function<void()> onRetry, QWidget *parent)
    : KError(error, views_detail::retryButton(std::move(onRetry)), parent)
{
}

// The same `retry` pointer goes to the base class, which places and owns it, and to m_retry for
// later access. The icon depends on offline(), the title is the error's text, and there is no
// subtitle.
KError::KError(std::exception_ptr error, QPushButton *retry, QWidget *parent)
    : KEmpty(views_detail::offline(error) ? QStringLiteral("globe") : QStringLiteral("alert"),
             errText(error), QString(), retry, parent),
      m_retry(retry)
{
    // Replaces the object name that the KEmpty constructor has just set, so style rules or lookups
    // by "velmail-empty" do not match an error.
    setObjectName(QStringLiteral("velmail-error"));
}

KNoticeBanner::KNoticeBanner(Kind kind, QWidget *parent) : QFrame(parent), m_kind(kind)
{
    const bool offline = kind == Kind::Offline;
    setObjectName(offline ? QStringLiteral("velmail-offline") : QStringLiteral("velmail-readonly"));
    setAutoFillBackground(false);
    auto *row = new QHBoxLayout(this);
    // The extra pixel at the bottom is the room for the edge line drawn in paintEvent: 8 above and
    // 9 below when offline, otherwise 10 and 11. The text thus stays centred above the line.
    row->setContentsMargins(14, offline ? 8 : 10, 14, (offline ? 8 : 10) + 1);
    row->setSpacing(8);
    auto *picture = new QLabel(this);
    picture->setPixmap(velmail::icon(offline ? QStringLiteral("globe") : QStringLiteral("lock"),
                                     palette::kNotice.fg)
                           .pixmap(16, 16));
    row->addWidget(picture, 0, Qt::AlignTop);
    m_text = views_detail::plainLabel(L::app().t(offline ? QStringLiteral("app_offline_banner")
                                                         : QStringLiteral("app_readonly_hint")),
                                      this);
    m_text->setWordWrap(true);
    m_text->setFont(views_detail::sized(font(), mail_type::kNoticePx, QFont::Normal));
    views_detail::setInk(m_text, palette::kNotice.fg);
    row->addWidget(m_text, 1);
}

QString KNoticeBanner::text() const
{
    return m_text->text();
}

// Fills the whole ground first and then draws the bottom row of pixels over it; in the reverse
// order the edge would vanish. The offline edge follows the current theme, while the other kind
// uses the fixed notice palette.
void KNoticeBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette::kNotice.bg);
    const QColor edge = m_kind == Kind::Offline ? currentTokens().line : palette::kNotice.line;
    painter.fillRect(QRect(0, height() - 1, width(), 1), edge);
}

namespace views_detail {

// What a mail chip shows, kept on the chip: the colours are taken again from the tokens
// whenever the kit's state changes.
constexpr const char *kChipIcon = "velmailChipIcon";
constexpr const char *kChipSelected = "velmailChipSelected";
constexpr const char *kChipAi = "velmailChipAi";

// Rebuilds the whole look from the chip's properties and the current tokens. It needs no other
// arguments, so creation, a selection change and a state change can all go through it.
void styleMailChip(KChipButton *chip)
{
    const Tokens tokens = currentTokens();
    const bool selected = chip->property(kChipSelected).toBool();
    const QString iconName = chip->property(kChipIcon).toString();
    const QColor ink = mailChipInk(chip);
    KChipStyle style = iconName.isEmpty() ? palette::kMailChip : palette::kMailIconChip;
    style.tone = {ink, selected ? tokens.accentWeak : tokens.card, tokens.border};
    // A selected chip is marked by its accent ground and has no border.
    style.border = !selected;
    chip->setChipStyle(style);
    // The icon is made in a given ink, so it has to be created anew whenever the ink may have
    // changed.
    if (!iconName.isEmpty())
        chip->setChipIcon(icon(iconName, ink));
}

} // namespace views_detail

// An empty `icon` gives a text-only chip, and an empty `onTap` gives one that cannot be tapped.
// `ai` affects the ink only, through mailChipInk().
KChipButton *mailChip(const QString &label, const QString &icon, std::function<void()> onTap,
                      bool selected, bool ai, QWidget *parent)
{
    auto *chip = new KChipButton(label, palette::kMailChip, parent);
    chip->setObjectName(QStringLiteral("velmail-chip"));
    // The properties must be set before styleMailChip() runs, since that is where it reads them.
    chip->setProperty(views_detail::kChipIcon, icon);
    chip->setProperty(views_detail::kChipSelected, selected);
    chip->setProperty(views_detail::kChipAi, ai);
    views_detail::styleMailChip(chip);
    if (onTap) {
        chip->setCursor(Qt::PointingHandCursor);
        QObject::connect(chip, &QAbstractButton::clicked, chip, std::move(onTap));
    } else {
        chip->setTappable(false);
    }
    // The chip is the connection's context object, so the connection ends with the chip and the
    // captured pointer is not used after its deletion.
    QObject::connect(&AppState::instance(), &AppState::changed, chip,
                     [chip] { views_detail::styleMailChip(chip); });
    return chip;
}

// Changes the stored flag and restyles; an unchanged value returns early without touching the
// style.
void setMailChipSelected(KChipButton *chip, bool selected)
{
    if (mailChipSelected(chip) == selected)
        return;
    chip->setProperty(views_detail::kChipSelected, selected);
    views_detail::styleMailChip(chip);
}

bool mailChipSelected(const KChipButton *chip)
{
    return chip->property(views_detail::kChipSelected).toBool();
}

// The AI ink takes precedence over selection: a selected AI chip gets the accent ground but keeps
// the AI ink.
QColor mailChipInk(const KChipButton *chip)
{
    const Tokens tokens = currentTokens();
    if (chip->property(views_detail::kChipAi).toBool())
        return tokens.ai;
    return mailChipSelected(chip) ? tokens.accentInk : tokens.muted;
}

KCount::KCount(qint64 count, bool active, QWidget *parent)
    : QWidget(parent), m_count(count), m_active(active)
{
    setObjectName(QStringLiteral("velmail-count"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Six pixels on either side of the number, but at least 20 wide: a 14-pixel number gives 26, a
// 5-pixel one gives 20 instead of 17. The font must stay the same as in paintEvent, or the number
// may not fit.
QSize KCount::sizeHint() const
{
    const QFontMetrics metrics(views_detail::sized(font(), mail_type::kCountPillPx, QFont::Bold));
    return {std::max(20, 6 + metrics.horizontalAdvance(text()) + 6), 18};
}

void KCount::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    // At the hinted height of 18, Qt limits the radius of 10 to half the height, so the ends
    // become half circles.
    pill.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(pill, m_active ? tokens.accentWeak : tokens.border);
    painter.setPen(m_active ? tokens.accentInk : tokens.muted);
    painter.setFont(views_detail::sized(font(), mail_type::kCountPillPx, QFont::Bold));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

KSectionTitle::KSectionTitle(const QString &text, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 20, 16, 8);
    m_label = views_detail::plainLabel(text.toUpper(), this);
    // `this->font()` is needed because the new local variable `font` is already in scope in its
    // own initialiser.
    QFont font = views_detail::sized(this->font(), mail_type::kSectionTitlePx, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    m_label->setFont(font);
    views_detail::setInk(m_label, currentTokens().muted);
    column->addWidget(m_label);
}

// Returns the text as shown, that is in upper case, not the string given to the constructor.
QString KSectionTitle::text() const
{
    return m_label->text();
}

// Resolves the colour and kind of an identity once. The trimmed, lower-case address is the key
// into the signed-in user's account identities; a match can supply a colour and mark the entry as
// a department.
AvatarLook AvatarLook::of(const QString &name, const QString &email, QColor background,
                          QColor foreground)
{
    AvatarLook look;
    look.name = name;
    look.key = email.trimmed().toLower();
    look.background = std::move(background);
    look.foreground = std::move(foreground);
    QString color;
    const std::optional<Me> &me = AppState::instance().me();
    if (me && !look.key.isEmpty()) {
        if (const auto it = me->accountIdentities.find(look.key);
            it != me->accountIdentities.end()) {
            color = kjson::textOrJson(it->second, "color");
            look.department = kjson::textOrJson(it->second, "kind") == u"department";
        }
    }
    // Without a usable configured colour, the address decides the colour, and the name does so
    // only when there is no address. Two people with the same name therefore need not share a
    // colour.
    look.base = mailIdentityColor(look.key.isEmpty() ? name : look.key, color);
    return look;
}

// Gives the API path and the address to ask with. No address, or a department, means no request;
// the user's own active account uses its own path with an empty address, which loadPhoto() turns
// into a request without a query.
std::optional<std::pair<QString, QString>> AvatarLook::photoRequest() const
{
    if (key.isEmpty() || department)
        return std::nullopt;
    const std::optional<Me> &me = AppState::instance().me();
    if (me && me->hasAvatar && me->activeAccount.toLower() == key)
        return std::pair<QString, QString>(QStringLiteral("avatar"), QString());
    return std::pair<QString, QString>(QStringLiteral("avatar/by-email"), key);
}

// Layers the tinted circle, then the building icon or the initials, then the photo if there is
// one, so a null `photo` simply leaves the fallback visible. The painter's state is saved and
// restored, since the caller may go on drawing with it.
void AvatarLook::paint(QPainter &painter, const QRectF &box, const QPixmap &photo) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool darkTheme = views_detail::dark();
    QColor fill = base;
    fill.setAlphaF(darkTheme ? 0.28 : 0.12);
    if (background.isValid())
        fill = background;
    QPainterPath circle;
    circle.addEllipse(box);
    painter.fillPath(circle, fill);
    const double size = box.width();
    if (department) {
        const double side = size * 0.55;
        velmail::icon(QStringLiteral("building"), base)
            .paint(&painter,
                   QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side)
                       .toRect());
    } else {
        QColor ink = base;
        if (foreground.isValid())
            ink = foreground;
        else if (darkTheme)
            ink = QColor((base.red() + 255) / 2, (base.green() + 255) / 2, (base.blue() + 255) / 2);
        painter.setPen(ink);
        // A 40-pixel circle gives 40 × 0.39 × 4 / 3 = 20.8, cut to 20 pixels. The lower bound of 1
        // matters for tiny circles, as a font's pixel size must be above zero.
        painter.setFont(views_detail::sized(painter.font(), std::max(1, int(size * 0.39 * 4 / 3)),
                                            QFont::DemiBold));
        painter.drawText(box, Qt::AlignCenter, initialsOf(name));
    }
    if (!photo.isNull()) {
        painter.setClipPath(circle);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scales to cover the circle without distortion: a 200×100 photo in a 40-pixel box becomes
        // 80×40, is centred, and loses 20 pixels on each side to the clip.
        const QSizeF cover = QSizeF(photo.deviceIndependentSize())
                                 .scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawPixmap(QRectF(box.center().x() - cover.width() / 2,
                                  box.center().y() - cover.height() / 2, cover.width(),
                                  cover.height()),
                           photo, QRectF(photo.rect()));
    }
    painter.restore();
}

// m_look must be ready before loadPhoto() runs in the body, because the request is derived from
// it.
KAvatar::KAvatar(const QString &name, const QString &email, int size, bool photo, QColor background,
                 QColor foreground, QWidget *parent)
    : QWidget(parent),
      m_look(AvatarLook::of(name, email, std::move(background), std::move(foreground))),
      m_size(size), m_photo(photo)
{
    setObjectName(QStringLiteral("velmail-avatar"));
    setFixedSize(size, size);
    loadPhoto();
}

QString KAvatar::initials() const
{
    return initialsOf(m_look.name);
}

// The widget's own switch comes first: with m_photo off nothing is requested, whatever the look
// would allow.
std::optional<std::pair<QString, QString>> KAvatar::photoRequest() const
{
    if (!m_photo)
        return std::nullopt;
    return m_look.photoRequest();
}

void KAvatar::loadPhoto()
{
    const std::optional<std::pair<QString, QString>> request = photoRequest();
    if (!request)
        return;
    // Asks for device pixels so the picture stays sharp on scaled screens: size 40 at a ratio of
    // 1.5 decodes for 60.
    const int width = int(std::lround(m_size * devicePixelRatioF()));
    // The lambda captures nothing and takes its data as parameters. Parameters are copied into the
    // coroutine's frame, whereas captures would live in the temporary lambda object, which is gone
    // by the time the coroutine resumes.
    kDetach(
        [](QPointer<KAvatar> self, QString path, QString email, int width) -> QCoro::Task<void> {
            try {
                std::optional<kjson::Object> query;
                if (!email.isEmpty())
                    query = kjson::Object{{"email", kjson::jstr(email)}};
                QCoro::Task<QByteArray> asking = AppState::instance().api().bytes(path, query);
                const QByteArray bytes = co_await std::move(asking);
                // Decoding runs on the thread pool to keep the interface responsive. It yields a
                // QImage because a QPixmap belongs to the GUI thread; the conversion waits until
                // the coroutine has resumed.
                QFuture<QImage> decoding = QtConcurrent::run(
                    [bytes, width] { return views_detail::decode(bytes, width); });
                const QImage image = co_await decoding;
                // The avatar may have been deleted during either wait, so `self` must be tested
                // before it is used.
                if (self && !image.isNull()) {
                    self->m_picture = QPixmap::fromImage(image);
                    self->update();
                }
            } catch (...) {
                // No photo: the initials stay.
            }
        }(QPointer<KAvatar>(this), request->first, request->second, width),
        QStringLiteral("loading an avatar"));
}

void KAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_look.paint(painter, QRectF(rect()), m_picture);
}

// Returns the bytes after ";base64,", a marker of 8 characters: "data:image/png;base64,QUJD" gives
// "ABC". A missing marker or an illegal character gives nullopt, while an empty payload gives an
// empty array, which the caller has to test for separately.
std::optional<QByteArray> KContactPhoto::decodeDataUrl(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1String(";base64,"));
    if (at < 0)
        return std::nullopt;
    QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        text.mid(at + 8).trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

// Starts with a KAvatar child as the fallback and then tries `photo`, either as an embedded data
// URL or as a web address. Any other text, including an empty one, leaves the avatar standing.
KContactPhoto::KContactPhoto(const QString &email, const QString &name, const QString &photo,
                             int size, QWidget *parent)
    : QWidget(parent), m_email(email.trimmed()), m_size(size)
{
    setObjectName(QStringLiteral("velmail-contact-photo"));
    setFixedSize(size, size);
    // With isTel() the avatar gets no address, so it makes no photo request of its own.
    const QString address = isTel() ? QString() : m_email;
    m_fallback = new KAvatar(name.isEmpty() ? m_email : name, address, size, true, {}, {}, this);
    const QString source = photo.trimmed();
    const int width = int(std::lround(size * devicePixelRatioF()));
    if (source.startsWith(u"data:")) {
        const std::optional<QByteArray> bytes = decodeDataUrl(source);
        // Unusable data returns before any work is started, so showPicture() does not run and
        // settled() is not emitted on this path.
        if (!bytes || bytes->isEmpty())
            return;
        kDetach(
            [](QPointer<KContactPhoto> self, QByteArray bytes, int width) -> QCoro::Task<void> {
                QFuture<QImage> decoding = QtConcurrent::run(
                    [bytes, width] { return views_detail::decode(bytes, width); });
                const QImage image = co_await decoding;
                if (self)
                    self->showPicture(image);
            }(QPointer<KContactPhoto>(this), *bytes, width),
            QStringLiteral("decoding a contact photo"));
    } else if (source.startsWith(u"http")) {
        // A host named by the contact's data: no credentials go with it.
        kDetach(
            [](QPointer<KContactPhoto> self, KCachedImage picture) -> QCoro::Task<void> {
                // The image stays null when loading throws, yet showPicture() is still called, so
                // a failed load is reported as settled too.
                QImage image;
                try {
                    QCoro::Task<QImage> loading = picture.load();
                    image = co_await std::move(loading);
                } catch (...) {
                    // The avatar stands.
                }
                if (self)
                    self->showPicture(image);
            }(QPointer<KContactPhoto>(this), KCachedImage(source, KMediaHeaders(), width)),
            QStringLiteral("loading a contact photo"));
    }
}

// Ends a started load, successful or not. A null image changes nothing on screen, but settled() is
// emitted either way, so a listener should not take it as a sign of success.
void KContactPhoto::showPicture(QImage image)
{
    if (!image.isNull()) {
        m_picture = QPixmap::fromImage(std::move(image));
        // Child widgets are drawn above their parent, so the avatar would cover the picture if it
        // stayed visible.
        m_fallback->hide();
        update();
    }
    Q_EMIT settled();
}

void KContactPhoto::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    painter.setClipPath(circle);
    // A 200×100 picture in a 40-pixel widget is scaled to 80×40 and drawn from x = -20; the
    // circular clip removes the overhang.
    const QSize cover = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    painter.drawPixmap(QRect((width() - cover.width()) / 2, (height() - cover.height()) / 2,
                             cover.width(), cover.height()),
                       m_picture);
}

MailComposeButton::MailComposeButton(std::function<void()> onPressed, QWidget *parent)
    : QWidget(parent), m_onPressed(std::move(onPressed))
{
    setObjectName(QStringLiteral("velmail-compose"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The sum is left margin, icon, gap, text and right margin, 48 pixels besides the text. paintEvent
// relies on it: the text starts at 12 + 16 + 8 = 36 and gets width() - 48, so the numbers must
// change together.
QSize MailComposeButton::sizeHint() const
{
    const QFontMetrics metrics(
        views_detail::sized(font(), mail_type::kComposeButtonPx, QFont::DemiBold));
    return {12 + 16 + 8 + metrics.horizontalAdvance(L::app().t(QStringLiteral("compose"))) + 12,
            36};
}

void MailComposeButton::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(box, tokens.accentWeak);
    painter.setPen(QPen(tokens.line, 1));
    painter.drawPath(box);
    velmail::icon(QStringLiteral("edit"), tokens.accentInk)
        .paint(&painter, QRect(12, (height() - 16) / 2, 16, 16));
    painter.setPen(tokens.accentInk);
    painter.setFont(views_detail::sized(font(), mail_type::kComposeButtonPx, QFont::DemiBold));
    painter.drawText(QRect(36, 0, width() - 48, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     L::app().t(QStringLiteral("compose")));
}

// Acts on release and only inside the button, so dragging off before letting go cancels the press.
void MailComposeButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onPressed)
        m_onPressed();
    QWidget::mouseReleaseEvent(event);
}

// `key` becomes the object name, while `tip` serves as both tooltip and accessible name, since the
// button shows no text.
QToolButton *kitIconButton(const QString &name, const QColor &color, const QString &tip,
                           const QString &key, QWidget *parent, int side)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(key);
    button->setAccessibleName(tip);
    // Tooltips may interpret their text as markup, so it is escaped here; the accessible name is
    // plain text and must stay unescaped.
    button->setToolTip(tip.toHtmlEscaped());
    button->setIcon(icon(name, color));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(side, side);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel *kitLabel(const QString &text, qreal pixels, const QColor &color, QWidget *parent,
                 QFont::Weight weight, bool wrap)
{
    auto *out = new QLabel(text, parent);
    out->setTextFormat(Qt::PlainText);
    out->setWordWrap(wrap);
    QFont font = out->font();
    // Pixel sizes are whole numbers, so a fractional size is rounded: 12.5 becomes 13.
    font.setPixelSize(qRound(pixels));
    font.setWeight(weight);
    out->setFont(font);
    QPalette ink = out->palette();
    ink.setColor(QPalette::WindowText, color);
    out->setPalette(ink);
    return out;
}

// `onTap` must hold a function, because it is connected without a test for emptiness, unlike in
// retryButton().
QPushButton *addBarSaveButton(KAppBar *bar, const QString &name, std::function<void()> onTap)
{
    auto *button = new QPushButton(L::app().t(QStringLiteral("save")), bar);
    button->setObjectName(name);
    button->setProperty("kind", "text");
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
    bar->addTrailing(button);
    return button;
}

// Ends the dialog with one of two results: an invalid QVariant for cancel, or the trimmed text for
// OK and the Return key. Empty text is still a valid result, so the caller decides what it means.
void endFieldDialog(QWidget *content, QLineEdit *field, QPushButton *cancel, QPushButton *ok)
{
    QObject::connect(cancel, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant()); });
    auto submit = [content, field] { KOverlayHost::close(content, field->text().trimmed()); };
    QObject::connect(ok, &QPushButton::clicked, content, submit);
    QObject::connect(field, &QLineEdit::returnPressed, content, submit);
}

// The strings are taken by value because the coroutine outlives the calling expression. `context`
// is used only before the wait, to find the overlay host; without a host the answer is nullopt at
// once.
QCoro::Task<std::optional<QString>> askWebAddress(QWidget *context, QString prefix,
                                                  QString fieldName, QString title, QString label)
{
    KOverlayHost *host = KOverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    auto *content = new QWidget;
    content->setObjectName(prefix + QStringLiteral("-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(10);
    column->addWidget(kitLabel(title, 17, tokens.ink, content, QFont::DemiBold, true));
    column->addWidget(kitLabel(label, 13, tokens.muted, content, QFont::Normal, true));
    auto *field = new QLineEdit(QStringLiteral("https://"), content);
    field->setObjectName(fieldName);
    field->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoPredictiveText);
    field->setMinimumWidth(280);
    column->addWidget(field);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new QPushButton(l.t(QStringLiteral("cancel")), content);
    cancel->setObjectName(prefix + QStringLiteral("-cancel"));
    cancel->setFlat(true);
    auto *ok = new QPushButton(l.t(QStringLiteral("cp_link_ok")), content);
    ok->setObjectName(prefix + QStringLiteral("-ok"));
    ok->setFlat(true);
    row->addWidget(cancel);
    row->addWidget(ok);
    column->addLayout(row);
    endFieldDialog(content, field, cancel, ok);
    QTimer::singleShot(0, field, [field] {
        field->setFocus();
        field->end(false);
    });
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content);
    const std::optional<QVariant> result = co_await std::move(shown);
    // Two cases mean no answer: the dialog ended without a result, or cancel closed it with an
    // invalid QVariant.
    if (!result || !result->isValid())
        co_return std::nullopt;
    QString address = result->toString();
    // An untouched prefill counts as no answer. Other text is returned as typed, apart from the
    // trimming done in endFieldDialog().
    if (address.isEmpty() || address == u"https://")
        co_return std::nullopt;
    co_return address;
}

// Builds the bar, the scroll area and an empty column, but does not join page and scroll area yet.
// The caller adds its content to `column` and then calls finish(); until then `page` has no parent
// and the scroll area is not in the outer layout.
KitPageFrame kitPageFrame(QWidget *host, const QString &name, const QString &title, int maxWidth,
                          const QMargins &margins, int spacing)
{
    KitPageFrame frame;
    frame.outer = new QVBoxLayout(host);
    frame.outer->setContentsMargins(0, 0, 0, 0);
    frame.outer->setSpacing(0);
    KAppBar *bar = kPageBar(host, name);
    bar->setTitle(title);
    frame.outer->addWidget(bar);
    frame.scroll = new QScrollArea(host);
    frame.scroll->setWidgetResizable(true);
    frame.scroll->setFrameShape(QFrame::NoFrame);
    frame.scroll->viewport()->setAutoFillBackground(false);
    frame.page = new QWidget;
    frame.page->setMaximumWidth(maxWidth);
    frame.column = new QVBoxLayout(frame.page);
    frame.column->setContentsMargins(margins);
    frame.column->setSpacing(spacing);
    return frame;
}

// To be called once per frame, after kitPageFrame(). The scroll area takes ownership of the
// holder, and with it the page, and gets the height left below the bar.
void KitPageFrame::finish()
{
    scroll->setWidget(kitRowHolder(page));
    outer->addWidget(scroll, 1);
}

// The resizable scroll area stretches its widget to the full width. With the holder in between, a
// page with a maximum width keeps it and sits centred in the remaining space.
QWidget *kitRowHolder(QWidget *page)
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(page);
    return holder;
}

QWidget *kitRule(QWidget *parent, const QColor &colour)
{
    auto *rule = new QWidget(parent);
    rule->setFixedHeight(1);
    // A plain QWidget does not fill itself with its palette's Window colour unless this is on;
    // without it the rule would be invisible.
    rule->setAutoFillBackground(true);
    QPalette ground = rule->palette();
    ground.setColor(QPalette::Window, colour);
    rule->setPalette(ground);
    return rule;
}

} // namespace velmail
