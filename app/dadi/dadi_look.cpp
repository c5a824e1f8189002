#include "dadi/dadi_look.h"

#include "core/config.h"
#include "core/session.h"
#include "ui/theme/font_asset.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

struct DadiFaRow {
    const char *name;
    char32_t codepoint;
};

// Names of the floor's icon table with their Font Awesome 6 solid code points; older names
// stand for the icon that bears the name today.
constexpr DadiFaRow kDadiFaRows[] = {
#include "dadi/dadi_fa_names.inc"
};

constexpr char32_t kDadiCircle = 0xF111;

const QString &dadiFaFont()
{
    static const QString resource = QStringLiteral(":/icon-fonts/fa-solid.ttf");
    return resource;
}

std::optional<char32_t> dadiFaName(QStringView name)
{
    if (name.isEmpty() || name.size() > 64)
        return std::nullopt;
    char buffer[65];
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c > 0x7F)
            return std::nullopt;
        buffer[i] = char(c);
    }
    buffer[name.size()] = 0;
    const auto *end = std::end(kDadiFaRows);
    const auto *row = std::lower_bound(std::begin(kDadiFaRows), end, buffer,
                                       [](const DadiFaRow &r, const char *wanted) {
                                           return std::strcmp(r.name, wanted) < 0;
                                       });
    if (row == end || std::strcmp(row->name, buffer) != 0)
        return std::nullopt;
    return row->codepoint;
}

} // namespace

std::optional<char32_t> dadiFa(QStringView classes)
{
    qsizetype i = 0;
    const qsizetype n = classes.size();
    while (i < n) {
        while (i < n && classes[i].isSpace())
            ++i;
        qsizetype j = i;
        while (j < n && !classes[j].isSpace())
            ++j;
        const QStringView piece = classes.mid(i, j - i);
        i = j;
        if (!piece.startsWith(u"fa-"))
            continue;
        if (const std::optional<char32_t> found = dadiFaName(piece.mid(3)))
            return found;
    }
    return std::nullopt;
}

QStringList dadiFaNames()
{
    QStringList names;
    for (const DadiFaRow &row : kDadiFaRows)
        names.append(QString::fromLatin1(row.name));
    return names;
}

QColor ewMix(const QColor &color, double opacity)
{
    const double a = std::clamp(opacity, 0.0, 1.0);
    const auto channel = [a](int c) { return int(std::lround(255 * (1 - a) + c * a)); };
    return QColor(channel(color.red()), channel(color.green()), channel(color.blue()));
}

void dadiPaintFa(QPainter &painter, QStringView classes, const QRectF &box, qreal size,
                 const QColor &color)
{
    KFontAsset::paintGlyph(painter, dadiFaFont(), dadiFa(classes).value_or(kDadiCircle), box,
                           size, color);
}

// ---- DadiFaIcon

DadiFaIcon::DadiFaIcon(QString name, int size, QColor color, QWidget *parent)
    : QWidget(parent), m_name(std::move(name)), m_size(size), m_color(color),
      m_codepoint(dadiFa(m_name).value_or(kDadiCircle))
{
    setObjectName(QStringLiteral("dadi_fa_icon"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int side = int(std::ceil(size * 1.25));
    setFixedSize(side, side);
}

void DadiFaIcon::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void DadiFaIcon::setIconSize(int size)
{
    m_size = size;
    const int side = int(std::ceil(size * 1.25));
    setFixedSize(side, side);
    update();
}

QSize DadiFaIcon::sizeHint() const
{
    const int side = int(std::ceil(m_size * 1.25));
    return {side, side};
}

void DadiFaIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    KFontAsset::paintGlyph(p, dadiFaFont(), m_codepoint, QRectF(rect()), m_size, m_color);
}

// ---- Readers

QColor dadiHex(const kjson::Object &object, std::string_view key)
{
    return KTheme::fromCss(kjson::str(object, key), QColor(0xFF2563EB));
}

QColor dadiToneColor(qint64 tone)
{
    switch (tone) {
    case 2:
        return QColor(0xFF0F766E);
    case 3:
        return QColor(0xFFC2410C);
    case 4:
        return QColor(0xFF7C3AED);
    default:
        return QColor(0xFF2563EB);
    }
}

EwRole EwRole::of(const QString &role, qint64 tone)
{
    struct Row {
        const char *role;
        QRgb fill, border, accent, iconBox, icon, badge;
        const char *badgeIcon;
    };
    static constexpr Row kRows[] = {
        {"qr", 0xFFFFFBEB, 0xFFFDE68A, 0xFFD97706, 0xFFFEF3C7, 0xFFB45309, 0xFFB45309,
         "fas fa-qrcode"},
        {"lookup", 0xFFF0F9FF, 0xFFBAE6FD, 0xFF0284C7, 0xFFE0F2FE, 0xFF0369A1, 0xFF0369A1,
         "fas fa-magnifying-glass"},
        {"routine", 0xFFF0FDF4, 0xFFBBF7D0, 0xFF15803D, 0xFFDCFCE7, 0xFF166534, 0xFF166534,
         "fas fa-arrows-rotate"},
        {"report", 0xFFEFF6FF, 0xFFBFDBFE, 0xFF2563EB, 0xFFDBEAFE, 0xFF1D4ED8, 0xFF2563EB,
         "fas fa-chart-bar"},
        {"register", 0xFFF0FDFA, 0xFF99F6E4, 0xFF0F766E, 0xFFCCFBF1, 0xFF0F766E, 0xFF0F766E,
         "fas fa-pen-to-square"},
        {"view", 0xFFF7F5FF, 0xFFDDD6FE, 0xFF7C3AED, 0xFFEDE9FE, 0xFF6D28D9, 0xFF7C3AED,
         "fas fa-eye"},
    };
    for (const Row &row : kRows) {
        if (role == QLatin1String(row.role))
            return {QColor(row.fill),  QColor(row.border), QColor(row.accent),
                    QColor(row.iconBox), QColor(row.icon), QColor(row.badge),
                    4,                 QString::fromLatin1(row.badgeIcon)};
    }
    const QColor c = dadiToneColor(tone);
    const QColor fill = tone == 3 ? QColor(0xFFFFFAF7) : tone == 4 ? QColor(0xFFFBF9FF) : Qt::white;
    return {fill, QColor(0xFFDBE4EE), c, ewMix(c, 0.1), c, c, 3, QString()};
}

KMediaHeaders dadiAuthFor(const QString &url)
{
    // The bearer token goes only to the workspace's own https origin: a photo address is
    // server data and may name any host.
    const std::optional<QString> &token = KSession::instance().token();
    if (!url.contains(QLatin1String("/api/mobile/")) || !token || token->isEmpty())
        return {};
    const QUrl photo(url);
    const QUrl base(KConfig::baseUrl());
    if (photo.scheme() != QLatin1String("https") || base.scheme() != QLatin1String("https") ||
        photo.host().compare(base.host(), Qt::CaseInsensitive) != 0 ||
        photo.port(443) != base.port(443) || !photo.userInfo().isEmpty())
        return {};
    return {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token}};
}

bool dadiDesktop(const QWidget *widget)
{
    const QWidget *window = widget ? widget->window() : nullptr;
    return window && window->width() >= kDadiDesktopFrom;
}

QString dadiCollapse(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

QString dadiStripImageMarkers(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("\\[\\[img:\\d+\\]\\]"));
    return QString(text).remove(marker).trimmed();
}
