/*
 * Shows the offered languages and reports a pick, either as a button with a popup menu or as a
 * plain vertical list, both built from the same item widget. Codes are resolved through the
 * catalogue, and a pick leaves through `onChanged` without changing the stored value, so the owner
 * has to pass new settings to move the check mark. The popup is built anew for each opening and
 * deletes itself on closing. Size hints and painting share their metrics and must change together.
 */
#include "kits/login/login.h"

#include "core/lang.h"
#include "kits/login/velmar_flag.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Chinese and Japanese share code points whose shapes differ, so the matching family goes first;
// the base families stay behind it for glyphs it lacks.
QFont itemFont(const QFont &base, const QString &code, int px, int weight)
{
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    // Han characters take the glyph forms of their language.
    const QString lower = code.toLower();
    QStringList families = f.families().isEmpty() ? QStringList{f.family()} : f.families();
    if (KLang::ownCode(lower) == u"jp")
        families.prepend(QStringLiteral("Noto Sans CJK JP"));
    else if (lower.startsWith(QLatin1String("zh")))
        families.prepend(QStringLiteral("Noto Sans CJK SC"));
    f.setFamilies(families);
    return f;
}

// Both axes are scaled by the box's width, so the box has to be square. At 18 px the stroke runs
// (3.6, 9.54), (7.56, 13.32), (14.76, 5.4) with a 2 px pen.
void paintCheck(QPainter &p, const QRectF &box, const QColor &colour)
{
    const double s = box.width();
    QPainterPath path;
    path.moveTo(box.left() + 0.2 * s, box.top() + 0.53 * s);
    path.lineTo(box.left() + 0.42 * s, box.top() + 0.74 * s);
    path.lineTo(box.left() + 0.82 * s, box.top() + 0.3 * s);
    p.setPen(QPen(colour, qMax(1.6, s / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

/// Esc, Alt+Left and the back key: the logical "go back".
bool isBackKey(const QKeyEvent *event)
{
    // Alt has to be the sole modifier for Left, as the test is for equality: Ctrl+Alt+Left does
    // not go back.
    return event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back ||
           (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier);
}

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

// Pixel sizes and font weights of one item kind. The tables in `metricsOf` are filled by position,
// so a new or moved field must be matched in both.
struct ItemMetrics {
    int fontPx, selectedWeight, weight, padX, padY, gap, check, minWidth, minHeight, radius;
};

const ItemMetrics &metricsOf(VelmarLangItem::Kind kind)
{
    static const ItemMetrics menu{15, 600, 600, 12, 0, 12, 18, 200, 44, 8};
    static const ItemMetrics list{16, 800, 600, 14, 10, 14, 20, 0, 52, 10};
    return kind == VelmarLangItem::Kind::Menu ? menu : list;
}

} // namespace

VelmarLangItem::VelmarLangItem(Kind kind, const VelmarLanguage &language, const QString &name,
                               bool selected, int flagSize, QWidget *parent)
    : QAbstractButton(parent), m_kind(kind), m_language(language), m_selected(selected)
{
    setText(name);
    setAccessibleName(name);
    setCheckable(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Owned through the parent and kept in no field: the methods below fetch it with `findChild`
    // and use it without a null test, so this child must stay.
    new VelmarFlag(language.flag, flagSize, this);
}

// The area that gets highlighted. A list row is inset by 8 px at each side and 1 px above and
// below; `sizeHint` adds these back as 16 and 2.
QRectF VelmarLangItem::surface() const
{
    QRectF box = rect();
    if (m_kind == Kind::List)
        box.adjust(8, 1, -8, -1);
    return box;
}

// An ignored key event travels on to the parent widget; passed to the base class, the arrows would
// get the button's own handling instead.
void VelmarLangItem::keyPressEvent(QKeyEvent *event)
{
    // The menu handles going back and moving between items.
    if (isBackKey(event) || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void VelmarLangItem::resizeEvent(QResizeEvent *)
{
    auto *flag = findChild<VelmarFlag *>();
    flag->move(int(surface().left()) + metricsOf(m_kind).padX, (height() - flag->height()) / 2);
}

// Measures in the selected weight and counts the check mark's room even when unselected, so both
// states ask for the same size. A menu item with a 22 px flag needs 24 + 22 + 12 + text + 12 + 18,
// which is 88 px plus the text; the 200 px minimum therefore holds up to a 112 px text.
QSize VelmarLangItem::sizeHint() const
{
    const ItemMetrics &m = metricsOf(m_kind);
    const auto *flag = findChild<VelmarFlag *>();
    const QFontMetrics fm(itemFont(font(), m_language.code, m.fontPx, m.selectedWeight));
    const int outerX = m_kind == Kind::List ? 16 : 0;
    const int width = outerX + 2 * m.padX + flag->width() + m.gap + fm.horizontalAdvance(text()) +
                      m.gap + m.check;
    const int height = qMax(m.minHeight, fm.height() + 2 * m.padY) + (m_kind == Kind::List ? 2 : 0);
    return {qMax(m.minWidth, width), height};
}

void VelmarLangItem::paintEvent(QPaintEvent *)
{
    const ItemMetrics &m = metricsOf(m_kind);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = palette().color(QPalette::Highlight);
    const QColor onSurface = palette().color(QPalette::WindowText);
    const QRectF surface = this->surface();
    if (m_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(primary, 0.1));
        p.drawRoundedRect(surface, m.radius, m.radius);
    }
    // Painted over the selection tint, not instead of it: a selected menu item with focus ends at
    // about 0.21 opacity, from 1 − 0.9 × 0.88.
    if (hasFocus() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(primary, m_kind == Kind::List ? 0.18 : 0.12));
        p.drawRoundedRect(surface, m.radius, m.radius);
    }

    const auto *flag = findChild<VelmarFlag *>();
    const int left = int(surface.left()) + m.padX;

    const bool showCheck = m_selected;
    const QRectF checkBox(surface.right() - m.padX - m.check, (height() - m.check) / 2.0, m.check,
                          m.check);
    // Text stops short of the check mark's place even when no mark is drawn. In a 200 px menu item
    // with a 22 px flag it starts at 46 and the mark at 170, leaving 112 px.
    const int textLeft = left + flag->width() + m.gap;
    const QRectF textRect(textLeft, 0, checkBox.left() - m.gap - textLeft, height());
    const QFont f =
        itemFont(font(), m_language.code, m.fontPx, m_selected ? m.selectedWeight : m.weight);
    p.setFont(f);
    p.setPen(m_selected ? primary : onSurface);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(text(), Qt::ElideRight, int(textRect.width())));
    if (showCheck)
        paintCheck(p, checkBox, primary);
}

VelmarLangMenu::VelmarLangMenu(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("velmar-lang-menu"));
    // The deletion is deferred, so the object outlives `close` until the event loop reaches it;
    // the picker's QPointer turns null at that point.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
}

// Children come in creation order, which lets `openMenu` use an index into `codes` as an index
// here.
QList<VelmarLangItem *> VelmarLangMenu::items() const
{
    return findChildren<VelmarLangItem *>(Qt::FindDirectChildrenOnly);
}

void VelmarLangMenu::keyPressEvent(QKeyEvent *event)
{
    if (isBackKey(event)) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        // Follows the tab order, which wraps within the popup window: Down on the last item
        // reaches the first.
        focusNextPrevChild(event->key() == Qt::Key_Down);
        return;
    }
    QFrame::keyPressEvent(event);
}

void VelmarLangMenu::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::BackButton) {
        close();
        return;
    }
    QFrame::mousePressEvent(event);
}

VelmarLangPicker::VelmarLangPicker(VelmarLangPickerSettings settings, QWidget *parent)
    : QAbstractButton(parent), m_settings(std::move(settings))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_menu)
            closeMenu();
        else
            openMenu();
    });
    refresh();
}

VelmarLangPicker::~VelmarLangPicker() = default;

// A menu already open keeps its names and check mark, but its click handlers read the new value
// and callback.
void VelmarLangPicker::setSettings(VelmarLangPickerSettings settings)
{
    m_settings = std::move(settings);
    refresh();
}

QString VelmarLangPicker::nameOf(const VelmarLanguage &language) const
{
    // Overrides are found by the code exactly as offered: a name stored under "ja" does not apply
    // to "jp".
    return m_settings.names.value(language.code, language.nativeName);
}

QString VelmarLangPicker::caption() const
{
    return m_settings.label + QStringLiteral(": ") + nameOf(velmarLanguage(m_settings.value));
}

QString VelmarLangPicker::buttonText() const
{
    const VelmarLanguage current = velmarLanguage(m_settings.value);
    return m_settings.compact ? current.shortLabel : nameOf(current);
}

void VelmarLangPicker::refresh()
{
    setText(buttonText());
    setToolTip(caption().toHtmlEscaped());
    setAccessibleName(caption());
    updateGeometry();
    update();
}

// The 4 and 20 are the gap before the arrow and the arrow's own room. A compact button with a 22
// px flag and a 20 px text has its text at 8 + 22 + 8 = 38 and hints 38 + 20 + 4 + 20 + 8 = 90 px;
// at a width of 80 the text keeps 10 px and is elided.
VelmarLangPicker::Geometry VelmarLangPicker::geometry(int width) const
{
    Geometry g;
    g.pad = m_settings.compact ? 8 : 12;
    g.font = itemFont(font(), m_settings.value, font().pixelSize() > 0 ? font().pixelSize() : 14,
                      QFont::Bold);
    // Fractional advances rounded down would elide a label that just fits.
    const QFontMetricsF fm(g.font, this);
    g.textWidth = int(std::ceil(fm.horizontalAdvance(buttonText())));
    g.height = qMax(m_settings.compact ? 34 : 40, int(std::ceil(fm.height())) + 12);
    g.textLeft = g.pad + m_settings.flagSize + 8;
    g.hintWidth = g.textLeft + g.textWidth + 4 + 20 + g.pad;
    g.textRoom = width < 0 ? g.textWidth : qMax(0, width - g.textLeft - 4 - 20 - g.pad);
    return g;
}

QString VelmarLangPicker::shownText() const
{
    const Geometry g = geometry(width());
    if (g.textRoom >= g.textWidth)
        return buttonText();
    return QFontMetricsF(g.font, this).elidedText(buttonText(), Qt::ElideRight, g.textRoom);
}

QSize VelmarLangPicker::sizeHint() const
{
    const Geometry g = geometry(-1);
    return {g.hintWidth, g.height};
}

void VelmarLangPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fg = m_settings.color.value_or(palette().color(QPalette::WindowText));
    const QColor border =
        m_settings.color ? withAlpha(*m_settings.color, 0.45) : palette().color(QPalette::Mid);
    p.setPen(QPen(border, 1));
    p.setBrush(isDown() || hasFocus() ? withAlpha(fg, 0.08) : QColor(Qt::transparent));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    const Geometry g = geometry(width());
    const int pad = g.pad;
    const int flagHeight = VelmarFlag::heightFor(m_settings.flagSize);
    const QRectF flagRect(pad, (height() - flagHeight) / 2.0, m_settings.flagSize, flagHeight);
    {
        // The flag painter fills the whole rectangle, so this clip rounds its corners; it must end
        // before the text and arrow, which lie outside it.
        QPainterPath clip;
        clip.addRoundedRect(flagRect, 3, 3);
        p.save();
        p.setClipPath(clip);
        paintVelmarFlag(p, flagRect, velmarLanguage(m_settings.value).flag);
        p.restore();
    }
    p.setFont(g.font);
    p.setPen(fg);
    const QRectF textRect(g.textLeft, 0, qMax(g.textRoom, g.textWidth), height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, shownText());
    // The drop-down arrow.
    const QPointF c(width() - pad - 10, height() / 2.0);
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(-5, -2.5));
    arrow.lineTo(c + QPointF(0, 2.5));
    arrow.lineTo(c + QPointF(5, -2.5));
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(fg);
    p.drawPath(arrow);
}

void VelmarLangPicker::openMenu()
{
    if (m_menu)
        return;
    auto *menu = new VelmarLangMenu(this);
    m_menu = menu;
    const QList<VelmarLanguage> languages = velmarLanguages(m_settings.codes);
    for (const VelmarLanguage &language : languages) {
        // The current item is found by comparing strings: a value of "ja" checks nothing when "jp"
        // is the spelling offered.
        auto *item = new VelmarLangItem(VelmarLangItem::Kind::Menu, language, nameOf(language),
                                        language.code == m_settings.value, 22, menu);
        menu->layout()->addWidget(item);
        connect(item, &QAbstractButton::clicked, this, [this, code = language.code] {
            const bool changed = code != m_settings.value;
            // Copied first, because the callback may call `setSettings`, which replaces
            // `m_settings` and the function object held in it.
            const auto onChanged = m_settings.onChanged;
            closeMenu();
            if (changed && onChanged)
                onChanged(code);
        });
    }
    menu->adjustSize();
    menu->move(mapToGlobal(QPoint(0, height() + 4)));
    menu->show();
    // With codes "pt", "ja", "en" a value of "ja" gives 1. A value not offered gives −1, raised to
    // 0 below so that the first item takes focus; with no codes there is no item to focus.
    const int current = int(m_settings.codes.indexOf(m_settings.value));
    // Focus moves after the menu's first frame, when its items can take it.
    QTimer::singleShot(0, menu, [menu, index = qMax(current, 0)] {
        // The menu is the timer's context, so a deleted menu gets no call; the visibility test
        // covers one that is closed but still awaiting deletion.
        const QList<VelmarLangItem *> items = menu->items();
        if (menu->isVisible() && index < items.size())
            items[index]->setFocus(Qt::PopupFocusReason);
    });
}

void VelmarLangPicker::closeMenu()
{
    if (m_menu)
        m_menu->close();
}

VelmarLangList::VelmarLangList(VelmarLangPickerSettings settings, QWidget *parent)
    : QWidget(parent), m_settings(std::move(settings))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    rebuild();
}

void VelmarLangList::setSettings(VelmarLangPickerSettings settings)
{
    m_settings = std::move(settings);
    rebuild();
}

QList<VelmarLangItem *> VelmarLangList::items() const
{
    return findChildren<VelmarLangItem *>(Qt::FindDirectChildrenOnly);
}

void VelmarLangList::rebuild()
{
    // Deleting a widget also takes it out of its layout, so the new rows fill an empty layout in
    // the order of `codes`.
    qDeleteAll(items());
    for (const VelmarLanguage &language : velmarLanguages(m_settings.codes)) {
        auto *item = new VelmarLangItem(VelmarLangItem::Kind::List, language,
                                        m_settings.names.value(language.code, language.nativeName),
                                        language.code == m_settings.value, 26, this);
        layout()->addWidget(item);
        connect(item, &QAbstractButton::clicked, this, [this, code = language.code] {
            if (m_settings.onChanged)
                m_settings.onChanged(code);
        });
    }
}
