/*
 * Builds the detail blocks of a screen: label and value rows, titled cards of such rows, and
 * buttons that open a contact or a web page. The row, the section, the contact bar and the web
 * button share one rule: with nothing to show, they hide themselves and take an ignored size
 * policy. A section goes further and deletes blank rows before it builds its card. KOutlineButton
 * paints itself and serves both the contact bar, in its stacked form, and the web button, in its
 * inline form.
 */
#include "ui/kit/info.h"

#include "ui/kit/cards.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_type.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/shaped_line.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// ---- KInfoRow

namespace {
/// The label column of an info row, and the least gap between a label and its value.
constexpr int kLabelWidth = 118;
constexpr int kLabelGap = 8;
} // namespace

KInfoRow::KInfoRow(const QString &label, const QString &value, bool tappable, QIcon icon, int gap,
                   QWidget *parent)
    : KTappable(parent), m_blank(value.trimmed().isEmpty())
{
    // A blank row is never tappable, whatever the caller asked for.
    setTappable(tappable && !m_blank);
    setAccessibleName(label);
    if (m_blank) {
        setVisible(false);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // Leaves before any child is made, so a blank row has no layout and no "info_value" label.
        return;
    }
    // Narrower than its one-line width the value wraps and the row takes the height of its
    // lines (a button keeps its one-line size: it ran past a narrow page and cut a long value).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 7, 0, 7);
    row->setSpacing(0);
    auto *labelView =
        new KKitLabel(label, kit_type::kInfoLabelViewPx, QFont::Normal, KTheme::kMuted, this);
    // The label wraps between its words in its column, never inside a word, and keeps a gap
    // before the value.
    int widestWord = 0;
    for (const QString &word : label.split(u' ', Qt::SkipEmptyParts))
        widestWord = std::max(widestWord, labelView->fontMetrics().horizontalAdvance(word) + 1);
    // A word measuring 140 widens the column to 141; when all words are shorter, the column stays
    // at 118, so rows line up.
    labelView->setFixedWidth(std::max(kLabelWidth, widestWord));
    labelView->setWordWrap(true);
    row->addWidget(labelView, 0, Qt::AlignTop);
    // A smaller gap is raised to the least one: 0 gives 8, 20 stays 20.
    row->addSpacing(std::max(gap, kLabelGap));
    auto *valueView = new KKitLabel(value, kit_type::kInfoValueViewPx, QFont::Medium,
                                    tappable ? KTheme::kPrimary : KTheme::kText, this);
    valueView->setObjectName(QStringLiteral("info_value"));
    valueView->setWordWrap(true);
    // The stretch of 1 hands the value all the width left over, which is where it wraps.
    row->addWidget(valueView, 1, Qt::AlignTop);
    if (!icon.isNull())
        row->addWidget(new KIconView(std::move(icon), 18, KTheme::kPrimary, this), 0, Qt::AlignTop);
}

void KInfoRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Only the tap feedback is painted here. The labels are child widgets and draw after their
    // parent, so the text stays on top.
    paintFeedback(p);
}

// ---- KInfoSection

KInfoSection::KInfoSection(const QString &title, QList<QWidget *> rows, QWidget *parent)
    : QWidget(parent)
{
    // The section takes over the rows it is given. Blank ones are deleted right here, so a caller
    // must not use its pointer to a row that may be blank. Null entries are skipped, and widgets
    // of other types are kept as they are.
    QList<QWidget *> kept;
    for (QWidget *row : rows) {
        const auto *info = qobject_cast<KInfoRow *>(row);
        if (info && info->isBlank())
            delete row;
        else if (row)
            kept.append(row);
    }
    m_shown = !kept.isEmpty();
    // Without rows the title is not built either, so no heading stands over an empty card.
    if (!m_shown) {
        setVisible(false);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        return;
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    column->addWidget(new KSectionTitle(title, nullptr, this));
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    for (QWidget *row : kept)
        bodyLayout->addWidget(row);
    column->addWidget(new KCard(body, QMargins(14, 6, 14, 6), false, this));
}

// ---- KOutlineButton

namespace {
constexpr qreal kButtonRadius = 11;
// Measuring and painting both take their font from here; with two different fonts the size hint
// would no longer match the drawn label.
QFont stackedFont()
{
    return KKitStyle::font(kit_type::kStackedFontPx, QFont::DemiBold);
}
QFont inlineFont()
{
    return KKitStyle::font(kit_type::kInlineFontPx, QFont::DemiBold);
}
} // namespace

KOutlineButton::KOutlineButton(QIcon icon, const QString &label, bool stacked, QWidget *parent)
    : KTappable(parent), m_icon(std::move(icon)), m_stacked(stacked)
{
    setText(label);
    setAccessibleName(label);
    // Stacked buttons ignore their own label width, so neighbours can share a row evenly; a label
    // that does not fit is elided when painted.
    setSizePolicy(stacked ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this);
}

QSize KOutlineButton::sizeHint() const
{
    if (m_stacked) {
        // Padding, icon, gap, text line, padding: a line of 16 gives 62. The floor of 56 matters
        // only for lines under 10.
        const int h = 10 + 22 + 4 + QFontMetrics(stackedFont()).height() + 10;
        return {QFontMetrics(stackedFont()).horizontalAdvance(text()) + 16, qMax(56, h)};
    }
    // Icon 20, gap 8 and 32 of side padding. For a label of 100 the hint is 160; painting then
    // allows 160 - 56 = 104 for the text and needs 101, so the label is not cut at this size.
    return {KKitStyle::advance(inlineFont(), text()) + 20 + 8 + 32, 48};
}

QSize KOutlineButton::minimumSizeHint() const
{
    // Lets a layout squeeze the button below its label width, while the height stays that of the
    // hint.
    return {40, sizeHint().height()};
}

QPainterPath KOutlineButton::tapShape() const
{
    return KKitStyle::roundedPath(rect(), kButtonRadius);
}

void KOutlineButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tapShape();
    p.fillPath(shape, KTheme::kSurface);
    p.strokePath(shape, QPen(KTheme::kLine, 1));
    const QColor fg = KTheme::kPrimary;
    if (m_stacked) {
        const QFontMetrics fm(stackedFont());
        const int total = 22 + 4 + fm.height();
        // Centres icon, gap and text as one block: in a height of 62 with a line of 16, the block
        // is 42 tall and starts at 10.
        const int top = (height() - total) / 2;
        KKitStyle::paintIcon(p, QRectF((width() - 22) / 2.0, top, 22, 22), m_icon, fg);
        p.setFont(stackedFont());
        p.setPen(fg);
        p.drawText(QRect(4, top + 26, width() - 8, fm.height()), Qt::AlignCenter,
                   fm.elidedText(text(), Qt::ElideRight, width() - 8));
    } else {
        const QFont font = inlineFont();
        const QString &label = text();
        // One pixel over the measured width: the measure rounds, and eliding then cut the label.
        const int advance = KKitStyle::advance(font, label);
        const int textWidth = qMin(advance + 1, width() - 56);
        const int total = 20 + 8 + textWidth;
        // Icon and text are centred together: at width 200 with a text width of 101 the block is
        // 129, the icon starts at 35 and the text at 63.
        int x = (width() - total) / 2;
        KKitStyle::paintIcon(p, QRectF(x, (height() - 20) / 2.0, 20, 20), m_icon, fg);
        x += 28;
        p.setFont(font);
        p.setPen(fg);
        // A label given its whole width comes out of the cut as it went in (the cut keeps a
        // text no wider than its width): it is not measured a third time to be left whole.
        const bool whole = textWidth == advance + 1 && KShapedLine::drawnAsItStands(label);
        p.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   whole ? label : QFontMetrics(font).elidedText(label, Qt::ElideRight, textWidth));
    }
    // Painted last, since the surface fill above would cover it.
    paintFeedback(p);
}

// ---- KContactActions

KContactActions::KContactActions(const QString &phone, const QString &email, const QString &address,
                                 QWidget *parent)
    : QWidget(parent)
{
    struct Entry {
        QString value;
        const char *icon;
        const char *textKey;
        const char *name;
        void (*open)(const QString &);
    };
    // One entry per action, in display order. The lambda gives kCall the plain function pointer
    // form the table needs.
    const Entry entries[] = {
        {phone, "call", "common_call", "contact_call", [](const QString &value) { kCall(value); }},
        {email, "mail_outline", "common_email", "contact_email", &kMail},
        {address, "map", "common_map", "contact_map", &kMap},
    };
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const Entry &entry : entries) {
        if (entry.value.trimmed().isEmpty())
            continue;
        auto *button =
            new KOutlineButton(KKitStyle::icon(QString::fromLatin1(entry.icon)),
                               KKitStyle::tr(QString::fromLatin1(entry.textKey)), true, this);
        button->setObjectName(QString::fromLatin1(entry.name));
        // The function and the value are copied into the handler, because the table is gone once
        // the constructor returns.
        connect(button, &QAbstractButton::clicked, this,
                [open = entry.open, value = entry.value] { open(value); });
        // The cell carries the margins, 4 on each side and so 8 between two buttons. Equal stretch
        // gives the cells even widths, whether one, two or three are shown.
        auto *cell = new QWidget(this);
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(4, 0, 4, 0);
        cellLayout->addWidget(button);
        row->addWidget(cell, 1);
    }
    if (row->isEmpty()) {
        setVisible(false);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
}

QList<QAbstractButton *> KContactActions::buttons() const
{
    QList<QAbstractButton *> out;
    // The search goes through all levels, which it must: adding a button to its cell's layout made
    // the cell its parent.
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        out.append(b);
    return out;
}

// ---- KOpenWebButton

KOpenWebButton::KOpenWebButton(const QString &webUrl, QWidget *parent) : QWidget(parent)
{
    // The address is checked before anything is built, so a refused one leaves no button to press.
    if (!kIsTrustedWebUrl(webUrl)) {
        setVisible(false);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        return;
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 16);
    auto *button =
        new KOutlineButton(KKitStyle::icon(QStringLiteral("open_in_new")),
                           KKitStyle::tr(QStringLiteral("common_open_web")), false, this);
    button->setObjectName(QStringLiteral("open_web"));
    // The handler keeps its own copy of the address, as the parameter is a reference that may not
    // outlive the constructor.
    connect(button, &QAbstractButton::clicked, this, [webUrl] { kOpenWeb(webUrl); });
    column->addWidget(button);
    m_button = button;
}
