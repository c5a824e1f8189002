// The guided form's frame: the page block (with the logistics step sidebar), the header panel,
// the discovery tools, progress and step chips, the red failure line, the section or review
// panels, the buttons, and the success dialog.
#include "core/json_shape.h"
#include "screens/office_workflows/guided_form_fields.h"
#include "screens/office_workflows/guided_form_labels.h"
#include "screens/office_workflows/guided_form_screen.h"
#include "screens/office_workflows/guided_form_tools.h"
#include "screens/office_workflows/model/guided_form_model.h"
#include "screens/office_workflows/office_workflows_style.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/field_pages/field_pages.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/qr_image.h"
#include "ui/kit/tint_chip.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace guided_frame {

// Takes the value as plain text, so a title or answer holding "<b>" shows those characters instead
// of bold. Word wrap makes the label's height depend on its width, which heightOf and the blocks
// below rely on. The colour is set through the palette. Callers that pass fewer arguments use the
// defaults of the function's declaration.
QLabel *text(const QString &value, int px, QFont::Weight weight, QColor colour)
{
    auto *label = new QLabel(value);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(px);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// Built on text() with its default colour. It serves the section body, the company code and the
// success message, which a reader may want to copy.
QLabel *selectable(const QString &value, int px = 14, QFont::Weight weight = QFont::Normal)
{
    QLabel *label = text(value, px, weight);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

/// The look of the inputs: filled white, a thin light outline that turns teal and thicker
/// when focused.
QString inputSheet()
{
    // Set once on the page block, from where it cascades to the inputs inside, including boxes
    // that move in from the parking later. Border plus padding stays equal in both states: 1 + 6
    // and 2 + 5 pixels vertically, 1 + 8 and 2 + 7 horizontally, so the text does not jump on
    // focus. Change one pair and the other must follow. A chip is 22 + 2 × 4 + 2 × 1 = 32 pixels
    // high at least, so its radius of 15 gives nearly round ends.
    return QStringLiteral(
               "QLineEdit, QPlainTextEdit, QComboBox { background: %1; border: 1px solid %2; "
               "border-radius: 8px; padding: 6px 8px; min-height: 22px; }"
               "QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus { border: 2px solid %3; "
               "padding: 5px 7px; }"
               "QPushButton#guided-chip { background: %1; color: %4; border: 1px solid %2; "
               "border-radius: 15px; padding: 4px 14px; min-height: 22px; }"
               "QPushButton#guided-chip:checked { background: %5; color: %6; border-color: %6; }"
               "QPushButton#guided-chip:disabled { color: %7; }")
        .arg(KRole::kSurface.name(), guided_style::kInputLine.name(), guided_style::kTeal.name(),
             KRole::kTextBody.name(), KRole::kAccentSoft.name(), KRole::kAccentStrong.name(),
             KRole::kTextFaint.name());
}

/// A thin progress bar in the form's colour, painted (no style sheet to resolve for it).
class ProgressLine final : public QProgressBar {
public:
    explicit ProgressLine(QColor colour) : m_colour(std::move(colour)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF whole = rect();
        p.setBrush(KRole::kSurfaceMuted);
        p.drawRoundedRect(whole, 3, 3);
        // The filled part of the range: 250 in 0 to 1000 gives 0.25, which is 100 pixels of a bar
        // 400 wide. An empty range counts as 0 instead of dividing by zero.
        const double share =
            maximum() > minimum() ? double(value() - minimum()) / double(maximum() - minimum()) : 0;
        // At or below the minimum just the muted track shows; a negative share would give a
        // rectangle of negative width.
        if (share <= 0)
            return;
        p.setBrush(m_colour);
        p.drawRoundedRect(QRectF(whole.left(), whole.top(), whole.width() * share, whole.height()),
                          3, 3);
    }

private:
    QColor m_colour;
};

// Takes a share from 0 to 1 and clamps what lies outside. QProgressBar holds whole numbers, so the
// share is stored in thousandths: 2/3 becomes 667. The fixed height of 6 goes with the 3 pixel
// corner radius in the painting, which makes round ends.
QProgressBar *progressBar(double value, const QColor &colour, const QString &name)
{
    auto *bar = new ProgressLine(colour);
    bar->setObjectName(name);
    bar->setRange(0, 1000);
    bar->setValue(int(std::lround(std::clamp(value, 0.0, 1.0) * 1000)));
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    return bar;
}

/// The sidebar's card: the surface with a light outline and round corners.
class SidebarCard final : public QFrame {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), KRole::kSurface, KRole::kBorder, 12);
    }
};

/// The column's lower block: opaque, on the page's ground.
class LowerBlock final : public QWidget {
public:
    // The attribute promises Qt that paintEvent covers every pixel it is asked for. In return Qt
    // does not paint the parent behind this block and can move it by copying its pixels.
    LowerBlock() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        // This fill keeps the promise made in the constructor: without it, old pixels would stay
        // visible in the gaps between the parts.
        p.fillRect(event->rect(), KRole::kPage);
    }
};

/// The height `widget` takes at `width`.
int heightOf(const QWidget *widget, int width)
{
    // A widget whose height does not depend on its width answers heightForWidth with -1 by
    // default, so its size hint is used instead.
    return widget->hasHeightForWidth() ? widget->heightForWidth(width)
                                       : widget->sizeHint().height();
}

/// A block that places its children itself, height for width: again on every resize and
/// whenever one of them asks for a new layout.
class PlacingBlock : public QWidget {
protected:
    /// Sets the children's geometry for the current size.
    virtual void place() = 0;

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }
    bool event(QEvent *event) override
    {
        // Qt sends this event when a child's size hint changed. The block has no QLayout to react
        // to it, so it does both halves itself: updateGeometry tells the parent that the wanted
        // height may differ, and place() arranges the children within the present size. If the
        // parent then resizes the block, resizeEvent places them once more.
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place();
        }
        return QWidget::event(event);
    }
};

/// The page column: the parts above the shown section (header, tools, progress, step chips)
/// and, under them, the lower block (the red line, the shown section, the buttons) on the
/// page's own opaque ground. When the parts above grow or shrink (a tick shows more steps and
/// the chips take another line) the lower block only moves: it takes its new place before the
/// parts above change, with nothing stacked over it, so the window copies the pixels it
/// already has instead of painting the section and its fields again. The column and the page
/// block paint nothing of their own but the ground, so on a resize only their new area is
/// painted (their children paint where they move).
class Column final : public PlacingBlock {
public:
    // Used between the two halves and as the spacing inside both, so the seam between them looks
    // like any other gap in the column.
    static constexpr int kGap = 14;

    Column()
    {
        setObjectName(QStringLiteral("guided-column"));
        setAttribute(Qt::WA_StaticContents);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The policy flag tells a parent layout the same as the hasHeightForWidth override tells
        // heightOf; keep the two in agreement.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Made first, so the lower block stacks over it.
        m_upper = new QWidget(this);
        m_upper->setObjectName(QStringLiteral("guided-upper"));
        m_upperLayout = new QVBoxLayout(m_upper);
        m_upperLayout->setContentsMargins(0, 0, 0, 0);
        m_upperLayout->setSpacing(kGap);
        m_lower = new LowerBlock;
        m_lower->setParent(this);
        m_lower->setObjectName(QStringLiteral("guided-lower"));
        m_lowerLayout = new QVBoxLayout(m_lower);
        m_lowerLayout->setContentsMargins(0, 0, 0, 0);
        m_lowerLayout->setSpacing(kGap);
    }
    [[nodiscard]] QVBoxLayout *upper() const { return m_upperLayout; }
    [[nodiscard]] QVBoxLayout *lower() const { return m_lowerLayout; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // Must add up to what place() uses: an upper part of 120 and a lower block of 400 give 120
        // + 14 + 400 = 534, with the lower block starting at 134.
        return heightOf(m_upper, width) + kGap + heightOf(m_lower, width);
    }
    [[nodiscard]] QSize sizeHint() const override { return {640, heightForWidth(640)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {100, 0}; }

private:
    void place() override
    {
        const int w = width();
        // Measured before anything moves, because the lower block's position depends on the upper
        // part's new height.
        const int top = heightOf(m_upper, w);
        // The lower block goes first. If the upper part grows from 120 to 150, the lower block
        // moves from 134 to 164; growing the upper part first would push it to 150 beneath a block
        // still standing at 134.
        m_lower->setGeometry(0, top + kGap, w, heightOf(m_lower, w));
        m_upper->setGeometry(0, 0, w, top);
    }

    QWidget *m_upper;
    QVBoxLayout *m_upperLayout;
    QWidget *m_lower;
    QVBoxLayout *m_lowerLayout;
};

/// The page block: the column centred at most `maxWidth` wide, with the sidebar (when given)
/// at its left, both at the top.
class PageBlock final : public PlacingBlock {
public:
    PageBlock(QWidget *column, int maxWidth) : m_column(column), m_maxWidth(maxWidth)
    {
        setObjectName(QStringLiteral("guided-page"));
        setAttribute(Qt::WA_StaticContents);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        column->setParent(this);
    }
    [[nodiscard]] QWidget *sidebarWidget() const { return m_sidebar; }
    /// Replaces the sidebar (taken over; null: none).
    void setSidebar(QWidget *sidebar)
    {
        // The same sidebar again needs no work. Null passes this test on purpose of the second
        // condition, so a call with null runs on to the layout even when there was no sidebar.
        if (m_sidebar == sidebar && sidebar)
            return;
        // The old sidebar is hidden and detached at once but deleted from the event loop, and
        // m_sidebar is overwritten right after, so no later layout touches it.
        if (m_sidebar)
            guidedRetire(m_sidebar);
        m_sidebar = sidebar;
        if (sidebar) {
            // The page becomes the owner. A child added to a parent that is already visible stays
            // hidden until shown, hence the show() that follows.
            sidebar->setParent(this);
            sidebar->show();
        }
        updateGeometry();
        place();
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // Height and placement both come from placesAt, so the height promised to the parent
        // matches the geometry that place() sets.
        const Places places = placesAt(width);
        return places.height;
    }
    [[nodiscard]] QSize sizeHint() const override { return {640, heightForWidth(640)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {200, 0}; }

private:
    static constexpr int kPad = 16;
    static constexpr int kGap = 16;
    struct Places {
        QRect column;
        QRect sidebar;
        int height = 0;
    };
    // Works out both rectangles without moving anything. With a width of 1200 and a maximum of
    // 1000 the block is 1000 wide and starts at x = 100; with a width of 400 it is 400 - 32 = 368
    // wide and starts at the padding, 16. A sidebar takes its fixed width and one gap from the
    // left of that block, and the column gets the rest.
    [[nodiscard]] Places placesAt(int width) const
    {
        Places out;
        const int block = std::min(width - 2 * kPad, m_maxWidth);
        int x = std::max(kPad, (width - block) / 2);
        int columnWidth = block;
        if (m_sidebar) {
            const int side = GuidedFormScreen::kSidebarWidth;
            out.sidebar = QRect(x, kPad, side, heightOf(m_sidebar, side));
            x += side + kGap;
            columnWidth -= side + kGap;
        }
        // The column never gets less than 100 pixels, even where that makes it reach past the
        // block. Its height is measured at the same floored width, or the two would not fit
        // together.
        out.column = QRect(x, kPad, std::max(columnWidth, 100),
                           heightOf(m_column, std::max(columnWidth, 100)));
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: a column 500 high
        // at y = 16 ends at 515, and the page is 515 + 1 + 16 = 532 high. Without a sidebar its
        // rectangle is null with a bottom of -1, so the column decides.
        out.height = std::max(out.column.bottom(), out.sidebar.bottom()) + 1 + kPad;
        return out;
    }
    void place() override
    {
        const Places places = placesAt(width());
        m_column->setGeometry(places.column);
        if (m_sidebar)
            m_sidebar->setGeometry(places.sidebar);
    }

    QWidget *m_column;
    QWidget *m_sidebar = nullptr;
    int m_maxWidth;
};

// The colour of the progress bar and the main button. Its name is part of the key that render()
// gives those two parts, so a change of protocol draws them again.
QColor primaryOf(const GuidedFormScreen &screen)
{
    return screen.protocol() == u"logistics_employee" ? guided_style::kTeal : KRole::kAccent;
}

} // namespace guided_frame

namespace gfr = guided_frame;

// Moves the controls that outlive a page or section under m_parking. It must run before the widget
// holding them is retired or replaced: Qt deletes children with their parent, and the boxes would
// go with it, along with the text typed in them.
void GuidedFormScreen::parkBoxes()
{
    for (GuidedFieldBox *box : std::as_const(m_boxes)) {
        box->hide();
        box->setParent(m_parking);
    }
    QList<QWidget *> kept{m_analysisPanel};
    for (const QPointer<GuidedFormTools> &tools : m_tools)
        kept << tools;
    // The analysis panel and the tools may not exist yet, so null entries are skipped. Whoever
    // takes one of these widgets back has to show it again, since it is hidden here.
    for (QWidget *widget : kept)
        if (widget) {
            widget->hide();
            widget->setParent(m_parking);
        }
}

// Clears widget and key together, so the next keptPart call builds the part anew instead of
// handing back one that leaves with its page.
void GuidedFormScreen::forgetParts()
{
    // They belong to the page block that leaves.
    for (KeptPart &kept : m_parts)
        kept = {};
}

void GuidedFormScreen::scrollToTop()
{
    if (m_frame.scroll && m_frame.scroll->verticalScrollBar())
        m_frame.scroll->verticalScrollBar()->setValue(0);
}

// Brings the whole frame in line with the screen's state, and can be called after any change. It
// takes one of three ways: the completed view of a discovery form, the invoice page, or the page
// block with its column. The last one first settles the block, then the body, then the parts
// around it, and reuses whatever still shows the right thing.
void GuidedFormScreen::render()
{
    if (!m_form)
        return;
    m_frame.bar->setTitle(m_form->title);
    const bool withSidebar = showsSidebar();
    const int width = discovery() ? kDiscoveryPageWidth : kPageWidth;
    if (discovery() && !m_completed.empty()) {
        // The controls are parked before the content is replaced. Clearing the page and body
        // pointers makes a later render() build a new page block instead of reusing the one that
        // left.
        parkBoxes();
        forgetParts();
        m_page = nullptr;
        m_body = nullptr;
        m_invoicePage = nullptr;
        m_sidebarShown = false;
        m_frame.showContent(completedView());
        return;
    }
    // Returns before m_invoicePage is cleared below, so the invoice page is remembered from one
    // render to the next.
    if (protocol() == u"public_invoice") {
        renderInvoice();
        return;
    }
    m_invoicePage = nullptr;
    // A new block is needed when there is none, when the sidebar appears or goes, or when the page
    // width changes between the discovery and the normal one. Other changes keep the block and so
    // also the style sheet set on it.
    if (!m_page || m_sidebarShown != withSidebar || m_pageWidth != width) {
        // A new page block; the kept controls wait in the parking until a grid takes them.
        parkBoxes();
        forgetParts();
        m_body = nullptr;
        m_sidebarShown = withSidebar;
        m_pageWidth = width;
        auto *column = new gfr::Column;
        // Both layouts belong to the new column, so these pointers have to change together with
        // the page.
        m_column = column->upper();
        m_lower = column->lower();
        auto *page = new gfr::PageBlock(column, width);
        page->setStyleSheet(gfr::inputSheet());
        m_page = page;
        m_frame.showContent(page);
    }
    // The column is laid out again from its parts. The shown section (its panel and controls)
    // stays while it shows the same fields, and every other part while what it shows holds, so
    // a change only draws again the parts it moved; the others leave below.
    QStringList shown;
    const int index = currentIndex();
    QList<kjson::Object> fields;
    const QList<kjson::Object> &all = fieldsAt(index);
    shown.reserve(all.size());
    fields.reserve(all.size());
    // One pass collects the names for the body's key and the fields themselves for the refresh
    // further down, both in the order of the section.
    for (const kjson::Object &field : all)
        if (guided_form::isVisible(field, m_answers)) {
            shown << kjson::str(kjson::at(field, "name"));
            fields << field;
        }
    // The section tools stay with the screen; only their step follows the shown section.
    toolsFor(0, m_section);
    // Names what the section body consists of, not its answers: model 3, section 2 with the
    // visible fields "name" and "email" gives "3/2", "name" and "email" on separate lines. An
    // answer that shows or hides a field changes the key; one that does not leaves the body in
    // place.
    const QString key = m_review ? QString()
                                 : QString::number(m_modelNo) + u'/' + QString::number(index) +
                                       u'\n' + shown.join(u'\n');
    // An empty key means the review, whose lines show the answers themselves, so it is built again
    // on every render.
    if (m_body && (key.isEmpty() || key != m_bodyKey)) {
        // Parking comes first because the boxes are children of the grid inside the body, which is
        // about to be deleted. Retiring also detaches the body, which takes it out of the lower
        // layout.
        parkBoxes();
        guidedRetire(m_body);
        m_body = nullptr;
    }
    if (m_body) {
        // The body stays, so the boxes are brought up to date in place through boxFor. A new
        // section body needs no such loop: fieldsGrid makes the same call while building it.
        for (const kjson::Object &field : fields)
            boxFor(field);
    } else {
        m_body = m_review ? reviewPanels() : sectionPanel(index);
        m_bodyKey = key;
    }
    const QList<int> sections = visibleIndexes();
    // Describes the step display: model 3 at its second step, outside the review, with sections 0,
    // 2 and 3 visible gives "3/1/0/0,2,3,". The step chips, the sidebar and the progress bar are
    // drawn again when this text changes.
    QString steps = QString::number(m_modelNo) + u'/' + QString::number(m_section) + u'/' +
                    QString::number(int(m_review)) + u'/';
    for (int section : sections)
        steps += QString::number(section) + u',';
    // The colour and the three states that decide whether buttons are enabled. It is added to a
    // key where a part depends on one of them; the chips and the sidebar do not.
    const QString look = gfr::primaryOf(*this).name() + u'/' + QString::number(int(m_busy)) + u'/' +
                         QString::number(int(m_toolsBusy)) + u'/' +
                         QString::number(int(editable()));
    // The header shows the form's title, subtitle and colour and nothing of the answers, so the
    // model number alone is its key.
    QList<QWidget *> upper{
        keptPart(Part::Header, QString::number(m_modelNo), [this] { return headerPanel(); })};
    // This row is made again on each render and has no key, so its enabled state, labels and
    // drafts are current. The cost is that setColumnParts finds a new widget and fills the upper
    // layout again.
    if (discovery())
        upper << discoveryTools();
    upper << keptPart(Part::Progress, steps + look, [this] { return progress(); });
    if (!m_sidebarShown)
        upper << keptPart(Part::Steps, steps, [this] { return stepChips(); });
    QList<QWidget *> lower;
    // The text is the key, so a different failure replaces the line. Without an error the part is
    // not asked for, and setColumnParts then retires the old line and empties its slot.
    if (m_error)
        lower << keptPart(Part::Error, errorText(), [this] {
            QLabel *line =
                gfr::text(errorText(), office_workflows_type::kGuidedFormScreenLineMediumPx,
                          QFont::Medium, KRole::kDanger);
            line->setObjectName(QStringLiteral("guided-error"));
            return line;
        });
    lower << m_body;
    // The buttons show only the step's place (first, inner or the review), never the steps.
    const QString place = QString::number(m_modelNo) + u'/' + QString::number(int(m_section > 0)) +
                          u'/' + QString::number(int(m_review)) + u'/';
    lower << keptPart(Part::Buttons, place + look, [this] { return buttons(); });
    setColumnParts(m_column, upper);
    setColumnParts(m_lower, lower);
    auto *page = static_cast<gfr::PageBlock *>(m_page.data());
    if (!m_sidebarShown)
        page->setSidebar(nullptr);
    else if (QWidget *side = keptPart(Part::Sidebar, steps, [this] { return sidebar(); });
             side != page->sidebarWidget())
        page->setSidebar(side);
}

// Makes the layout hold exactly these parts in this order. Parts found in both the old and the new
// list keep their widget and are only added again; the old ones left over are retired at the end.
void GuidedFormScreen::setColumnParts(QVBoxLayout *layout, const QList<QWidget *> &parts)
{
    QList<QWidget *> before;
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget *widget = layout->itemAt(i)->widget())
            before << widget;
    if (before == parts)
        return; // nothing moves: the layout stays as it is
    // Deleting a layout item does not delete its widget, which remains a child of the column and
    // can be added again below.
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;
    for (QWidget *widget : parts) {
        layout->addWidget(widget);
        // Shown now rather than from the event loop, so the column takes its new shape in one
        // pass (the lower block moves once, its pixels copied).
        widget->show();
    }
    for (QWidget *widget : std::as_const(before)) {
        // The current body is left alone here: render() retires a body itself, after its controls
        // have been parked.
        if (widget == m_body || parts.contains(widget))
            continue;
        // Empties the slot that still names the leaving widget. If an error line goes and the same
        // text comes back later, keptPart would otherwise find a matching key and return the
        // retired label. A slot that already holds the replacement does not match and stays.
        for (KeptPart &kept : m_parts)
            if (kept.widget == widget)
                kept = {};
        guidedRetire(widget);
    }
}

// Returns the part in this slot while its key is unchanged, and otherwise builds a new one.
// Whatever the make function draws has to be reflected in the key: a state missing from it would
// leave the old picture on screen.
QWidget *GuidedFormScreen::keptPart(Part part, const QString &key,
                                    const std::function<QWidget *()> &make)
{
    KeptPart &kept = m_parts[int(part)];
    if (kept.widget && kept.key == key)
        return kept.widget;
    // The part it replaces leaves with the column's other old parts (or its sidebar slot).
    kept.widget = make();
    kept.key = key;
    return kept.widget;
}

QWidget *GuidedFormScreen::headerPanel()
{
    KPanelParams params;
    params.title = m_form->title;
    QLabel *subtitle = gfr::text(m_form->subtitle);
    subtitle->setObjectName(QStringLiteral("guided-subtitle"));
    params.child = subtitle;
    params.accent = v18color(m_form->color, guided_style::kAccent);
    auto *panel = new KPanel(params);
    panel->setObjectName(QStringLiteral("guided-header"));
    return panel;
}

QWidget *GuidedFormScreen::discoveryTools()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("guided-discovery-tools"));
    auto *flow = new KFlowLayout(row, 8, 8);
    const bool enabled = !m_busy && !m_toolsBusy && editable();
    // Makes one outlined button and adds it to the row. It captures local variables by reference,
    // which is fine because it is called only while this method runs; the click handlers connected
    // below capture the screen instead.
    const auto add = [&](const char *name, const char *icon, const QString &text) {
        auto *button = new QPushButton(KIcons::of(QString::fromLatin1(icon), guided_style::kInk),
                                       guidedButtonText(text));
        button->setObjectName(QString::fromLatin1(name));
        button->setProperty("kind", QStringLiteral("outlined"));
        button->setEnabled(enabled);
        flow->addWidget(button);
        return button;
    };
    QPushButton *save = add("guided-save", "fa-solid fa-floppy-disk",
                            label("save", S::t(QStringLiteral("common_save"))));
    // A click handler cannot wait for a coroutine, so the task is handed to kDetach together with
    // a short description of what it does.
    connect(save, &QPushButton::clicked, this,
            [this] { kDetach(saveDraft(), QStringLiteral("saving a draft")); });
    QPushButton *chat = add("guided-chat-open", "fa-regular fa-comment-dots",
                            label("chat_open", QStringLiteral("Quenra")));
    connect(chat, &QPushButton::clicked, this,
            [this] { kDetach(assistant(), QStringLiteral("chatting with the assistant")); });
    QPushButton *guided = add("guided-assisted", "fa-solid fa-wand-magic-sparkles",
                              label("assisted_mode", QStringLiteral("Quenra")));
    connect(guided, &QPushButton::clicked, this,
            [this] { kDetach(guidedAssistant(), QStringLiteral("running the guided assistant")); });
    const QList<GuidedDraft> &drafts = m_form->drafts;
    if (!drafts.isEmpty()) {
        auto *menuButton = new QToolButton;
        menuButton->setObjectName(QStringLiteral("guided-drafts"));
        menuButton->setIcon(KIcons::of(u"fa-regular fa-folder-open", guided_style::kInk));
        // A tooltip may read its text as rich text, so the label is escaped as HTML, whereas
        // button and menu texts need their "&" doubled instead.
        menuButton->setToolTip(label("drafts", QString()).toHtmlEscaped());
        menuButton->setPopupMode(QToolButton::InstantPopup);
        menuButton->setIconSize(QSize(20, 20));
        menuButton->setMinimumSize(48, 48);
        // setMenu does not take ownership, so the button is made the menu's parent and the two are
        // deleted together.
        auto *menu = new QMenu(menuButton);
        menu->setObjectName(QStringLiteral("guided-drafts-menu"));
        for (const GuidedDraft &draft : drafts) {
            // The id is copied into the handler because the drafts list belongs to the form and
            // may have been replaced by the time an entry is chosen.
            const qint64 id = draft.id;
            QAction *item = menu->addAction(guidedButtonText(draft.title));
            connect(item, &QAction::triggered, this, [this, id] { openDraft(id); });
        }
        menuButton->setMenu(menu);
        flow->addWidget(menuButton);
    }
    return row;
}

QWidget *GuidedFormScreen::progress()
{
    const int count = int(visibleIndexes().size());
    // The review counts as one step more than the sections. With four visible sections the first
    // step gives 1/5, the fourth 4/5, and the review reached from the fourth 5/5. The extra step
    // also keeps the divisor above zero when no section is visible.
    const double value = double(m_section + 1 + (m_review ? 1 : 0)) / double(count + 1);
    return gfr::progressBar(value, gfr::primaryOf(*this), QStringLiteral("guided-progress"));
}

QWidget *GuidedFormScreen::stepChips()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("guided-steps"));
    auto *flow = new KFlowLayout(row, 6, 6);
    const QList<int> sections = visibleIndexes();
    for (int i = 0; i < sections.size(); ++i) {
        // m_section is a position among the visible sections, not a section's own index. With
        // sections 0, 2 and 3 visible and m_section at 1, the chip "2." is current and carries the
        // title of section 2. During the review no chip is current.
        const bool current = i == m_section && !m_review;
        auto *chip = new KTintChip(QString::number(i + 1) + QStringLiteral(". ") +
                                       headAt(sections.at(i)).title,
                                   current ? guided_style::kStepChip : KRole::kTextMuted);
        chip->setObjectName(current ? QStringLiteral("guided-step-current")
                                    : QStringLiteral("guided-step"));
        flow->addWidget(chip);
    }
    return row;
}

QWidget *GuidedFormScreen::sidebar()
{
    auto *card = new gfr::SidebarCard;
    card->setObjectName(QStringLiteral("guided-sidebar"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(10, 10, 10, 12);
    column->setSpacing(4);
    const QList<int> sections = visibleIndexes();
    for (int i = 0; i < sections.size(); ++i) {
        // Unlike the chips, the sidebar keeps the last step marked during the review.
        const bool current = i == m_section;
        auto *entry = new QWidget;
        entry->setObjectName(current ? QStringLiteral("guided-sidebar-current")
                                     : QStringLiteral("guided-sidebar-entry"));
        // The background is filled only for the current entry. The palette colour set below is
        // given to the others too but has no effect there.
        entry->setAutoFillBackground(current);
        QPalette palette = entry->palette();
        palette.setColor(QPalette::Window, KTone::kTeal50);
        entry->setPalette(palette);
        auto *line = new QHBoxLayout(entry);
        line->setContentsMargins(6, 6, 6, 6);
        line->setSpacing(8);
        // The step's number on a disc, filled when it is the current step.
        auto *badge =
            new KChipLabel(QString::number(i + 1),
                           current ? guided_style::kStepBadgeCurrent : guided_style::kStepBadge);
        // Both looks take their size from kStepBadge, so the titles stay aligned when the current
        // step moves.
        badge->setFixedSize(guided_style::kStepBadge.height, guided_style::kStepBadge.height);
        line->addWidget(badge, 0, Qt::AlignTop);
        line->addWidget(gfr::text(headAt(sections.at(i)).title,
                                  office_workflows_type::kSidebarDemiBoldPx, QFont::DemiBold,
                                  KRole::kText),
                        1);
        column->addWidget(entry);
    }
    column->addSpacing(6);
    column->addWidget(
        gfr::progressBar(double(m_section + 1) / double(std::max<qsizetype>(sections.size(), 1)),
                         guided_style::kTeal, QStringLiteral("guided-sidebar-progress")));
    return card;
}

// One panel for each visible section, with a line per visible field in the form "label: value". It
// reads the stored answers and files, not the field boxes, which stay parked meanwhile.
QWidget *GuidedFormScreen::reviewPanels()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("guided-review"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    if (discovery()) {
        QWidget *analysis = reviewAnalysis();
        layout->addWidget(analysis);
        // Adding it to the layout does not undo the hide() from parkBoxes, so it has to be shown
        // explicitly.
        analysis->show();
    }
    for (int index : visibleIndexes()) {
        const GuidedSectionHead &head = headAt(index);
        auto *body = new QWidget;
        auto *lines = new QVBoxLayout(body);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        if (!head.body.isEmpty())
            lines->addWidget(gfr::text(head.body));
        for (const kjson::Object &field : fieldsAt(index)) {
            const QString type = kjson::str(kjson::at(field, "type"));
            // A preview has no answer to list. A hidden field is left out even if an answer for it
            // is still stored.
            if (type == u"image_preview" || !guided_form::isVisible(field, m_answers))
                continue;
            const QString name = kjson::str(kjson::at(field, "name"));
            QString value;
            if (type == u"password" || type == u"signature") {
                // The same eight dots whatever was entered, so neither the content nor its length
                // appears, nor whether there is an answer at all.
                value = QStringLiteral("••••••••");
            } else if (type == u"file") {
                QStringList names;
                // A field without files yields an empty list, and the line then ends after the
                // colon. Several files share one line, separated by commas.
                for (const QString &path : m_files.value(name))
                    names << guided_form::fileNameOf(path);
                value = names.join(QStringLiteral(", "));
            } else {
                value = guided_form::displayText(field, answer(name));
            }
            QLabel *line =
                gfr::text(kjson::str(kjson::at(field, "label")) + QStringLiteral(": ") + value);
            line->setObjectName(QStringLiteral("guided-review-line"));
            lines->addWidget(line);
        }
        KPanelParams params;
        params.title = head.title;
        params.child = body;
        auto *panel = new KPanel(params);
        panel->setObjectName(QStringLiteral("guided-review-panel"));
        layout->addWidget(panel);
    }
    return column;
}

// Stacks what the section has, from hint to links, in one panel. Empty texts, tools or links add
// no row, so they leave no gap. The field boxes and tools in it are borrowed from the screen and
// must be parked before the panel is retired.
QWidget *GuidedFormScreen::sectionPanel(int index)
{
    const GuidedSectionHead &section = headAt(index);
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    if (const QString hint = section.hint; !hint.isEmpty()) {
        QLabel *label = gfr::text(hint, office_workflows_type::kSectionPanelLabelNormalPx,
                                  QFont::Normal, KRole::kTextSecondary);
        label->setObjectName(QStringLiteral("guided-hint"));
        layout->addWidget(label);
    }
    if (const QString text = section.body; !text.isEmpty()) {
        QLabel *label = gfr::selectable(text);
        label->setObjectName(QStringLiteral("guided-body"));
        layout->addWidget(label);
    }
    if (const QString code = section.companyCode; !code.isEmpty()) {
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("guided-company-code"));
        // The rule is bound to the object name because QLabel is itself a QFrame: a rule for the
        // class would draw the outline around the labels inside as well.
        box->setStyleSheet(QStringLiteral("#guided-company-code { border: 1px solid %1; "
                                          "border-radius: 8px; background: %2; }")
                               .arg(guided_style::kInputLine.name(), KRole::kSurface.name()));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(12, 8, 12, 10);
        auto *icon = new QLabel;
        icon->setPixmap(KIcons::of(u"fa-solid fa-building", guided_style::kInk).pixmap(22, 22));
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(gfr::text(section.companyCodeLabel,
                                   office_workflows_type::kSectionPanelNormalPx, QFont::Normal,
                                   KRole::kTextMuted));
        texts->addWidget(
            gfr::selectable(code, office_workflows_type::kSectionPanelBoldPx, QFont::Bold));
        row->addLayout(texts, 1);
        layout->addWidget(box);
    }
    // The tools widget lives as long as the screen and is moved in here from the parking. With no
    // tools to offer it stays there, hidden.
    if (GuidedFormTools *tools = m_tools[0]; tools && !tools->tools().isEmpty()) {
        layout->addWidget(tools);
        tools->show();
    }
    layout->addWidget(fieldsGrid(fieldsAt(index)));
    const QList<GuidedLink> &links = section.links;
    if (!links.isEmpty()) {
        auto *row = new QWidget;
        auto *flow = new KFlowLayout(row, 8, 8);
        for (const GuidedLink &link : links) {
            const QString icon = link.icon;
            // A link with an unknown or empty icon name gets the play symbol.
            const char *glyph = icon == u"apple"     ? "fa-brands fa-apple"
                                : icon == u"android" ? "fa-brands fa-android"
                                : icon == u"web"     ? "fa-solid fa-globe"
                                                     : "fa-solid fa-play";
            auto *button =
                new QPushButton(KIcons::of(QString::fromLatin1(glyph), guided_style::kInk),
                                guidedButtonText(link.label));
            button->setObjectName(QStringLiteral("guided-link"));
            button->setProperty("kind", QStringLiteral("outlined"));
            // The handler keeps its own copy of the address, because the link belongs to the
            // form's model, which can change while the button exists.
            const QString url = link.url;
            connect(button, &QPushButton::clicked, this, [url] { openLink(url); });
            flow->addWidget(button);
        }
        layout->addWidget(row);
    }
    KPanelParams params;
    params.title = section.title;
    params.child = body;
    auto *panel = new KPanel(params);
    panel->setObjectName(QStringLiteral("guided-section"));
    return panel;
}

// Returns the one box kept for this field name, creating it at first use and refreshing it
// afterwards. Since the name alone is the key, it has to be unique across the form. Reusing the
// box is what preserves typed text and the caret when sections change.
GuidedFieldBox *GuidedFormScreen::boxFor(const kjson::Object &field)
{
    const QString name = kjson::str(kjson::at(field, "name"));
    GuidedFieldBox *box = m_boxes.value(name);
    // A box is built for one kind of control, so a field that comes back under its name with
    // another type needs a new one. The old box is removed from the map before its deferred
    // deletion, so it is not found again.
    if (box && box->kind() != kjson::str(kjson::at(field, "type"))) {
        m_boxes.remove(name);
        box->hide();
        box->deleteLater();
        box = nullptr;
    }
    if (!box) {
        box = new GuidedFieldBox(this, field);
        ++m_builtControls;
        m_boxes.insert(name, box);
    } else {
        box->apply(field);
    }
    return box;
}

// Uses the same visibility test as render(), so the boxes in the grid match the names in the
// body's key. Hidden fields get no box here, and one they already have stays parked with its text.
QWidget *GuidedFormScreen::fieldsGrid(const QList<kjson::Object> &fields)
{
    QList<GuidedFieldBox *> boxes;
    for (const kjson::Object &field : fields)
        if (guided_form::isVisible(field, m_answers))
            boxes << boxFor(field);
    return new GuidedFieldGrid(std::move(boxes));
}

QWidget *GuidedFormScreen::buttons()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("guided-buttons"));
    auto *flow = new KFlowLayout(row, 8, 8);
    flow->setRightAligned(true);
    if (m_section > 0 || m_review) {
        auto *back =
            new QPushButton(guidedButtonText(label("back", S::t(QStringLiteral("common_cancel")))));
        back->setObjectName(QStringLiteral("guided-back"));
        back->setProperty("kind", QStringLiteral("outlined"));
        // Going back does not depend on editable(), so a form that cannot be changed can still be
        // paged backwards, while the main button below is disabled.
        back->setEnabled(!m_busy && !m_toolsBusy);
        connect(back, &QPushButton::clicked, this, &GuidedFormScreen::back);
        flow->addWidget(back);
    }
    const QString text = m_review ? label("done", S::t(QStringLiteral("common_save")))
                                  : label("next", S::t(QStringLiteral("common_save")));
    auto *main = new QPushButton(m_busy ? QStringLiteral("…") : guidedButtonText(text));
    main->setObjectName(QStringLiteral("guided-main"));
    main->setMinimumWidth(120);
    main->setEnabled(!m_busy && !m_toolsBusy && editable());
    // While busy the button shows just an ellipsis; the accessible name keeps the real text for
    // screen readers.
    main->setAccessibleName(text);
    const QColor primary = gfr::primaryOf(*this);
    main->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                            .arg(primary.name(), KRole::kOnAccent.name()));
    connect(main, &QPushButton::clicked, this,
            [this] { kDetach(advance(), QStringLiteral("advancing a guided form")); });
    flow->addWidget(main);
    // Follows the newest row. When render() keeps the row, this method does not run and the
    // pointer still names the button on screen.
    m_mainButton = main;
    return row;
}

// Shows the server's answer in a dialog, waits until it is closed, then leaves the screen. The
// answer is taken by value because a coroutine keeps its parameters across a suspension, while a
// reference might outlive its object.
QCoro::Task<void> GuidedFormScreen::showSuccess(kjson::Object answer)
{
    // The screen may be destroyed while the dialog is open. After the wait this guard has to be
    // checked before any member is used.
    QPointer<GuidedFormScreen> guard(this);
    KOverlayHost *host = KOverlayHost::of(this);
    if (host) {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("guided-success"));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(24, 22, 24, 18);
        column->setSpacing(14);
        auto *icon = new QLabel;
        icon->setPixmap(
            KIcons::of(u"fa-solid fa-circle-check", guided_style::kSuccess).pixmap(40, 40));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        const GuidedSubmitted submitted = GuidedSubmitted::fromJson(answer);
        QString message = submitted.message;
        // The reference goes on a line of its own: "Sent" with the reference "A-12" reads as two
        // lines.
        if (submitted.reference)
            message += u'\n' + *submitted.reference;
        QLabel *text = gfr::selectable(message, 15);
        text->setObjectName(QStringLiteral("guided-success-text"));
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        if (const QString qr = submitted.qr; !qr.isEmpty()) {
            auto *code = new QLabel;
            code->setObjectName(QStringLiteral("guided-success-qr"));
            code->setPixmap(QPixmap::fromImage(kQrImage(qr, 200)));
            code->setFixedSize(200, 200);
            column->addWidget(code, 0, Qt::AlignHCenter);
        }
        auto *ok = new QPushButton(S::t(QStringLiteral("common_ok")));
        ok->setObjectName(QStringLiteral("guided-success-ok"));
        // The box is both the dialog's content and the context of the connection, so the handler
        // ends with it; the guarded pointer also covers a box that is already gone.
        QPointer<QWidget> surface(box);
        connect(ok, &QPushButton::clicked, box, [surface] {
            if (surface)
                KOverlayHost::close(surface, true);
        });
        column->addWidget(ok, 0, Qt::AlignRight);
        KOverlayOptions options;
        options.objectName = QStringLiteral("guided-success-dialog");
        options.maxWidth = 420;
        // The dialog's result is not looked at: however it is closed, the form has been submitted
        // and the screen goes on to leave.
        QCoro::Task<std::optional<QVariant>> showing = host->showDialog(box, options);
        co_await std::move(showing);
    }
    if (!guard)
        co_return;
    // Passes true back as the result of this screen. Without a navigator the screen stays where it
    // is.
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(QVariant(true));
}
