#include "screens/requests/request_views.h"

#include "screens/requests/request_palette.h"
#include "ui/image/image.h"
#include "ui/kit/kit_label.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QPainter>
#include <QTextBoundaryFinder>

namespace {

/// A circle of one colour behind its children.
class RoundGround final : public QWidget {
public:
    RoundGround(QColor ground, int size, QWidget *parent) : QWidget(parent), m_ground(ground)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_ground);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_ground;
};

/// A rounded pill filled with its colour at 12 %.
class Pill final : public QWidget {
public:
    Pill(QColor color, QWidget *parent) : QWidget(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor fill = m_color;
        fill.setAlphaF(0.12);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }

private:
    QColor m_color;
};

QWidget *initialFace(const QString &initial, int size, QWidget *parent)
{
    auto *label = new KKitLabel(initial, size * 0.42, QFont::ExtraBold, KRequestPalette::kIndigo,
                                parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(size, size);
    return label;
}

} // namespace

namespace KRequestViews {

KindLook kindLook(const QString &kind)
{
    if (kind == u"overtime")
        return {QStringLiteral("more_time"), KRequestPalette::kAmber};
    if (kind == u"correction")
        return {QStringLiteral("edit_note"), KRequestPalette::kTeal};
    return {QStringLiteral("person_off"), KRequestPalette::kRed};
}

kjson::Object map(const kjson::Value *value, const char *what)
{
    if (!value || value->is_null())
        return {};
    if (!value->is_object())
        throw KRequestShapeError(std::string("not an object: ") + what);
    return value->get_object();
}

QList<kjson::Object> list(const kjson::Value *value, const char *what)
{
    QList<kjson::Object> out;
    if (!value || value->is_null())
        return out;
    if (!value->is_array())
        throw KRequestShapeError(std::string("not a list: ") + what);
    for (const kjson::Value &item : value->get_array()) {
        if (item.is_object())
            out.append(item.get_object());
    }
    return out;
}

QString textOf(const kjson::Object &object, std::string_view key)
{
    return kjson::str(kjson::at(object, key));
}

KKitLabel *wrapped(const QString &text, qreal px, QFont::Weight weight, const QColor &color)
{
    auto *label = new KKitLabel(text, px, weight, color);
    label->setWordWrap(true);
    return label;
}

QPushButton *styledButton(const QString &text, const QString &icon, const QColor &fill,
                          const QColor &ink, const QColor &line, const QString &key)
{
    auto *button = new QPushButton(text);
    button->setObjectName(key);
    if (!icon.isEmpty())
        button->setIcon(KIcons::named(icon, ink));
    button->setMinimumHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;border-radius:%4px;"
                       "padding:6px 12px;font-weight:600;}"
                       "QPushButton:disabled{background:%5;color:%6;border-color:%5;}"
                       "QPushButton:checked{background:%7;color:#ffffff;border-color:%7;}")
            .arg(fill.name(QColor::HexArgb), ink.name(), line.name(QColor::HexArgb))
            .arg(KTheme::kRadiusControl)
            .arg(KTheme::kLine.name(), KTheme::kMuted.name(), KRequestPalette::kViolet.name()));
    return button;
}

void shareRow(QWidget *widget)
{
    widget->setSizePolicy(QSizePolicy::Ignored, widget->sizePolicy().verticalPolicy());
}

QString initialOf(const QString &name)
{
    const QString text = name.trimmed();
    if (text.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

QWidget *statusPill(const QString &status, const QString &label, QWidget *parent)
{
    QColor color = KRequestPalette::kAmber;
    QString icon = QStringLiteral("hourglass_empty");
    if (status == u"approved") {
        color = KRequestPalette::kGreen;
        icon = QStringLiteral("check_circle");
    } else if (status == u"rejected") {
        color = KRequestPalette::kRed;
        icon = QStringLiteral("cancel");
    }
    auto *pill = new Pill(color, parent);
    pill->setObjectName(QStringLiteral("request-status-pill"));
    pill->setProperty("tone", color.name());
    pill->setProperty("iconName", icon);
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(8, 3, 10, 3);
    row->setSpacing(4);
    row->addWidget(new KIconView(KIcons::named(icon, color), 12, color));
    auto *text = new KKitLabel(label, 11.5, QFont::Bold, color);
    row->addWidget(text);
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

QWidget *avatar(const QString &photo, const QString &initial, int size, QWidget *parent)
{
    if (photo.trimmed().isEmpty()) {
        auto *ground = new RoundGround(KRequestPalette::kIndigoSoft, size, parent);
        ground->setObjectName(QStringLiteral("request-avatar"));
        initialFace(initial, size, ground);
        return ground;
    }
    auto *ground = new RoundGround(KRequestPalette::kPhotoGround, size, parent);
    ground->setObjectName(QStringLiteral("request-avatar"));
    KImage::Options options;
    options.url = photo;
    options.width = size;
    options.height = size;
    options.fit = KImage::Fit::Cover;
    options.radius = size / 2.0;
    options.resize = true;
    options.background = KRequestPalette::kPhotoGround;
    options.placeholder = initialFace(initial, size, nullptr);
    options.fallback = initialFace(initial, size, nullptr);
    auto *image = new KImage(std::move(options), ground);
    image->setObjectName(QStringLiteral("request-avatar-photo"));
    image->setGeometry(0, 0, size, size);
    return ground;
}

} // namespace KRequestViews
