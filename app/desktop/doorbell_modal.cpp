/*
 * Builds, sizes and paints the card of one visit. The constructor lays out the widgets once, from
 * its own copy of the visit and the doorbell's texts; afterwards the photo and the answer button
 * follow the doorbell through its photoChanged and answeringChanged signals. Clicks go the other
 * way, into the doorbell's answer and close, so the card decides nothing about the visit itself.
 * The doorbell is kept in a guarded pointer which the handlers check, because the overlay owns the
 * card and the two lifetimes are separate.
 */
#include "desktop/doorbell_modal.h"

#include "core/detach.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A label left at its default format detects markup by itself. Several of these texts come with
// the visit, so the format is fixed to plain text and tags in a reason appear as typed.
QLabel *plainLabel(const QString &text, KTheme::Type role, const QString &key = {})
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    KTheme::setRole(label, role);
    if (!key.isEmpty())
        label->setObjectName(key);
    return label;
}

} // namespace

KDoorbellPhoto::KDoorbellPhoto(QString noPhotoText, QString photoLabel, QWidget *parent)
    : QWidget(parent), m_noPhoto(std::move(noPhotoText))
{
    setObjectName(QStringLiteral("doorbell-photo"));
    setAccessibleName(photoLabel);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumHeight(120);
}

// No bytes means that there is no photo yet, while bytes that do not decode, an empty array
// included, mean a broken one. Both fields are reset first, so a call without bytes also takes an
// earlier picture or broken sign away.
void KDoorbellPhoto::setBytes(const std::optional<QByteArray> &bytes)
{
    m_image = QImage();
    m_broken = false;
    if (bytes) {
        m_image = QImage::fromData(*bytes);
        m_broken = m_image.isNull();
    }
    update();
}

void KDoorbellPhoto::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    QPainterPath clip;
    clip.addRoundedRect(area, KTheme::kRadiusCard, KTheme::kRadiusCard);
    p.setClipPath(clip);
    p.fillRect(area, KTheme::kNeutralSurface);
    if (!m_image.isNull()) {
        // The picture is shown whole, centred on black. In an area of 456 x 342 a 640 x 360
        // picture becomes 456 x 256.5, which leaves black bars of 42.75 above and below.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF target(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2),
                            fitted);
        p.fillRect(area, Qt::black);
        p.drawImage(target, m_image);
        return;
    }
    const int icon = 48;
    const QString name = m_broken ? QStringLiteral("broken_image") : QStringLiteral("photo_camera");
    const QPixmap glyph = KIcons::pixmap(name, icon, KTheme::kIconMuted, devicePixelRatioF());
    // The glyph's lower edge lies on the middle of the area, so that the text drawn below starts
    // just under the middle.
    const QPointF top(area.center().x() - icon / 2.0, area.center().y() - icon);
    p.drawPixmap(top, glyph);
    if (!m_broken) {
        p.setPen(KTheme::kMuted);
        p.setFont(KTheme::font(KTheme::Type::Body));
        p.drawText(QRectF(area.left(), top.y() + icon + KTheme::kSpaceS, area.width(), 40),
                   Qt::AlignHCenter | Qt::AlignTop, m_noPhoto);
    }
}

// `doorbell` must not be null here: its texts and photo are read at once, before any guarded
// access.
KDoorbellModal::KDoorbellModal(KDoorbellItem item, KDoorbell *doorbell, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_doorbell(doorbell)
{
    const KDoorbellStrings &strings = doorbell->strings();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("doorbell-body"));
    // setWidget switches the body's autoFillBackground on, so it has to come before the call that
    // switches it off again.
    scroll->setWidget(body);
    // The card's own white surface shows through.
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    m_body = body;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceS);
    auto *bell = new QLabel;
    bell->setPixmap(
        KIcons::pixmap(QStringLiteral("doorbell"), 24, KTheme::kPrimary, devicePixelRatioF()));
    head->addWidget(bell, 0, Qt::AlignTop);
    QString title = m_item.title;
    if (title.isEmpty()) {
        title = strings.t(QStringLiteral("title"));
        // The mark goes on the default title alone; a title that came with the visit is shown
        // unchanged, even for a test visit.
        if (m_item.isTest)
            title.prepend(QStringLiteral("[QA] "));
    }
    head->addWidget(plainLabel(title, KTheme::Type::TitleSmall, QStringLiteral("doorbell-title")),
                    1);
    column->addLayout(head);

    const QString headline =
        m_item.announcement.isEmpty() ? strings.t(QStringLiteral("visitor")) : m_item.announcement;
    column->addWidget(
        plainLabel(headline, KTheme::Type::Headline, QStringLiteral("doorbell-headline")));

    m_photo = new KDoorbellPhoto(strings.t(QStringLiteral("no_photo")),
                                 strings.t(QStringLiteral("photo")));
    // A photo may have arrived before this card was built, and photoChanged is not repeated for
    // it, so the current state is taken over here.
    m_photo->setBytes(doorbell->photo());
    column->addWidget(m_photo);

    if (!m_item.targetName.isEmpty())
        column->addWidget(plainLabel(m_item.targetName, KTheme::Type::BodyStrong,
                                     QStringLiteral("doorbell-target")));
    if (!m_item.reason.isEmpty())
        column->addWidget(
            plainLabel(m_item.reason, KTheme::Type::Body, QStringLiteral("doorbell-reason")));

    // Any mode other than "call" gets the walking icon and the "answer" text.
    const bool call = m_item.answerMode == QLatin1String("call");
    // Without canAnswer both m_answer and m_spinner stay null for the life of the card, which is
    // why syncAnswering tests for the button first.
    if (m_item.canAnswer) {
        QString label = m_item.answerLabel;
        if (label.isEmpty())
            label = strings.t(call ? QStringLiteral("call") : QStringLiteral("answer"));
        m_answer = new QPushButton(label);
        m_answer->setObjectName(QStringLiteral("doorbell-answer"));
        m_answer->setIcon(KIcons::named(
            call ? QStringLiteral("videocam") : QStringLiteral("directions_walk"), Qt::white));
        m_answer->setIconSize(QSize(22, 22));
        m_answer->setFixedHeight(56);
        // This layout lies inside the button and holds just the spinner, at the left edge; the
        // button goes on painting its own label.
        auto *spinnerRow = new QHBoxLayout(m_answer);
        spinnerRow->setContentsMargins(KTheme::kSpaceL, 0, 0, 0);
        m_spinner = new KLoading(20, Qt::white, m_answer);
        spinnerRow->addWidget(m_spinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
        spinnerRow->addStretch(1);
        m_spinner->hide();
        // answer is a coroutine, so the click starts it and returns. The button is blocked by the
        // answeringChanged signal, not here.
        connect(m_answer, &QPushButton::clicked, this, [this] {
            if (m_doorbell)
                kDetach(m_doorbell->answer(m_item), QStringLiteral("answering the doorbell"));
        });
        column->addWidget(m_answer);
    }
    m_close = new QPushButton(strings.t(QStringLiteral("close")));
    m_close->setObjectName(QStringLiteral("doorbell-close"));
    m_close->setProperty("kind", QStringLiteral("outlined"));
    m_close->setFixedHeight(48);
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (m_doorbell)
            m_doorbell->close(true);
    });
    column->addWidget(m_close);
    column->addStretch(1);

    connect(doorbell, &KDoorbell::photoChanged, this, [this] {
        if (m_doorbell)
            m_photo->setBytes(m_doorbell->photo());
    });
    connect(doorbell, &KDoorbell::answeringChanged, this, &KDoorbellModal::syncAnswering);
    // The signal reports changes only, so a card that opens while an answer is under way needs
    // this first call.
    syncAnswering();
}

QSize KDoorbellModal::sizeHint() const
{
    // The whole card when it fits: the overlay keeps it within the window, and the scroll area
    // takes over only when the window is too low.
    int width = std::min(kMaxWidth, m_body->sizeHint().width());
    // Until the card has been placed in another window, window() is the card itself, and its own
    // width must not limit the hint. Afterwards the gap is taken off both sides of the window.
    if (const QWidget *frame = window(); frame && frame != this)
        width = std::min(width, frame->width() - 2 * KOverlayOptions().sideGap);
    // The height is asked for at the final width, since the wrapped labels and the 4:3 photo
    // change their height with it.
    const int height =
        m_body->hasHeightForWidth() ? m_body->heightForWidth(width) : m_body->sizeHint().height();
    return {width, height};
}

void KDoorbellModal::syncAnswering()
{
    if (!m_answer || !m_doorbell)
        return;
    const bool busy = m_doorbell->answering();
    m_answer->setEnabled(!busy);
    m_spinner->setVisible(busy);
    const bool call = m_item.answerMode == QLatin1String("call");
    // The icon is taken away while the spinner shows and then chosen again by the same rule as in
    // the constructor; the two places have to stay alike.
    m_answer->setIcon(
        busy ? QIcon()
             : KIcons::named(call ? QStringLiteral("videocam") : QStringLiteral("directions_walk"),
                             Qt::white));
}
