// The layout of the stock create form: the page is laid out again after every change of the
// form's state; the text fields are made once and carried over into each new layout.
#include "core/json_read.h"
#include "screens/stock/stock_create_screen.h"
#include "screens/stock/stock_thumb.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/tab_strip.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An upper bound, not a fixed width: render() sets it as the page's maximum width, so the form can
// still be narrower, and the scroll area's alignment centres it when there is room to spare.
constexpr int kStockCreateFormWidth = 760;
constexpr int kStockCreatePhotoHeight = 180;
// The index is shared: entry i gives m_dimensions[i] its object name in buildView() and its label
// key in firstPanel(). Order and length must stay in step with that array and with the loops that
// count to 4.
const char *const kStockCreateDimensionNames[] = {"thickness", "width", "height", "length"};

// The line comes back without a parent, so the caller must give it one. `key` should be unique and
// stay the same, because render() remembers the focused field by object name.
QLineEdit *stockCreateLine(const QString &key, Qt::InputMethodHints hints = Qt::ImhNone)
{
    auto *line = new QLineEdit;
    line->setObjectName(key);
    line->setInputMethodHints(hints);
    line->setMinimumHeight(KTheme::kButtonMinHeight - 8);
    return line;
}

QComboBox *stockCreateBox(const QString &key)
{
    auto *box = new QComboBox;
    box->setObjectName(key);
    // With this policy the width comes from the minimum contents length below, not from the
    // longest item, so a long label sent by the server can't widen the form.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    box->setMinimumHeight(KTheme::kButtonMinHeight - 8);
    return box;
}

/// Fills `box` with (label, value) options and selects `selected` (nothing when absent).
void stockCreateFill(QComboBox *box, const QList<std::pair<QString, QString>> &options,
                     const QString &selected, const QString &hint = {})
{
    // Qt shows this text only while no item is current, so it appears just when the lookup below
    // finds nothing.
    box->setPlaceholderText(hint);
    for (const auto &[text, value] : options)
        box->addItem(text, value);
    // findData() gives -1 for an absent value, which clears the selection, including one Qt may
    // have made itself while items were added. Setting the index from code doesn't emit
    // `activated`, so filling a box never calls the choose methods.
    box->setCurrentIndex(box->findData(selected));
}

// Only label and value survive. Subcategories also need their group and category, so secondPanel()
// builds their options itself.
QList<std::pair<QString, QString>> stockCreateOptions(const QList<StockCreateOption> &entries)
{
    QList<std::pair<QString, QString>> options;
    for (const StockCreateOption &entry : entries)
        options.append({entry.label, entry.value});
    return options;
}

/// A labelled field: the label above (required mark, help), then the control.
QWidget *stockCreateField(const QString &label, QWidget *control, bool required = false,
                          const QString &help = {})
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    column->addWidget(new KFieldLabel(label, required, help));
    column->addWidget(control);
    // Kept fields arrive hidden, both from buildView() and from the reparenting in render(), and a
    // layout doesn't show a widget that was explicitly hidden. The call comes after addWidget()
    // because showing a control that has no parent yet would open it as a window of its own.
    control->show();
    return host;
}

} // namespace

/// The picked photo: the picture 180 pixels high, as wide as the box, cropped to cover, with
/// corners of radius 8 and a round remove button at its top right.
class StockCreatePhotoBox final : public QWidget {
public:
    // The picture is read from `path` here, once. A file that can't be read leaves a null pixmap,
    // and the box then paints only its background. `removable` is fixed for the life of the box; a
    // change of the saving state takes effect through a new box from the next render().
    StockCreatePhotoBox(const QString &path, std::function<void()> remove, bool removable,
                        QWidget *parent = nullptr)
        : QWidget(parent), m_picture(path)
    {
        setObjectName(QStringLiteral("stock-create-photo"));
        setFixedHeight(kStockCreatePhotoHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_remove = new QToolButton(this);
        m_remove->setObjectName(QStringLiteral("stock-create-photo-remove"));
        m_remove->setIcon(KIcons::named(QStringLiteral("close"), Qt::white));
        // The side of 30 pairs with the 15 pixel radius in the style sheet below: half the side
        // makes the square a circle, so change both together.
        m_remove->setFixedSize(30, 30);
        m_remove->setCursor(Qt::PointingHandCursor);
        m_remove->setEnabled(removable);
        m_remove->setAccessibleName(S::t(QStringLiteral("common_close")));
        m_remove->setStyleSheet(QStringLiteral("QToolButton { background: " KCSS_SLATE_900_RGBA_160
                                               "; border: none; border-radius: 15px; }"));
        connect(m_remove, &QToolButton::clicked, this, std::move(remove));
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // No layout manages the button, so it is placed by hand on each resize, 6 pixels from the
        // top and right edges: in a box 400 wide, x = 400 - 30 - 6 = 364.
        m_remove->move(width() - m_remove->width() - 6, 6);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        painter.setClipPath(clip);
        // Painted before the null check, so a missing picture still leaves a rounded
        // grey-line-coloured box, and transparent parts of a picture show this colour.
        painter.fillRect(rect(), KTheme::kLine);
        if (m_picture.isNull())
            return;
        // Scales until both sides cover the box, then centres the result. For a 1200x900 photo in
        // a 400x180 box, `covered` is 400x300 and the target's y is (180 - 300) / 2 = -60, so the
        // clip cuts 60 pixels off the top and the bottom.
        const QSize covered = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(
            QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
        painter.drawPixmap(target, m_picture);
    }

private:
    // Kept at its full size and scaled while painting, so a resize needs no second read of the
    // file.
    QPixmap m_picture;
    QToolButton *m_remove = nullptr;
};

// Must run before any other call of render(), which uses the frame, the web action and all the
// kept fields without null checks. The fields are therefore made first and the closing render()
// call comes last.
void StockCreateScreen::buildView()
{
    KScreenFrameOptions frameOptions;
    frameOptions.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("stock-create"), frameOptions);
    m_frame.bar->setTitle(S::t(QStringLiteral("stock_new")));
    // The address is handed over as a function because browserUrl() depends on the chosen type and
    // the loaded page, neither of which is settled when the bar is built.
    m_openWeb = kOpenWebBarAction(m_frame.bar, QStringLiteral("stock-create"),
                                  [this] { return browserUrl(); });
    m_openWeb->hide();
    m_frame.bodyHost->setObjectName(QStringLiteral("stock-create-body"));
    m_frame.scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_name = stockCreateLine(QStringLiteral("stock-create-name"));
    m_model = stockCreateLine(QStringLiteral("stock-create-model"));
    m_spec = stockCreateLine(QStringLiteral("stock-create-spec"));
    // No input hint is given here: the right one depends on the type, so secondPanel() sets it on
    // each layout.
    m_quantity = stockCreateLine(QStringLiteral("stock-create-quantity"));
    m_quantity->setPlaceholderText(QStringLiteral("0"));
    m_minimum =
        stockCreateLine(QStringLiteral("stock-create-minimum"), Qt::ImhFormattedNumbersOnly);
    m_unitCost =
        stockCreateLine(QStringLiteral("stock-create-unit-cost"), Qt::ImhFormattedNumbersOnly);
    for (int i = 0; i < 4; ++i)
        m_dimensions[i] = stockCreateLine(QStringLiteral("stock-create-dimension-") +
                                              QString::fromLatin1(kStockCreateDimensionNames[i]),
                                          Qt::ImhFormattedNumbersOnly);
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("stock-create-notes"));
    // Tab would otherwise insert a tab character and hold keyboard users in the notes.
    m_notes->setTabChangesFocus(true);
    // Room for three lines of text in the current font, plus the padding above and below and 4
    // spare pixels.
    m_notes->setFixedHeight(3 * QFontMetrics(m_notes->font()).lineSpacing() +
                            2 * KTheme::kInputPadding + 4);
    // Enter in the name moves on to the next field.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

    m_suggestions = new QStringListModel(this);
    auto *completer = new QCompleter(m_suggestions, this);
    // The completer shows its whole model without filtering. The matching is done by
    // modelSuggestions(), which finds the typed text anywhere in a name, whereas the completer's
    // default mode would match only the beginning.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setObjectName(QStringLiteral("stock-create-model-suggestions"));
    m_model->setCompleter(completer);
    // `textEdited` fires for the user's typing but not for setText(), so taking over a suggestion
    // doesn't start another search.
    connect(m_model, &QLineEdit::textEdited, this, [this](const QString &typed) {
        m_suggestions->setStringList(modelSuggestions(typed));
    });

    // Until now these fields have no parent. The screen becomes their owner, and they are hidden
    // so that they don't lie over the frame before a layout places them.
    for (QWidget *field : keptFields()) {
        field->setParent(this);
        field->hide();
    }
    // While no page has been loaded, this shows the loading pane.
    render();
}

// The list that decides which widgets survive a new layout. A text field that should keep its
// input must be in it; otherwise it is deleted with the old page while its member still points to
// it.
QList<QWidget *> StockCreateScreen::keptFields() const
{
    QList<QWidget *> fields{m_name, m_model, m_spec, m_quantity, m_minimum, m_unitCost, m_notes};
    for (QLineEdit *dimension : m_dimensions)
        fields.append(dimension);
    return fields;
}

void StockCreateScreen::render()
{
    // Without a page the address isn't even asked for, so the web action stays hidden until the
    // first load has delivered one.
    const bool trustedWeb = m_page && kIsTrustedWebUrl(browserUrl());
    m_openWeb->setVisible(trustedWeb);
    m_openWeb->setEnabled(!m_saving);
    // The page's own wording wins; before the first page, or when the page sends none, the app's
    // translated text stands in.
    const QString openWeb = label("open_web");
    const QString openWebText =
        openWeb.isEmpty() ? S::t(QStringLiteral("common_open_web")) : openWeb;
    m_openWeb->setToolTip(openWebText.toHtmlEscaped());
    m_openWeb->setAccessibleName(openWebText);
    if (!m_page) {
        m_frame.body->setCurrentWidget(m_frame.loading);
        return;
    }

    // Keep the focus and the scroll position across the new layout.
    QPointer<QWidget> focused = QApplication::focusWidget();
    // The name is kept rather than the pointer because combo boxes and buttons are made anew, and
    // only the object name links the old one to its successor. Focus outside the scroll area, such
    // as in the bar, gives an empty name.
    const QString focusedName =
        focused && m_frame.scroll->isAncestorOf(focused) ? focused->objectName() : QString();
    // Read before the old page is taken out, since an empty scroll area has no range and would
    // lose the value.
    const int scrolled = m_frame.scroll->verticalScrollBar()->value();
    // Moves the text fields out of the old page before it is deleted, or they would go with it.
    // setParent() also hides them, so a field that the new layout leaves out stays unseen under
    // the screen but keeps its text for a later type that shows it.
    for (QWidget *field : keptFields())
        field->setParent(this);
    // takeWidget() passes ownership to the caller and returns null on the first layout, when there
    // is nothing to clear.
    if (QWidget *old = m_frame.scroll->takeWidget()) {
        old->hide();
        // Deletion waits for the event loop because render() may be running inside a signal of a
        // widget on this very page, for example the type box after a choice. Deleting at once
        // would destroy the sender during its own signal.
        old->deleteLater();
    }

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("stock-create-page"));
    page->setMaximumWidth(kStockCreateFormWidth);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, 40);
    column->setSpacing(KTheme::kSpaceM);

    const bool material = isFieldMaterial();
    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("add_box"), KStockLook::kForm);
    hero.title = material ? m_page->material.title : m_page->title;
    hero.subtitle = material ? m_page->material.subtitle : m_page->subtitle;
    hero.accent = KStockLook::kForm;
    auto *heroView = new KPageHero(std::move(hero));
    heroView->setObjectName(QStringLiteral("stock-create-hero"));
    column->addWidget(heroView);

    column->addWidget(firstPanel());
    // With no type chosen, only the type box and the hint are offered: the second panel and the
    // save button depend on the type's profile and texts.
    if (m_type.isEmpty()) {
        auto *hint =
            new KHintBar(label("web_only_hint"),
                         KIcons::named(QStringLiteral("desktop_windows"), KTheme::kPrimary));
        hint->setObjectName(QStringLiteral("stock-create-web-only-hint"));
        column->addWidget(hint);
    } else {
        column->addWidget(secondPanel());
        auto *autofill = new KAlert(label("autofill"), KStockLook::kWarn,
                                    KIcons::named(QStringLiteral("lightbulb"), KStockLook::kWarn));
        autofill->setObjectName(QStringLiteral("stock-create-autofill"));
        column->addWidget(autofill);
        column->addWidget(saveButton());
    }
    column->addStretch(1);

    m_frame.scroll->setWidget(page);
    m_frame.body->setCurrentWidget(m_frame.scroll);
    // Comes last, since the remembered field and scroll position refer to a page that must already
    // be in the scroll area.
    kRestorePagePlace(m_frame.scroll, page, focusedName, scrolled);
}

QWidget *StockCreateScreen::firstPanel()
{
    const bool material = isFieldMaterial();
    const StockCreateMaterial materialTexts = fieldMaterial();
    auto *body = new QWidget;
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(KTheme::kSpaceM);

    // The panel is titled with the label of the chosen type. The generic text remains when no type
    // is chosen or when the chosen one isn't among those offered.
    QString panelTitle = label("type");
    const QList<StockCreateType> offered = types();
    for (const StockCreateType &entry : offered) {
        if (entry.value == m_type && !m_type.isEmpty()) {
            panelTitle = entry.label;
            break;
        }
    }

    auto *typeBox = stockCreateBox(QStringLiteral("stock-create-type"));
    QList<std::pair<QString, QString>> typeOptions;
    for (const StockCreateType &entry : offered)
        typeOptions.append({entry.label, entry.value});
    stockCreateFill(typeBox, typeOptions, m_type, label("type"));
    typeBox->setEnabled(!m_saving);
    // `activated` reports choices by the user only. The raw pointer to the box is fine in the
    // capture because the box is also the sender, so the connection ends when it is destroyed.
    connect(typeBox, &QComboBox::activated, this,
            [this, typeBox](int index) { chooseType(typeBox->itemData(index).toString()); });
    form->addWidget(stockCreateField(label("type"), typeBox, true));

    if (!m_type.isEmpty()) {
        // The field outlives a change of type, so its placeholder is set in both cases; the empty
        // text clears the one left by field material.
        m_name->setPlaceholderText(material ? materialTexts.namePlaceholder : QString());
        form->addWidget(stockCreateField(label("name"), m_name, true));
        if (profileIs("model")) {
            m_model->setPlaceholderText(label("model_placeholder"));
            form->addWidget(stockCreateField(label("model"), m_model));
        }
        if (profileIs("dimensions")) {
            auto *dims = new QWidget;
            dims->setObjectName(QStringLiteral("stock-create-dimensions"));
            auto *grid = new QGridLayout(dims);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setHorizontalSpacing(KTheme::kSpaceS);
            grid->setVerticalSpacing(KTheme::kSpaceS);
            for (int i = 0; i < 4; ++i) {
                const QString name = label(kStockCreateDimensionNames[i]);
                m_dimensions[i]->setAccessibleName(name);
                // Two fields per row: i = 0 and 1 fill the first row, i = 2 goes to row 1, column
                // 0 and i = 3 to row 1, column 1.
                grid->addWidget(stockCreateField(name, m_dimensions[i]), i / 2, i % 2);
            }
            grid->setColumnStretch(0, 1);
            grid->setColumnStretch(1, 1);
            form->addWidget(
                stockCreateField(label("dimensions"), dims, false, label("dimensions_help")));
        }
        // One field serves both forms: field material supplies its own label and placeholder,
        // other types take the page's general texts.
        if (asksSpec()) {
            m_spec->setPlaceholderText(material ? materialTexts.specPlaceholder
                                                : label("spec_placeholder"));
            form->addWidget(
                stockCreateField(material ? materialTexts.specLabel : label("spec"), m_spec));
        }
        form->addWidget(stockCreateField(label("photo"), photoArea(), false,
                                         material ? materialTexts.photoHelp : QString()));
    }

    KPanelParams params;
    params.title = panelTitle;
    params.icon = KIcons::named(QStringLiteral("inventory_2"));
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("stock-create-first-panel"));
    return panel;
}

// Shows the picture only when there is one, while both buttons remain in either case. During a
// save the remove button and both picking buttons are disabled.
QWidget *StockCreateScreen::photoArea()
{
    auto *area = new QWidget;
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    if (!m_photo.isEmpty())
        column->addWidget(new StockCreatePhotoBox(
            m_photo, [this] { removePhoto(); }, !m_saving));

    auto *buttons = new QWidget;
    auto *flow = new KFlowLayout(buttons, KTheme::kSpaceS, KTheme::kSpaceS);
    flow->setContentsMargins(0, 0, 0, 0);
    // Runs only within this call, but the click handler it connects lives on with the button. That
    // is why `source` is captured there by value.
    const auto button = [this, flow](const QString &key, const QString &icon, const QString &text,
                                     KImageSource source) {
        auto *b = new QPushButton(KIcons::named(icon, KTheme::kPrimary), QString());
        b->setObjectName(key);
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(40);
        b->setMaximumWidth(260);
        // Each further arg() fills the lowest marker still open, so the order counts: the first
        // call fills %1 and %2 with the colours, the next %3 with the radius, the last %4 with the
        // text colour.
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; "
                                        "border-radius: %3px; padding: 0 14px; color: %4; }")
                             .arg(KTheme::kSurface.name(), KTheme::kPrimary.name())
                             .arg(KTheme::kRadiusControl)
                             .arg(KTheme::kPrimary.name()));
        // Cuts long texts at 200 pixels so they fit the maximum width of 260: padding takes 28 and
        // the border 2, which leaves 30 for the icon and its gap. The full text stays available in
        // the tooltip and the accessible name.
        b->setText(QFontMetrics(b->font()).elidedText(text, Qt::ElideRight, 200));
        b->setToolTip(text.toHtmlEscaped());
        b->setAccessibleName(text);
        b->setEnabled(!m_saving);
        connect(b, &QPushButton::clicked, this,
                [this, source] { kDetach(pick(source), QStringLiteral("picking a stock photo")); });
        flow->addWidget(b);
    };
    button(QStringLiteral("stock-create-camera"), QStringLiteral("photo_camera"), label("camera"),
           KImageSource::Camera);
    button(QStringLiteral("stock-create-gallery"), QStringLiteral("photo_library"),
           label("gallery"), KImageSource::Library);
    column->addWidget(buttons);
    return area;
}

// Reads m_page without checking it, so it may be called only once a page is loaded. render()
// ensures that by returning early, and calls this only when a type is chosen.
QWidget *StockCreateScreen::secondPanel()
{
    const bool material = isFieldMaterial();
    auto *body = new QWidget;
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(KTheme::kSpaceM);

    if (profileIs("category")) {
        auto *categories = stockCreateBox(QStringLiteral("stock-create-category"));
        stockCreateFill(categories, stockCreateOptions(m_page->categories), m_category,
                        label("optional"));
        connect(categories, &QComboBox::activated, this, [this, categories](int index) {
            chooseCategory(categories->itemData(index).toString());
        });
        form->addWidget(stockCreateField(label("category"), categories));

        QList<std::pair<QString, QString>> subs;
        for (const StockCreateOption &entry : m_page->subcategories) {
            // Only subcategories of the chosen category are listed, so the page must be laid out
            // again when the category changes. If none belong to it, the whole field is left out.
            if (entry.category != m_category)
                continue;
            // The group is put in front to tell equal labels apart: group "Bolts" with label "M8"
            // reads "Bolts › M8". The posted value stays the entry's own.
            subs.append({entry.group + QStringLiteral(" › ") + entry.label, entry.value});
        }
        if (!subs.isEmpty()) {
            auto *subBox = stockCreateBox(QStringLiteral("stock-create-subcategory"));
            stockCreateFill(subBox, subs, m_subcategory);
            connect(subBox, &QComboBox::activated, this, [this, subBox](int index) {
                chooseSubcategory(subBox->itemData(index).toString());
            });
            form->addWidget(stockCreateField(label("subcategory"), subBox));
        }
    }

    // Set on every layout because the field is shared between types. The hint steers on-screen
    // keyboards; it doesn't check what is typed.
    m_quantity->setInputMethodHints(material ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
    auto *unitBox = stockCreateBox(QStringLiteral("stock-create-unit"));
    stockCreateFill(unitBox, stockCreateOptions(units()), m_unit);
    connect(unitBox, &QComboBox::activated, this,
            [this, unitBox](int index) { chooseUnit(unitBox->itemData(index).toString()); });
    auto *amounts = new QHBoxLayout;
    amounts->setSpacing(10);
    amounts->addWidget(stockCreateField(label("quantity"), m_quantity), 1);
    amounts->addWidget(stockCreateField(label("unit"), unitBox), 1);
    form->addLayout(amounts);

    m_minimum->setPlaceholderText(label("optional"));
    auto *limits = new QHBoxLayout;
    limits->setSpacing(10);
    limits->addWidget(stockCreateField(label("minimum"), m_minimum), 1);
    // Field material has no unit cost field, so the minimum then takes the full row.
    if (!material) {
        m_unitCost->setPlaceholderText(label("optional"));
        limits->addWidget(stockCreateField(label("unit_cost"), m_unitCost), 1);
    }
    form->addLayout(limits);

    if (material) {
        const StockCreateMaterial materialTexts = fieldMaterial();
        auto *locations = stockCreateBox(QStringLiteral("stock-create-location"));
        stockCreateFill(locations, stockCreateOptions(materialTexts.locations), m_location);
        locations->setEnabled(!m_saving);
        connect(locations, &QComboBox::activated, this, [this, locations](int index) {
            chooseLocation(locations->itemData(index).toString());
        });
        form->addWidget(stockCreateField(materialTexts.locationLabel, locations));
    }

    const QList<StockCreateOption> &zones = m_page->zones;
    if (!zones.isEmpty()) {
        auto *zoneBox = stockCreateBox(QStringLiteral("stock-create-zone"));
        // The first entry stands for no zone and carries an empty value. An empty zone in the
        // state therefore selects it, and choosing it passes an empty string to chooseZone().
        QList<std::pair<QString, QString>> options{{label("location_none"), QString()}};
        options.append(stockCreateOptions(zones));
        // Field material keeps its zone in a separate member, so the selection must be read from
        // the one that matches the type. Both cases report a choice through chooseZone().
        stockCreateFill(zoneBox, options, material ? m_mapZone : m_zone);
        zoneBox->setEnabled(!m_saving);
        connect(zoneBox, &QComboBox::activated, this,
                [this, zoneBox](int index) { chooseZone(zoneBox->itemData(index).toString()); });
        form->addWidget(
            stockCreateField(label("location"), zoneBox, false, label("location_help")));
    }

    // The switch between active and inactive is offered only when the page grants it.
    if (m_page->canManageStatus) {
        auto *status = new KSegmented({{QStringLiteral("active"), label("status_active")},
                                       {QStringLiteral("inactive"), label("status_inactive")}},
                                      m_status);
        status->setObjectName(QStringLiteral("stock-create-status"));
        connect(status, &KSegmented::changed, this,
                [this](const QString &value) { chooseStatus(value); });
        form->addWidget(stockCreateField(label("status"), status));
    }

    m_notes->setPlaceholderText(material ? fieldMaterial().notesPlaceholder
                                         : label("notes_placeholder"));
    form->addWidget(stockCreateField(label("notes"), m_notes));

    KPanelParams params;
    params.title = label("balance_section");
    params.icon = KIcons::named(QStringLiteral("stacked_bar_chart"));
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("stock-create-second-panel"));
    return panel;
}

// The button has no text of its own: an inner layout holds the icon or the progress ring next to a
// label, which a plain button can't show.
QWidget *StockCreateScreen::saveButton()
{
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("stock-create-save"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(50);
    button->setEnabled(!m_saving);
    // The selector names this one button, so the disabled colour doesn't reach other widgets; it
    // shows while a save is running.
    button->setStyleSheet(
        QStringLiteral("QPushButton#stock-create-save:disabled { background: %1; }")
            .arg(KTheme::kPrimaryHover.name()));
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(KTheme::kSpaceL, 0, KTheme::kSpaceL, 0);
    row->setSpacing(KTheme::kSpaceS);
    row->addStretch(1);
    if (m_saving) {
        auto *ring = new KLoading(18, Qt::white);
        ring->setObjectName(QStringLiteral("stock-create-save-ring"));
        // As with the icon and the text below, mouse events pass through to the button. Otherwise
        // a click on its contents might not count as a click on the button.
        ring->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(ring);
    } else {
        auto *icon = new QLabel;
        icon->setPixmap(KIcons::named(QStringLiteral("save"), Qt::white).pixmap(20, 20));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
    }
    auto *text = new QLabel(label("save"));
    // The text comes from the page, and a label left to guess the format could read it as markup.
    text->setTextFormat(Qt::PlainText);
    text->setStyleSheet(QStringLiteral("color: white; font-weight: 600; background: transparent;"));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text);
    row->addStretch(1);
    // Needed because the visible text sits in a child label, so the button itself has none to
    // announce.
    button->setAccessibleName(label("save"));
    // save() is a coroutine, and a click handler can't await it, so it is started detached with a
    // description of the task.
    connect(button, &QPushButton::clicked, this,
            [this] { kDetach(save(), QStringLiteral("saving a stock item")); });
    return button;
}
