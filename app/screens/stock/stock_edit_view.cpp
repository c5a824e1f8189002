// The layout of the stock edit form: the page is laid out again after every choice; the text
// fields are made by the load and carried over into each new layout.
#include "core/json_read.h"
#include "screens/stock/stock_edit_screen.h"
#include "screens/stock/stock_thumb.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "l10n/s.h"
#include "screens/stock/stock_catalog_selector.h"
#include "screens/stock/stock_form_parts.h"
#include "screens/stock/stock_type.h"
#include "ui/image/image.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/qr_image.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Height in logical pixels that photoPreview gives both the picked photo and the one loaded by
// address, so swapping one for the other does not change the height of the preview.
constexpr int kEditPhotoHeight = 120;
// Side of the QR code on screen in logical pixels; sideColumn multiplies it by the device pixel
// ratio to get the number of pixels to draw.
constexpr int kEditQrSide = 160;

// Makes a button that has no parent yet; the row it is put into takes it over. The key becomes the
// object name, which render uses to give the focus back after a new layout, so it has to stay the
// same from one layout to the next. An empty kind or icon leaves that setting untouched.
QPushButton *stockEditButton(const QString &key, const QString &kind, const QString &icon,
                             const QString &text, const QColor &tint)
{
    auto *button = new QPushButton(kPlainButtonText(text));
    button->setObjectName(key);
    if (!kind.isEmpty())
        button->setProperty("kind", kind);
    if (!icon.isEmpty())
        button->setIcon(KIcons::named(icon, tint));
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(text);
    // Text buttons stand in rows with filled and outlined ones: the same height keeps them level.
    button->setStyleSheet(QStringLiteral("min-height: %1px;").arg(KTheme::kButtonMinHeight - 8));
    return button;
}

/// A row of widgets at their own width, `gap` apart, at the left; it wraps when narrow.
QWidget *stockEditRow(const QList<QWidget *> &widgets, int gap)
{
    auto *row = new QWidget;
    // The one gap value serves both directions: buttons that wrap onto a second line stand as far
    // below the first line as they stand from each other.
    auto *layout = new KFlowLayout(row, gap, gap);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return row;
}

} // namespace

// Makes the frame once and then fills it. The call to render at the end puts up the loading pane
// as long as m_page is empty; later calls of render replace what is in the scroll area and reuse
// the same frame.
void StockEditScreen::buildView()
{
    KScreenFrameOptions frameOptions;
    frameOptions.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("stock-edit"), frameOptions);
    m_frame.bar->setTitle(S::t(QStringLiteral("common_edit")));
    m_frame.bodyHost->setObjectName(QStringLiteral("stock-edit-body"));
    render();
}

// Builds the whole page anew from m_page, the current values and m_saving. The order matters: note
// focus and scroll position, move the kept widgets out of the old page, drop that page, build the
// new one, then restore the place. The controls read m_saving while they are built, so a change of
// that flag shows only after another render.
void StockEditScreen::render()
{
    // The section builders below read m_page without a check of their own, so this early return is
    // what lets them rely on a loaded page.
    if (!m_page) {
        m_frame.bar->setTitle(S::t(QStringLiteral("common_edit")));
        m_frame.body->setCurrentWidget(m_frame.loading);
        return;
    }
    // The item's own name: t("name") is the label of the name field.
    const QString named = m_page->name.trimmed();
    // The title uses the name held in the page, not the text of the name field, so typing alone
    // does not alter it. With id 42 the name "Oak board" gives "Oak board · #42"; a name of spaces
    // is trimmed to nothing and gives the common edit text followed by " · #42".
    m_frame.bar->setTitle((named.isEmpty() ? S::t(QStringLiteral("common_edit")) : named) +
                          QStringLiteral(" · #") + QString::number(m_id));

    // Keep the focus and the scroll position across the new layout.
    QPointer<QWidget> focused = QApplication::focusWidget();
    // The name is kept instead of the pointer because selects and buttons are made anew, and the
    // old ones go away with the old page; their successors carry the same object names. It has to
    // be read before the widgets below are hidden, since hiding the focused widget takes its focus
    // away. Focus outside the scroll area gives an empty name.
    const QString focusedName =
        focused && m_frame.scroll->isAncestorOf(focused) ? focused->objectName() : QString();
    // Read while the old page is still in place, because the range of the scroll bar changes once
    // its widget is taken out.
    const int scrolled = m_frame.scroll->verticalScrollBar()->value();
    // The text fields are children of the old page and would be deleted with it. Moving them to
    // the screen keeps the same widgets, with their text, for the next layout. A field whose part
    // the new profile leaves out stays here as a hidden child, so its text can still be read by
    // key.
    for (QWidget *kept : std::as_const(m_fields)) {
        kept->setParent(this);
        kept->hide();
    }
    // The catalog panel is rescued in the same way. If the new profile does not show it, it waits
    // hidden under the screen and returns with its state once a type that uses it is chosen again.
    if (m_catalogPanel) {
        m_catalogPanel->setParent(this);
        m_catalogPanel->hide();
    }
    // Taking the widget out hands its ownership to this method. The deletion is deferred because a
    // new layout can be started by a control of the old page, such as a select reporting a choice,
    // and that control must outlive its own signal.
    if (QWidget *old = m_frame.scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("stock-edit-page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);

    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("edit"), KStockLook::kBlue);
    hero.title = m_page->name;
    hero.subtitle = m_page->currentStockLabel;
    hero.accent = KStockLook::kBlue;
    auto *heroView = new KPageHero(std::move(hero));
    heroView->setObjectName(QStringLiteral("stock-edit-hero"));
    column->addWidget(heroView);
    column->addSpacing(10);

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("stock-edit-form"));
    auto *formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(KTheme::kSpaceM);
    // The profile follows the stock type chosen now. The same switch, "show_master_picker",
    // governs the panel here and the link row in mainSection, so the two appear and vanish
    // together.
    const kjson::Object current = profile();
    if (kjson::isTrue(kjson::at(current, "show_master_picker"))) {
        // One panel for the form's life: its kind and filters stay while the form changes.
        if (!m_catalogPanel) {
            // The callback is stored in the panel, so it holds a guarded pointer: if the screen is
            // already gone, a late choice does nothing instead of reaching a deleted object.
            QPointer<StockEditScreen> self(this);
            m_catalogPanel = new StockCatalogSelector(m_id, [self](const StockCatalogRow &entry) {
                if (self)
                    self->applyCatalog(entry);
            });
            m_catalogPanel->setObjectName(QStringLiteral("stock-edit-catalog-panel"));
        }
        formColumn->addWidget(m_catalogPanel);
        // Needed because the panel was explicitly hidden during the rescue above, and a Qt layout
        // does not reveal a widget that was hidden that way.
        m_catalogPanel->show();
    }
    formColumn->addWidget(mainSection());
    formColumn->addWidget(categorySection());
    formColumn->addWidget(balanceSection());
    auto *notes = new StockFormSection(
        t(QStringLiteral("notes")), KStockLook::kSlate,
        {stockFormField(t(QStringLiteral("notes")), field(QStringLiteral("notes")))});
    notes->setObjectName(QStringLiteral("stock-edit-notes-section"));
    formColumn->addWidget(notes);
    // Without this right the status has no control on the form, but its value remains among the
    // form's values. The first text of each row is the value that choose receives, the second the
    // label shown.
    if (m_page->canStatus) {
        const QList<StockEditOption> statusRows{
            {QStringLiteral("active"), t(QStringLiteral("active")), {}},
            {QStringLiteral("inactive"), t(QStringLiteral("inactive")), {}}};
        auto *admin = new StockFormSection(
            t(QStringLiteral("admin")), KStockLook::kFail,
            {select(QStringLiteral("status"), t(QStringLiteral("status")), statusRows)});
        admin->setObjectName(QStringLiteral("stock-edit-admin-section"));
        formColumn->addWidget(admin);
    }
    formColumn->addWidget(buttonRow());

    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("stock-edit-area"));
    // sideColumn runs in each full layout, so the QR picture, the movements and the purchases are
    // built again together with the form.
    new StockFormSplitLayout(form, sideColumn(), area);
    column->addWidget(area);
    column->addSpacing(KTheme::kSpaceXxl);
    column->addStretch(1);

    // The page has its layout and content by now, as QScrollArea requires the layout to be set
    // before the widget is handed over. From here on the scroll area owns the page, until the next
    // render takes it out again.
    m_frame.scroll->setWidget(page);
    m_frame.body->setCurrentWidget(m_frame.scroll);
    // Comes last because the control named by focusedName and the height to scroll through exist
    // only once the new page is complete and in the scroll area.
    kRestorePagePlace(m_frame.scroll, page, focusedName, scrolled);
}

// Places the kept text field of the key in a labelled block; it makes no new editor, so text and
// typing rules carry on. The enabled state is set again at each layout, which locks the field when
// rendered during a save and frees it at the next render after that. A key without a field yields
// null, hence the check before use.
QWidget *StockEditScreen::input(const QString &key, const QString &label, const QString &hint)
{
    QWidget *control = field(key);
    if (control)
        control->setEnabled(!m_saving);
    return stockFormField(label, control, hint);
}

// Makes a new combo box at each layout, unlike input, since its state is fully given by the
// options and by v(key). Each row shows its label and carries its value as item data, and choose
// gets that value, so labels can be translated freely. With blank set, a first row for "none"
// carries an empty value.
QWidget *StockEditScreen::select(const QString &key, const QString &label,
                                 const QList<StockEditOption> &options, bool blank,
                                 const QString &hint)
{
    auto *box = new QComboBox;
    // Turns the key into an object name: "unit_type" becomes "stock-edit-unit-type". The name is
    // the same in each layout, which lets the focus return to the new box.
    box->setObjectName(QStringLiteral("stock-edit-") +
                       QString(key).replace(QLatin1Char('_'), QLatin1Char('-')));
    // The width is worked out from the minimum length of eight characters, not from the longest
    // row, so one long label cannot stretch the form.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    box->setMinimumHeight(KTheme::kButtonMinHeight - 8);
    if (blank)
        box->addItem(t(QStringLiteral("none")), QString());
    for (const StockEditOption &row : options)
        box->addItem(row.label, row.value);
    // The current value always has an entry, even one the rows do not list.
    const QString current = v(key);
    // With the rows "kg" and "pcs" and a current value "box", a third row "box" is added and
    // selected at index 2. Without it the lookup below would give −1 and the control would show
    // nothing selected, although the form still holds "box".
    if (box->findData(current) < 0)
        box->addItem(current, current);
    box->setCurrentIndex(box->findData(current));
    box->setEnabled(!m_saving);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so building
    // the box does not run the follow-up rules of choose. It also comes when the row already
    // selected is chosen again.
    connect(box, &QComboBox::activated, this,
            [this, box, key](int index) { choose(key, box->itemData(index).toString()); });
    return stockFormField(label, box, hint);
}

// Collects the widgets in a list first and hands them to the section at the end, so the order of
// the appends is the order on screen. Name, existing-item button and photo part appear for any
// profile; model, catalog, specification and dimensions depend on it. Leaving a part out does not
// clear its values.
QWidget *StockEditScreen::mainSection()
{
    const kjson::Object current = profile();
    const auto shows = [&current](std::string_view part) {
        return kjson::isTrue(kjson::at(current, part));
    };
    QList<QWidget *> children;
    QList<QWidget *> names{input(QStringLiteral("name"), t(QStringLiteral("name")),
                                 t(QStringLiteral("existing_hint")))};
    if (shows("show_model"))
        names.append(input(QStringLiteral("model"), t(QStringLiteral("model"))));
    children.append(stockFormGrid(names));

    auto *existing = stockEditButton(QStringLiteral("stock-edit-existing"), QStringLiteral("text"),
                                     QStringLiteral("sell"), t(QStringLiteral("existing_hint")),
                                     KTheme::kPrimary);
    existing->setEnabled(!m_saving);
    connect(existing, &QPushButton::clicked, this, [this] {
        // pick is a coroutine that waits for the dialog, which a click handler cannot do; kDetach
        // takes the task over, with a text that says what it was doing.
        kDetach(pick(QStringLiteral("existing")), QStringLiteral("picking a stock item"));
    });
    children.append(stockEditRow({existing}, 0));

    if (shows("show_master_picker")) {
        children.append(new KFieldLabel(t(QStringLiteral("catalog"))));
        // Shows the label of the linked entry, or a dash when that label is empty, so the line
        // keeps its place with no link.
        auto *linked =
            kKitText(m_catalogLabel.isEmpty() ? QStringLiteral("—") : m_catalogLabel,
                     stock_type::kMainSectionLinkedMediumPx, QFont::Medium, KTheme::kText);
        linked->setObjectName(QStringLiteral("stock-edit-catalog-label"));
        children.append(linked);
        auto *picker =
            stockEditButton(QStringLiteral("stock-edit-catalog-picker"), QStringLiteral("outlined"),
                            QString(), t(QStringLiteral("catalog_picker")), KTheme::kPrimary);
        picker->setEnabled(!m_saving);
        connect(picker, &QPushButton::clicked, this, [this] {
            kDetach(pick(QStringLiteral("catalog")), QStringLiteral("picking a catalog entry"));
        });
        auto *clear =
            stockEditButton(QStringLiteral("stock-edit-catalog-clear"), QStringLiteral("text"),
                            QString(), t(QStringLiteral("clear")), KTheme::kPrimary);
        clear->setEnabled(!m_saving);
        connect(clear, &QPushButton::clicked, this, [this] { clearCatalog(); });
        children.append(stockEditRow({picker, clear}, 8));
        children.append(input(QStringLiteral("reference_aliases"), t(QStringLiteral("aliases")),
                              t(QStringLiteral("aliases_hint"))));
        const QStringList &suggestions = m_page->aliasSuggestions;
        if (!suggestions.isEmpty()) {
            auto *chips = new QWidget;
            chips->setObjectName(QStringLiteral("stock-edit-alias-chips"));
            auto *flow = new KFlowLayout(chips, 6, 6);
            flow->setContentsMargins(0, 0, 0, 0);
            for (const QString &name : suggestions) {
                auto *chip = new QPushButton(kPlainButtonText(name));
                chip->setObjectName(QStringLiteral("stock-edit-alias-chip"));
                chip->setProperty("kRole", QStringLiteral("chip"));
                chip->setCursor(Qt::PointingHandCursor);
                chip->setEnabled(!m_saving);
                // The name is captured by value: the reference in the loop ends with its pass,
                // while the click comes later.
                connect(chip, &QPushButton::clicked, this, [this, name] { addAlias(name); });
                flow->addWidget(chip);
            }
            children.append(chips);
        }
    }
    // Only the mode "text" gives a field; with any other mode this part is left out.
    if (kjson::str(kjson::at(current, "specification_mode")) == u"text")
        children.append(
            input(QStringLiteral("specification_text"), t(QStringLiteral("specification"))));
    if (shows("show_dimensions")) {
        QList<QWidget *> dimensions;
        // Each word serves twice: "width" makes the field key "dimension_width" and is itself the
        // key of the label, to which " (mm)" is added. A new word here therefore needs both a
        // field and a label.
        for (const char *name : {"thickness", "width", "height", "length"}) {
            const QString key = QStringLiteral("dimension_") + QLatin1String(name);
            dimensions.append(input(key, t(QLatin1String(name)) + QStringLiteral(" (mm)")));
        }
        QWidget *grid = stockFormGrid(dimensions);
        grid->setObjectName(QStringLiteral("stock-edit-dimensions"));
        children.append(grid);
        children.append(input(QStringLiteral("weight_value"), t(QStringLiteral("weight"))));
        children.append(select(QStringLiteral("weight_unit"), t(QStringLiteral("weight_unit")),
                               m_page->weightUnits));
    }
    children.append(new KFieldLabel(t(QStringLiteral("photo"))));
    // A null preview means there is nothing to show and must not be added; the buttons below are
    // then the whole photo part.
    if (QWidget *preview = photoPreview())
        children.append(preview);
    auto *photo = stockEditButton(QStringLiteral("stock-edit-photo"), QStringLiteral("outlined"),
                                  QStringLiteral("photo_library"), t(QStringLiteral("photo")),
                                  KTheme::kPrimary);
    photo->setEnabled(!m_saving);
    connect(photo, &QPushButton::clicked, this,
            [this] { kDetach(pickPhoto(), QStringLiteral("picking a stock photo")); });
    auto *suggestion =
        stockEditButton(QStringLiteral("stock-edit-photo-suggestion"), QStringLiteral("text"),
                        QString(), t(QStringLiteral("photo_suggestion")), KTheme::kPrimary);
    suggestion->setEnabled(!m_saving);
    connect(suggestion, &QPushButton::clicked, this, [this] {
        kDetach(pick(QStringLiteral("photos")), QStringLiteral("picking a stock photo suggestion"));
    });
    children.append(stockEditRow({photo, suggestion}, 8));

    auto *section = new StockFormSection(t(QStringLiteral("main")), KStockLook::kBlue, children);
    section->setObjectName(QStringLiteral("stock-edit-main-section"));
    return section;
}

// Chooses the preview, or returns null for none. A picked file comes before the stored address,
// since it is the photo a save would send. If the picked file cannot be read as a picture, the
// result is null and the stored photo is not shown in its place, which would suggest that it is
// still the chosen one.
QWidget *StockEditScreen::photoPreview()
{
    if (!m_pickedPhoto.isEmpty()) {
        const QPixmap picture(m_pickedPhoto);
        if (picture.isNull())
            return nullptr;
        auto *label = new QLabel;
        label->setObjectName(QStringLiteral("stock-edit-photo-picked"));
        // Scales by height and keeps the proportions: a picture of 400 by 300 pixels becomes 160
        // by 120. Small pictures are enlarged to the same height.
        label->setPixmap(picture.scaledToHeight(kEditPhotoHeight, Qt::SmoothTransformation));
        label->setFixedHeight(kEditPhotoHeight);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setProperty("path", m_pickedPhoto);
        return label;
    }
    if (m_photoUrl.isEmpty())
        return nullptr;
    KImage::Options options;
    options.url = m_photoUrl;
    options.height = kEditPhotoHeight;
    options.fit = KImage::Fit::Cover;
    options.radius = KTheme::kRadiusSmall;
    options.background = KTheme::kNeutralSurface;
    auto *image = new KImage(std::move(options));
    image->setObjectName(QStringLiteral("stock-edit-photo-image"));
    image->setProperty("url", m_photoUrl);
    image->setFixedHeight(kEditPhotoHeight);
    // The height stays fixed while the width follows the column, so the image area can have other
    // proportions than the photo; the Cover fit set above handles that.
    image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return image;
}

// Holds the select for the stock type, from which the profile and so the other parts of the form
// follow. That select is therefore shown without asking the profile, as is the unit, while
// category and subcategory each have a switch of their own.
QWidget *StockEditScreen::categorySection()
{
    const kjson::Object current = profile();
    QList<QWidget *> children;
    children.append(select(QStringLiteral("stock_type"), t(QStringLiteral("type")),
                           m_page->typeOptions(), false, t(QStringLiteral("type_hint"))));
    QList<QWidget *> grid{
        select(QStringLiteral("unit_type"), t(QStringLiteral("unit")), m_page->units)};
    if (kjson::isTrue(kjson::at(current, "show_category")))
        grid.append(select(QStringLiteral("material_category"), t(QStringLiteral("category")),
                           m_page->categories));
    if (kjson::isTrue(kjson::at(current, "show_subcategory"))) {
        // Read through v and not from the loaded page, so the list follows a category chosen a
        // moment ago.
        const QString category = v(QStringLiteral("material_category"));
        QList<StockEditOption> subs;
        for (const StockEditOption &row : m_page->subcategories) {
            // Keeps the subcategories of the chosen category: with "wood" chosen, a row of
            // category "wood" stays and one of "metal" is dropped. An empty category matches only
            // rows whose own category is empty. The match is exact.
            if (row.category == category)
                subs.append(row);
        }
        // The blank row matters here: choose empties the subcategory when the category changes,
        // and that empty value then selects "none".
        grid.append(select(QStringLiteral("material_subcategory"), t(QStringLiteral("subcategory")),
                           subs, true));
    }
    children.append(stockFormGrid(grid));
    auto *section = new StockFormSection(t(QStringLiteral("category")) + QStringLiteral(" & ") +
                                             t(QStringLiteral("unit")),
                                         KStockLook::kForm, children);
    section->setObjectName(QStringLiteral("stock-edit-category-section"));
    return section;
}

// Does not look at the profile, so balance, minimum, cost and location are on the form for each
// stock type. The location has a blank row, as an item may have no zone.
QWidget *StockEditScreen::balanceSection()
{
    QList<QWidget *> children;
    children.append(
        stockFormGrid({input(QStringLiteral("quantity"), t(QStringLiteral("balance"))),
                       input(QStringLiteral("minimum_stock"), t(QStringLiteral("minimum"))),
                       input(QStringLiteral("unit_cost"), t(QStringLiteral("unit_cost"))),
                       select(QStringLiteral("map_zone_id"), t(QStringLiteral("location")),
                              m_page->zones, true)}));
    // This text comes ready made from the page and is not worked out here, so typing new
    // dimensions or a new weight does not change it.
    const QString &calculated = m_page->calculatedWeightLabel;
    if (!calculated.isEmpty()) {
        auto *hint =
            new KHintBar(calculated, KIcons::named(QStringLiteral("scale"), KTheme::kPrimary));
        hint->setObjectName(QStringLiteral("stock-edit-weight-hint"));
        children.append(hint);
    }
    auto *section = new StockFormSection(t(QStringLiteral("balance")) + QStringLiteral(" & ") +
                                             t(QStringLiteral("unit_cost")),
                                         KStockLook::kWarn, children);
    section->setObjectName(QStringLiteral("stock-edit-balance-section"));
    return section;
}

// Builds the buttons that end the form. They are disabled during a save, so neither a second save
// nor a cancel or delete can be started from this row while one runs.
QWidget *StockEditScreen::buttonRow()
{
    auto *save = new QPushButton(t(QStringLiteral("save")));
    save->setObjectName(QStringLiteral("stock-edit-save"));
    save->setCursor(Qt::PointingHandCursor);
    save->setAccessibleName(t(QStringLiteral("save")));
    save->setEnabled(!m_saving);
    if (m_saving) {
        auto *ring = new KLoading(18, KTheme::kMuted, save);
        // The ring is a child of the button but in no layout, so it is placed by hand below.
        ring->setObjectName(QStringLiteral("stock-edit-save-ring"));
        // Lets mouse events pass through the ring to the button it covers.
        ring->setAttribute(Qt::WA_TransparentForMouseEvents);
        ring->move(12, (KTheme::kButtonMinHeight - 18) / 2);
        // Makes room for the ring: it starts at 12 and is 18 wide, so it ends at 30, and a padding
        // of 38 leaves 8 pixels before the text.
        save->setStyleSheet(QStringLiteral("QPushButton#stock-edit-save { padding-left: 38px; }"));
    } else {
        save->setIcon(KIcons::named(QStringLiteral("save"), Qt::white));
    }
    connect(save, &QPushButton::clicked, this, [this] {
        // The class name is needed because the local button is also called save and hides the
        // method.
        kDetach(StockEditScreen::save(false), QStringLiteral("saving a stock item"));
    });

    auto *cancel = stockEditButton(QStringLiteral("stock-edit-cancel"), QStringLiteral("outlined"),
                                   QString(), t(QStringLiteral("cancel")), KTheme::kPrimary);
    cancel->setEnabled(!m_saving);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Closes the page only while it is the top one, so a click cannot close another page that
        // lies above it. Nothing is saved and no item id is passed back.
        if (KNavigator *navigator = KNavigator::of(this); navigator && navigator->top() == this)
            navigator->pop();
    });
    QList<QWidget *> buttons{save, cancel};
    if (m_page->canDelete) {
        auto *remove = stockEditButton(QStringLiteral("stock-edit-delete"), QStringLiteral("text"),
                                       QStringLiteral("delete"), t(QStringLiteral("delete")),
                                       KStockLook::kFail);
        // A new style sheet replaces the one set by stockEditButton instead of adding to it, so
        // the minimum height has to be repeated along with the colour.
        remove->setStyleSheet(QStringLiteral("color: %1; min-height: %2px;")
                                  .arg(KStockLook::kFail.name())
                                  .arg(KTheme::kButtonMinHeight - 8));
        remove->setEnabled(!m_saving);
        connect(remove, &QPushButton::clicked, this, [this] {
            kDetach(StockEditScreen::save(true), QStringLiteral("deleting a stock item"));
        });
        buttons.append(remove);
    }
    QWidget *row = stockEditRow(buttons, 10);
    row->setObjectName(QStringLiteral("stock-edit-buttons"));
    return row;
}

// Builds the column beside the form from the loaded page. The QR section, print button included,
// is left out when there is no address to encode; movements and purchases keep their sections even
// when their lists are empty.
QWidget *StockEditScreen::sideColumn()
{
    auto *side = new QWidget;
    side->setObjectName(QStringLiteral("stock-edit-side"));
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);

    const QString &qrUrl = m_page->qrUrl;
    if (!qrUrl.isEmpty()) {
        auto *code = new QLabel;
        code->setObjectName(QStringLiteral("stock-edit-qr"));
        // Draws the code in device pixels so that its edges stay sharp: at a ratio of 1.5 an image
        // of 240 pixels is asked for and shown on a side of 160. Ratios below 1 count as 1.
        const qreal ratio = std::max<qreal>(devicePixelRatioF(), 1.0);
        QPixmap picture =
            QPixmap::fromImage(kQrImage(qrUrl, int(std::lround(kEditQrSide * ratio))));
        // Has to come before setPixmap, which takes a copy. Without the ratio, an image of 240
        // pixels would count as 240 logical pixels and be cut off by the label's side of 160.
        picture.setDevicePixelRatio(ratio);
        code->setPixmap(picture);
        code->setFixedSize(kEditQrSide, kEditQrSide);
        // A QR code is read as dark on light, so the ground behind it is set here and does not
        // depend on the theme.
        code->setStyleSheet(QStringLiteral("background: white;"));
        code->setProperty("payload", qrUrl);
        // The label has a fixed size; the equal stretches on both sides of it keep it in the
        // middle at any column width.
        auto *centred = new QWidget;
        auto *row = new QHBoxLayout(centred);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        row->addWidget(code);
        row->addStretch(1);
        auto *print =
            stockEditButton(QStringLiteral("stock-edit-print"), QStringLiteral("outlined"),
                            QStringLiteral("print"), t(QStringLiteral("print")), KTheme::kPrimary);
        connect(print, &QPushButton::clicked, this, [this] {
            // Type and name are read at the click, not at the layout, so the cards carry what the
            // form says then, even if it has not been saved.
            kDetach(dadiPrintStockCards(this, m_id, v(QStringLiteral("stock_type")),
                                        v(QStringLiteral("name"))),
                    QStringLiteral("printing stock cards"));
        });
        auto *qr = new StockFormSection(t(QStringLiteral("qr")), KStockLook::kNavy,
                                        {centred, stockEditRow({print}, 0)});
        qr->setObjectName(QStringLiteral("stock-edit-qr-section"));
        column->addWidget(qr);
    }

    QList<QWidget *> moves;
    for (const StockEditMove &row : m_page->history) {
        const QString &type = row.type;
        auto *entry = new QWidget;
        entry->setObjectName(QStringLiteral("stock-edit-history-row"));
        auto *lines = new QVBoxLayout(entry);
        lines->setContentsMargins(0, 8, 0, 8);
        lines->setSpacing(2);
        // Both stock figures come from the page as text and nothing is added up here: type "in",
        // quantity "5", previous "10" and resulting "15" read "in 5   10 → 15".
        lines->addWidget(
            kKitText(type + QLatin1Char(' ') + row.quantity + QStringLiteral("   ") +
                         row.previousStock + QStringLiteral(" → ") + row.resultingStock,
                     stock_type::kSideColumnDemiBoldPx, QFont::DemiBold, KTheme::kText));
        lines->addWidget(kKitText(row.performedBy + QStringLiteral(" · ") + row.createdAt,
                                  stock_type::kSideColumnNormalPx, QFont::Normal, KTheme::kMuted));
        lines->addWidget(
            kKitText(row.notes, stock_type::kSideColumnNormalPx2, QFont::Normal, KTheme::kText));
        moves.append(entry);
    }
    auto *history =
        new StockFormSection(t(QStringLiteral("history")), KStockLook::kLevelGood, moves);
    history->setObjectName(QStringLiteral("stock-edit-history"));
    column->addWidget(history);

    QList<QWidget *> purchases;
    for (const StockEditPurchase &row : m_page->purchases) {
        auto *entry = new QWidget;
        entry->setObjectName(QStringLiteral("stock-edit-purchase-row"));
        auto *lines = new QVBoxLayout(entry);
        lines->setContentsMargins(0, 6, 0, 6);
        lines->setSpacing(2);
        lines->addWidget(
            kKitText(row.orderRef, stock_type::kSideColumnBoldPx, QFont::Bold, KTheme::kText));
        // With the supplier "Timber Ltd", quantity "3" and unit "pcs" this line reads "Timber Ltd
        // · 3 pcs".
        lines->addWidget(kKitText(row.supplier + QStringLiteral(" · ") + row.quantity +
                                      QLatin1Char(' ') + row.unit,
                                  stock_type::kSideColumnNormalPx2, QFont::Normal, KTheme::kText));
        lines->addWidget(kKitText(row.orderDate, stock_type::kSideColumnNormalPx2, QFont::Normal,
                                  KTheme::kMuted));
        purchases.append(entry);
    }
    auto *bought =
        new StockFormSection(t(QStringLiteral("purchases")), KStockLook::kPurchases, purchases);
    bought->setObjectName(QStringLiteral("stock-edit-purchases"));
    column->addWidget(bought);
    // Takes up the spare height when the form is taller, so the sections stay together at the top.
    column->addStretch(1);
    return side;
}
