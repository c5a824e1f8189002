/*
 * Shows the dialog that creates a stock item and sends the item to the stock forms endpoint. The
 * constructor makes the text entries and starts loadMeta(); the form is built only once the meta
 * has come, because its captions and choices are taken from it. Handlers change members and then
 * call refresh(), which writes that state into the widgets. send() validates, asks about
 * duplicates, posts through the operator step and closes with the created item. Each wait is
 * followed by a check that the dialog still exists and is open. showDadiStockCreate() opens the
 * dialog and turns its closing value into the caller's answer.
 */
#include "screens/dadi_stock/dadi_stock_create.h"

#include "core/detach.h"
#include "core/multipart_form.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "nav/area_registry.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/dadi_stock/dadi_stock_edit.h"
#include "screens/dadi_stock/dadi_stock_qr.h"
#include "screens/dadi_stock/dadi_stock_type.h"
#include "screens/dadi_stock/model/dadi_stock_args.h"
#include "screens/dadi_stock/widgets/stock_existing_panel.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kStockCreateForms = QStringLiteral("/api/mobile/v1/stock_forms.php");
constexpr QColor kStockCreateGreen = KRole::kSuccessStrong;
constexpr QColor kStockCreateRed = KRole::kDangerStrong;
constexpr QColor kStockCreateHint = KRole::kTextMuted;
constexpr QColor kStockCreateInk = KRole::kText;
// 3 MiB, which is 3,145,728 bytes; a photo of exactly this size is still accepted.
constexpr qint64 kStockCreatePhotoMax = 3 * 1024 * 1024;
// Largest quantity the entry accepts, the limit itself included.
constexpr double kStockCreateMost = 100'000'000.0;

/// The message of steel-shape mode without a chosen size.
QString stockCreateTapShape(const QString &lang)
{
    if (lang == QLatin1String("jp"))
        return QStringLiteral("材料の種類とサイズをタップしてください。");
    if (lang == QLatin1String("pt"))
        return QStringLiteral("Toque no tipo e na medida do material.");
    // Any language other than "jp" and "pt" ends here with the English text.
    return QStringLiteral("Tap the material type and size.");
}

QString stockCreateComboStyle()
{
    return QStringLiteral("QComboBox{background:white;border:1px solid " KCSS_TEXT_FAINT
                          ";border-radius:4px;padding:6px 10px;"
                          "min-height:30px;}QComboBox:disabled{background:" KCSS_SURFACE_MUTED
                          ";color:" KCSS_TEXT_FAINT ";}");
}

/// A caption above a drop-down, the drop-down under it.
QComboBox *stockCreateCombo(const QString &key, QLabel **caption, QWidget *parent,
                            QVBoxLayout *into)
{
    *caption = dadiDeviceLabel(QString(), dadi_stock_type::kStockCreateComboCaptionBoldPx,
                               QFont::Bold, KRole::kTextBody, parent);
    into->addWidget(*caption);
    auto *box = new QComboBox(parent);
    // The key is the object name, the handle by which the box can be found from outside; some
    // boxes get a new one later in refresh().
    box->setObjectName(key);
    box->setStyleSheet(stockCreateComboStyle());
    // Sizes the box for a few characters instead of its longest entry, so a long label from the
    // server cannot widen the dialog.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
    into->addWidget(box);
    return box;
}

/// Selects the entry whose data is `value` (the empty entry for none), without signals.
void stockCreateSync(QComboBox *box, const std::optional<QString> &value)
{
    const QSignalBlocker quiet(box);
    const int index = box->findData(value.value_or(QString()));
    // A value that is not in the list selects nothing (-1), so the box does not show a wrong
    // choice. No value selects the entry with empty data, or row 0 in a box without one, such as
    // the unit box.
    box->setCurrentIndex(index >= 0 ? index : (value ? -1 : 0));
}

/// One create request: the fields, then the badge, then the photo as a multipart part.
QCoro::Task<kjson::Object> stockCreatePost(DadiPairs fields, std::optional<QString> photo,
                                           std::optional<QString> badge)
{
    // `fields` is this call's own copy, so the badge never reaches the list the action keeps, and
    // a further run with another badge would not send two.
    if (badge)
        fields.append({QStringLiteral("operator_payload"), *badge});
    // Without a photo the fields go as a plain form; only a photo needs the multipart body below.
    if (!photo) {
        QCoro::Task<DadiFormReply> posting =
            DadiApi::instance().postForm(kStockCreateForms, fields);
        const DadiFormReply reply = co_await std::move(posting);
        co_return reply.body;
    }
    KMultipartForm form;
    for (const auto &[name, value] : std::as_const(fields))
        form.addField(name, value);
    // The part's file name is what follows the last slash, so "/tmp/shots/a.jpg" is sent as
    // "a.jpg". The content type is fixed and does not follow the file's extension.
    form.addFilePath(QStringLiteral("photo"), *photo, photo->section(QLatin1Char('/'), -1),
                     "image/jpeg");
    QCoro::Task<DadiFormReply> posting =
        DadiApi::instance().postForm(kStockCreateForms, std::move(form));
    const DadiFormReply reply = co_await std::move(posting);
    co_return reply.body;
}

/// The photo's thumbnail: 56 by 56, cropped to fill, rounded; empty when it does not read.
QPixmap stockCreateThumb(const QString &path, qreal ratio)
{
    // The side in device pixels: 56 at ratio 1, 112 at ratio 2. All drawing below is in these
    // units.
    const int side = qRound(56 * ratio);
    QImageReader reader(path);
    // Applies the rotation stored in the picture, so a photo taken upright is also shown upright.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // A large photo is decoded at a reduced size to save memory and time. At ratio 1 a picture of
    // 4000 by 3000 is wider than 224, so it is read as 149 by 112, still twice the thumbnail's
    // side for the smooth scaling that follows.
    if (size.isValid() && size.width() > side * 4)
        reader.setScaledSize(size.scaled(side * 2, side * 2, Qt::KeepAspectRatioByExpanding));
    const QImage image = reader.read();
    QPixmap thumb(side, side);
    thumb.fill(Qt::transparent);
    if (image.isNull())
        return thumb;
    const QImage filled =
        image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPainter painter(&thumb);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), 8 * ratio, 8 * ratio);
    painter.setClipPath(clip);
    // Centres the picture, with the surplus cut off by the pixmap's edges. A filled picture of 74
    // by 56 on a side of 56 starts at x = -9 and y = 0.
    painter.drawImage(QPoint((side - filled.width()) / 2, (side - filled.height()) / 2), filled);
    painter.end();
    // Set only after painting: with the ratio set earlier the painter would count in logical
    // units, and the sizes above, already multiplied by the ratio, would be scaled twice.
    thumb.setDevicePixelRatio(ratio);
    return thumb;
}

} // namespace

// Gives no text for a missing, zero or negative quantity, so the caller leaves the entry at its
// starting "1".
std::optional<QString> dadiStockPrefillQuantity(std::optional<double> number)
{
    if (!number || *number <= 0)
        return std::nullopt;
    return dadiStockFmtNum(*number);
}

// The number wins over the text, which is parsed only when there is no number. A number of 0 with
// the text "12" therefore gives an empty entry, as do negative and non-finite values.
QString dadiStockFieldNumber(std::optional<double> number, const QString &text)
{
    if (!number)
        number = dadiStockDecimal(text);
    if (!number || !std::isfinite(*number) || *number <= 0)
        return {};
    return dadiStockFmtNum(*number);
}

// ---- The dialog.

DadiStockCreateDialog::DadiStockCreateDialog(DadiS texts, kjson::Object prefill, QWidget *parent)
    : DadiStockFlowFrame(texts, QStringLiteral("dadi-stock-create"),
                         QStringLiteral("fa-plus-circle"), kStockCreateGreen,
                         QStringLiteral("fa-check"), kStockCreateGreen, 800, parent),
      m_texts(std::move(texts)), m_prefill(DadiStockCreatePrefill::fromJson(prefill))
{
    m_cycle = new KLoadCycle(this);
    m_picker = new KImagePicker(this);
    m_existingTimer = new QTimer(this);
    // Single shot: one start leads to at most one lookup, and starting it again while it waits
    // only moves the moment.
    m_existingTimer->setSingleShot(true);
    connect(m_existingTimer, &QTimer::timeout, this,
            [this] { kDetach(fetchExisting(), QStringLiteral("checking existing stock items")); });
    m_catalogTimer = new QTimer(this);
    m_catalogTimer->setSingleShot(true);
    connect(m_catalogTimer, &QTimer::timeout, this, [this] {
        // The flag is read when the timer fires, not when it is started, so the latest setting
        // decides which of the two lookups runs.
        if (m_catalogForSizes)
            kDetach(fetchCatalogSizes(), QStringLiteral("looking up catalog sizes"));
        else
            kDetach(fetchCatalogTypes(), QStringLiteral("looking up catalog types"));
    });

    const LoadingBody parts = setLoadingBody(m_texts, kStockCreateRed, [this] {
        kDetach(loadMeta(), QStringLiteral("loading the stock forms"));
    });
    m_loading = parts.loading;
    m_failed = parts.failed;
    m_form = parts.form;

    // The text entries live as long as the dialog; their captions come with the meta.
    m_qty = new DadiStockField(QString(), [this](const QString &text) -> std::optional<QString> {
        // Zero is a valid quantity here: the range is 0 to kStockCreateMost, both included. Text
        // that does not parse as a number is refused.
        const std::optional<double> value = dadiStockDecimal(text);
        if (value && std::isfinite(*value) && *value >= 0 && *value <= kStockCreateMost)
            return std::nullopt;
        // The message is looked up when the check runs, since the meta that holds it has not been
        // loaded while the constructor runs.
        return invalidQuantity();
    });
    m_qty->setObjectName(QStringLiteral("dadi-stock-create-qty"));
    m_qty->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_qty->setText(QStringLiteral("1"));
    m_name = new DadiStockField(QString(), [this](const QString &text) -> std::optional<QString> {
        // A name of spaces alone counts as empty, which matches formFields(), where the name is
        // sent trimmed.
        if (text.trimmed().isEmpty())
            return caption(QStringLiteral("name_required_error"));
        return std::nullopt;
    });
    m_name->setObjectName(QStringLiteral("dadi-stock-create-name"));
    m_name->edit()->setMaxLength(255);
    m_spec = new DadiStockField(QString());
    m_spec->setObjectName(QStringLiteral("dadi-stock-create-spec"));
    m_spec->edit()->setMaxLength(2000);
    // The order thickness, width, height, length is a contract: applyPrefill(), the labels in
    // buildForm() and the keys in formFields() all address m_dims by index 0 to 3.
    for (const char *key : {"thickness", "width", "height", "length"}) {
        DadiStockField *field = dadiStockDecimalField(QString(), QString());
        field->setObjectName(QStringLiteral("dadi-stock-create-dimension-") + QLatin1String(key));
        field->setCheck([this](const QString &text) -> std::optional<QString> {
            if (dadiStockDimensionOk(text))
                return std::nullopt;
            return invalidDimension();
        });
        m_dims.append(field);
    }
    // What is typed in these entries describes the item, so each change asks again for similar
    // existing items. The quantity does not, and is left out.
    for (DadiStockField *field : {m_name, m_spec, m_dims[0], m_dims[1], m_dims[2], m_dims[3]})
        connect(field->edit(), &QLineEdit::textChanged, this, [this] { scheduleExisting(); });
    // The catalog follows the name's text and its caret alike.
    connect(m_name->edit(), &QLineEdit::textChanged, this, [this] { onNameChanged(); });
    connect(m_name->edit(), &QLineEdit::cursorPositionChanged, this, [this] { onNameChanged(); });
    connect(m_name->edit(), &QLineEdit::selectionChanged, this, [this] { onNameChanged(); });
    m_name->edit()->installEventFilter(this);

    // Only the title, the submit button and the three body views are set at this point; the rest
    // of refresh() waits until buildForm() has run.
    refresh();
    kDetach(loadMeta(), QStringLiteral("loading the stock forms"));
}

// Stops the delayed lookups and deletes the text entries that have no owner yet. These entries are
// made without a parent, and only buildForm() gives them one.
DadiStockCreateDialog::~DadiStockCreateDialog()
{
    m_existingTimer->stop();
    m_catalogTimer->stop();
    // The fields not placed in the form yet (the meta never came) go with the dialog.
    for (QWidget *field : {static_cast<QWidget *>(m_qty), static_cast<QWidget *>(m_name),
                           static_cast<QWidget *>(m_spec)}) {
        // An entry with a parent belongs to that parent and is deleted by Qt with it; one without
        // a parent would leak if it were not deleted here.
        if (!field->parent())
            delete field;
    }
    for (DadiStockField *field : std::as_const(m_dims)) {
        if (!field->parent())
            delete field;
    }
}

// Before the meta has arrived the key itself is returned, so a caller always has a text to show.
QString DadiStockCreateDialog::caption(const QString &key) const
{
    return m_meta ? m_meta->createCaption(key) : key;
}

// Takes the server's message, or the general load error when there is no meta or its message is
// empty, so a refused entry never goes without a text.
QString DadiStockCreateDialog::invalidQuantity() const
{
    const QString text = m_meta ? m_meta->invalidQuantity : QString();
    return text.isEmpty() ? m_texts.loadError() : text;
}

// Falls back in the same way as invalidQuantity().
QString DadiStockCreateDialog::invalidDimension() const
{
    const QString text = m_meta ? m_meta->invalidDimension : QString();
    return text.isEmpty() ? m_texts.loadError() : text;
}

// Without meta or for a type it does not know, callers still get a profile to read and need no
// check of their own.
DadiStockTypeProfile DadiStockCreateDialog::profile() const
{
    return m_meta ? m_meta->profileOf(m_stockType) : DadiStockTypeProfile();
}

// Like the other list getters, gives an empty list until the meta is there, so loops over it
// simply do nothing.
QList<DadiStockChoice> DadiStockCreateDialog::types() const
{
    return m_meta ? m_meta->types : QList<DadiStockChoice>();
}

QList<DadiStockChoice> DadiStockCreateDialog::unitTypes() const
{
    return m_meta ? m_meta->unitTypes : QList<DadiStockChoice>();
}

QList<DadiStockChoice> DadiStockCreateDialog::categories() const
{
    return m_meta ? m_meta->categories : QList<DadiStockChoice>();
}

// The list depends on the chosen category. No category, or one without subcategories, gives an
// empty list, and refresh() then disables the box.
QList<DadiStockChoice> DadiStockCreateDialog::subcategories() const
{
    if (!m_meta || !m_category)
        return {};
    return m_meta->subcategories.value(*m_category);
}

QList<DadiStockChoice> DadiStockCreateDialog::locations() const
{
    return m_meta ? m_meta->locations : QList<DadiStockChoice>();
}

// The two types whose items are picked by steel shape and size. They also open the dialog in full
// screen and may carry a catalog link in formFields().
bool DadiStockCreateDialog::rawType(const QString &value)
{
    return value == QLatin1String("raw_material") || value == QLatin1String("material_reuse");
}

// Tells whether the steel-shape section stands in for the ordinary fields. It needs a raw type and
// ends when a prefill was applied as plain fields (m_shapeApplied) or the type tiles were opened
// again (m_typesOpen). Tapping the "raw_material" tile makes it true, because chooseType() clears
// both flags.
bool DadiStockCreateDialog::jisActive() const
{
    return m_stockType && rawType(*m_stockType) && !m_shapeApplied && !m_typesOpen;
}

// Null when the meta offered no such type or the form is not built yet.
DadiStockTypeTile *DadiStockCreateDialog::typeChip(const QString &value) const
{
    return m_chips.value(value);
}

// Loads captions, choices and defaults, then builds the form. The order after the reply matters:
// defaults first, then the prefill that may replace them, then the widgets, and last the steps
// that need the widgets.
QCoro::Task<void> DadiStockCreateDialog::loadMeta()
{
    // The dialog can be deleted while the request runs; the guarded pointer then turns null, and
    // nothing after the wait may go through `this` without testing it.
    QPointer<DadiStockCreateDialog> self(this);
    // Clearing the flag brings the loading view back when this runs again after a failure.
    m_metaFailed = false;
    refresh();
    bool failed = false;
    try {
        QCoro::Task<kjson::Object> getting = DadiApi::instance().getJson(
            kStockCreateForms, {{QStringLiteral("op"), QStringLiteral("meta")}});
        const kjson::Object answer = co_await std::move(getting);
        // A dialog that was closed meanwhile ignores the reply, and so no form is built in it.
        if (!self || self->closed())
            co_return;
        DadiStockFormsMeta meta = DadiStockFormsMeta::fromJson(answer);
        // An accepted reply whose lists cannot be read is treated like a refusal, since a form
        // without its choices could not be filled in.
        if (!meta.ok || !meta.listsReadable) {
            failed = true;
        } else {
            // Must come before everything below: types(), unitTypes() and caption() read m_meta.
            self->m_meta = std::move(meta);
            if (StockOperator::hasInstance())
                StockOperator::instance().remember(answer);
            // The server's default wins, then the first offered type. With no types at all the
            // value is an empty text, not "no value".
            if (self->m_meta->defaultStockType) {
                self->m_stockType = *self->m_meta->defaultStockType;
            } else {
                const QList<DadiStockChoice> offered = self->types();
                self->m_stockType = offered.isEmpty() ? QString() : offered.first().value;
            }
            const QList<DadiStockChoice> units = self->unitTypes();
            self->m_unitType =
                units.isEmpty() ? std::nullopt : std::optional<QString>(units.first().value);
            // Runs before buildForm() because the text entries already exist and the chosen type
            // and unit are plain members; the widgets pick them up in refresh().
            if (!self->m_prefill.empty)
                self->applyPrefill(self->m_prefill);
            self->buildForm();
            self->refresh();
            // A steel size from the prefill is picked only now, as the section that shows it has
            // just been built. For any other prefill the search for existing items starts without
            // delay.
            if (self->m_prefill.jis)
                self->pickJis(self->m_prefill.jisFamily, self->m_prefill.jisSize,
                              self->m_prefill.jisData);
            else if (!self->m_prefill.empty)
                self->scheduleExisting(0);
        }
    } catch (...) {
        // Only notes the failure; the shared tail below decides whether there is still a dialog to
        // show it in.
        failed = true;
    }
    if (!failed || !self || self->closed())
        co_return;
    self->m_metaFailed = true;
    self->refresh();
}

// Copies the caller's starting values into the entries and the chosen type and unit. Values the
// server does not offer are skipped, so the defaults set by loadMeta() stay.
void DadiStockCreateDialog::applyPrefill(const DadiStockCreatePrefill &prefill)
{
    // A steel prefill only fixes the type here; loadMeta() hands family, size and data to
    // pickJis() after the form is built.
    if (prefill.jis) {
        m_stockType = QStringLiteral("raw_material");
        return;
    }
    // Keeps jisActive() false, so a raw material that comes with a name and dimensions shows them
    // in the ordinary fields and not behind the shape picker.
    m_shapeApplied = true;
    // Marks the texts set below as filled by code and not typed; the flag has to be cleared again
    // before the worker can type.
    m_filling = true;
    if (!prefill.name.isEmpty())
        m_name->setText(prefill.name);
    if (const std::optional<QString> quantity = dadiStockPrefillQuantity(prefill.quantity))
        m_qty->setText(*quantity);
    // Unlike name and quantity, the dimensions are always written, so an unusable value leaves its
    // entry empty.
    for (int i = 0; i < 4; ++i)
        m_dims[i]->setText(dadiStockFieldNumber(prefill.dimensions[size_t(i)].number,
                                                prefill.dimensions[size_t(i)].text));
    m_filling = false;
    const QString &type = prefill.stockType;
    if (!type.isEmpty()) {
        // Only a type from the server's list is taken over; a tile must exist for it to be shown
        // as selected.
        for (const DadiStockChoice &offered : types()) {
            if (offered.value == type)
                m_stockType = type;
        }
    }
    const QString &unit = prefill.unitType;
    for (const DadiStockChoice &offered : unitTypes()) {
        if (offered.value == unit)
            m_unitType = unit;
    }
}

// Creates all widgets of the form from the meta. What is visible, selected or enabled is left to
// refresh(), so this method sets almost no state itself.
void DadiStockCreateDialog::buildForm()
{
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // refresh() takes this label as the sign that the whole form exists and then uses the other
    // widgets without testing them. It must therefore not run between this line and the end of the
    // method.
    m_errorLabel = dadiDeviceLabel(QString(), dadi_stock_type::kBuildFormErrorLabelDemiBoldPx,
                                   QFont::DemiBold, kStockCreateRed, m_form);
    m_errorLabel->setObjectName(QStringLiteral("dadi-stock-create-error"));
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    // Steel-shape mode hides the location and the type tiles behind a way back to them.
    m_typesBack = new QPushButton(dadiStockIcon(QStringLiteral("fa-arrow-left"), kStockCreateInk),
                                  caption(QStringLiteral("type_label")), m_form);
    m_typesBack->setObjectName(QStringLiteral("dadi-stock-create-types-back"));
    m_typesBack->setFlat(true);
    m_typesBack->setMinimumHeight(48);
    m_typesBack->setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:transparent;color:" KCSS_TEXT
                       ";font-weight:600;padding:0 8px;}"
                       "QPushButton:hover{background:" KCSS_SURFACE_MUTED
                       ";border-radius:4px;}QPushButton:disabled{color:" KCSS_TEXT_FAINT ";}"));
    connect(m_typesBack, &QPushButton::clicked, this, [this] {
        if (m_busy)
            return;
        // Only opens the tiles; the type and a size already picked stay until another type is
        // chosen.
        m_typesOpen = true;
        refresh();
    });
    column->addWidget(m_typesBack, 0, Qt::AlignLeft);
    // Widgets in m_inputs are enabled or disabled together by refresh() while a request runs; a
    // new input has to be added to the list too.
    m_inputs.append(m_typesBack);
    m_typesBlock = new QWidget(m_form);
    m_typesBlock->setObjectName(QStringLiteral("dadi-stock-create-type-block"));
    auto *typesColumn = new QVBoxLayout(m_typesBlock);
    typesColumn->setContentsMargins(0, 0, 0, 0);
    typesColumn->setSpacing(14);
    column->addWidget(m_typesBlock);

    // Location.
    QLabel *locationCaption = nullptr;
    m_location = stockCreateCombo(QStringLiteral("dadi-stock-create-location"), &locationCaption,
                                  m_typesBlock, typesColumn);
    locationCaption->setText(caption(QStringLiteral("location_label")));
    // "No location" is an entry with empty data, and an empty zone id is what formFields() then
    // sends.
    m_location->addItem(caption(QStringLiteral("location_none")), QString());
    for (const DadiStockChoice &place : locations())
        m_location->addItem(place.label, place.value);
    // `activated` comes only from a choice by the user, so setting the box from refresh() does not
    // lead back into the handler.
    connect(m_location, &QComboBox::activated, this,
            [this](int index) { chooseLocation(m_location->itemData(index).toString()); });
    m_inputs.append(m_location);

    // Types.
    typesColumn->addWidget(dadiDeviceLabel(caption(QStringLiteral("type_label")),
                                           dadi_stock_type::kBuildFormBoldPx, QFont::Bold,
                                           kStockCreateInk, m_typesBlock));
    m_typeRow = new QWidget(m_typesBlock);
    m_typeRow->setObjectName(QStringLiteral("dadi-stock-create-types"));
    auto *tiles = new KFlowLayout(m_typeRow, 8, 8);
    tiles->setContentsMargins(0, 0, 0, 0);
    for (const DadiStockChoice &type : types()) {
        const QString value = type.value;
        auto *chip = new DadiStockTypeTile(type.label, type.icon, m_typeRow);
        chip->setObjectName(QStringLiteral("dadi-stock-create-type-") + value);
        connect(chip, &QAbstractButton::clicked, this, [this, value] { chooseType(value); });
        tiles->addWidget(chip);
        // The map lets refresh() find the tile to mark by the type's value.
        m_chips.insert(value, chip);
    }
    typesColumn->addWidget(m_typeRow);
    buildJis(column);
    // The ordinary fields, in place of the steel-shape section.
    QVBoxLayout *const outer = column;
    // From here to the photo block `column` means the inside of this widget, so all ordinary
    // fields can be hidden in one step. The photo goes back to the outer column and so stays
    // available in both modes.
    m_ordinary = new QWidget(m_form);
    m_ordinaryColumn = new QVBoxLayout(m_ordinary);
    m_ordinaryColumn->setContentsMargins(0, 0, 0, 0);
    m_ordinaryColumn->setSpacing(14);
    outer->addWidget(m_ordinary);
    column = m_ordinaryColumn;
    m_jisByType = new QPushButton(dadiStockIcon(QStringLiteral("fa-hand-pointer"), kStockCreateInk),
                                  jisByTypeLabel(m_texts.lang()), m_ordinary);
    m_jisByType->setObjectName(QStringLiteral("dadi-stock-jis-back"));
    m_jisByType->setMinimumHeight(48);
    m_jisByType->setStyleSheet(
        QStringLiteral("QPushButton{background:white;color:" KCSS_TEXT
                       ";border:1px solid " KCSS_TEXT_FAINT ";border-radius:4px;"
                       "padding:0 16px;}QPushButton:hover{background:" KCSS_SURFACE_MUTED
                       ";}QPushButton:disabled{color:" KCSS_TEXT_FAINT ";}"));
    connect(m_jisByType, &QPushButton::clicked, this, [this] {
        if (m_busy)
            return;
        // Also after the type tiles were reopened: the button always leads to the picker.
        m_shapeApplied = false;
        m_typesOpen = false;
        jisClear();
    });
    column->addWidget(m_jisByType, 0, Qt::AlignLeft);

    // Quantity and name.
    m_qty->setLabel(caption(QStringLiteral("qty_label")) + QStringLiteral(" *"));
    // Gives the entry an owner; from now on the destructor leaves it alone and Qt deletes it with
    // the form.
    m_qty->setParent(m_form);
    column->addWidget(m_qty);
    m_name->setLabel(caption(QStringLiteral("name_label")) + QStringLiteral(" *"));
    m_name->edit()->setPlaceholderText(caption(QStringLiteral("name_placeholder")));
    m_name->setParent(m_form);
    column->addWidget(m_name);
    buildCatalog(column);
    m_existingPanel = new StockExistingPanel(m_form);
    // The switch is redrawn at once, and the new search starts without the delay used for typing.
    m_existingPanel->onSameTypeChanged = [this](bool same) {
        m_existingSameType = same;
        refreshExisting();
        scheduleExisting(0);
    };
    m_existingPanel->onOpen = [this](const DadiStockExistingItem &item) { openExisting(item); };
    m_existingPanel->onEntry = [this](const DadiStockExistingItem &item) { openExisting(item); };
    m_existingPanel->onUseAsModel = [this](const DadiStockExistingItem &item) {
        useExistingAsModel(item);
    };
    // Taken before the panel is added, the count equals the position the panel gets in the
    // ordinary column.
    m_existingIndex = column->count();
    column->addWidget(m_existingPanel);

    // Category and subcategory.
    m_categoryRow = new QWidget(m_form);
    auto *categoryLine = new QHBoxLayout(m_categoryRow);
    categoryLine->setContentsMargins(0, 0, 0, 0);
    categoryLine->setSpacing(KTheme::kSpaceM);
    auto *categoryCell = new QVBoxLayout;
    categoryCell->setSpacing(KTheme::kSpaceXs);
    QLabel *categoryCaption = nullptr;
    m_categoryBox = stockCreateCombo(QStringLiteral("dadi-stock-create-category"), &categoryCaption,
                                     m_categoryRow, categoryCell);
    categoryCaption->setText(caption(QStringLiteral("category_label")));
    m_categoryBox->addItem(caption(QStringLiteral("category_none")), QString());
    for (const DadiStockChoice &category : categories())
        m_categoryBox->addItem(category.label, category.value);
    connect(m_categoryBox, &QComboBox::activated, this, [this](int index) {
        const QString value = m_categoryBox->itemData(index).toString();
        // Row 0 means "no category" and is stored as no value; a real row keeps its value even if
        // that were empty.
        chooseCategory(value.isEmpty() && index == 0 ? std::nullopt
                                                     : std::optional<QString>(value));
    });
    categoryLine->addLayout(categoryCell, 1);
    auto *subcategoryCell = new QVBoxLayout;
    subcategoryCell->setSpacing(KTheme::kSpaceXs);
    QLabel *subcategoryCaption = nullptr;
    // A provisional object name; fillSubcategories() replaces it with one made of the type and the
    // category.
    m_subcategoryBox = stockCreateCombo(QStringLiteral("subcategory--"), &subcategoryCaption,
                                        m_categoryRow, subcategoryCell);
    subcategoryCaption->setText(caption(QStringLiteral("subcategory_label")));
    connect(m_subcategoryBox, &QComboBox::activated, this, [this](int index) {
        const QString value = m_subcategoryBox->itemData(index).toString();
        // Row 0 is a hint or "none" in both fillings of this box, so it never counts as a
        // subcategory.
        chooseSubcategory(index <= 0 ? std::nullopt : std::optional<QString>(value));
    });
    categoryLine->addLayout(subcategoryCell, 1);
    column->addWidget(m_categoryRow);
    m_inputs.append(m_categoryBox);

    // Unit.
    QLabel *unitCaption = nullptr;
    m_unitBox =
        stockCreateCombo(QStringLiteral("dadi-stock-create-unit-"), &unitCaption, m_form, column);
    unitCaption->setText(caption(QStringLiteral("unit_label")));
    // There is no empty entry here: the form always offers a real unit when the server has sent
    // any.
    for (const DadiStockChoice &unit : unitTypes())
        m_unitBox->addItem(unit.label, unit.value);
    connect(m_unitBox, &QComboBox::activated, this,
            [this](int index) { chooseUnit(m_unitBox->itemData(index).toString()); });
    m_inputs.append(m_unitBox);

    // Size description.
    m_spec->edit()->setPlaceholderText(caption(QStringLiteral("specification_placeholder")));
    m_spec->setParent(m_form);
    column->addWidget(m_spec);

    // Dimensions.
    m_dimBlock = new QWidget(m_form);
    auto *dimColumn = new QVBoxLayout(m_dimBlock);
    dimColumn->setContentsMargins(0, 0, 0, 0);
    dimColumn->setSpacing(KTheme::kSpaceS);
    auto *dimHead = new QHBoxLayout;
    dimHead->setSpacing(KTheme::kSpaceS);
    m_dimHeading = dadiDeviceLabel(QString(), dadi_stock_type::kBuildFormDimHeadingBoldPx,
                                   QFont::Bold, kStockCreateInk, m_dimBlock);
    m_dimHeading->setObjectName(QStringLiteral("dadi-stock-create-dimensions"));
    // The heading keeps to one line at its natural width, and the help text beside it takes the
    // remaining space and wraps there.
    m_dimHeading->setWordWrap(false);
    dimHead->addWidget(m_dimHeading);
    QLabel *mmHelp = dadiDeviceLabel(caption(QStringLiteral("dimension_mm_help")),
                                     dadi_stock_type::kBuildFormMmHelpNormalPx, QFont::Normal,
                                     kStockCreateHint, m_dimBlock);
    dimHead->addWidget(mmHelp, 1);
    dimColumn->addLayout(dimHead);
    // Same order as m_dims; swapping two keys would put a label on the wrong measurement.
    const char *const dimKeys[] = {"dimension_thickness", "dimension_width", "dimension_height",
                                   "dimension_length"};
    QList<QWidget *> cells;
    for (int i = 0; i < 4; ++i) {
        m_dims[i]->setLabel(caption(QString::fromLatin1(dimKeys[i])));
        cells.append(m_dims[i]);
    }
    m_dimGrid = new DadiStockDimGrid(cells, m_dimBlock);
    dimColumn->addWidget(m_dimGrid);
    column->addWidget(m_dimBlock);

    // Photo.
    column = outer;
    auto *photoBlock = new QWidget(m_form);
    m_photoBlock = photoBlock;
    auto *photoColumn = new QVBoxLayout(photoBlock);
    photoColumn->setContentsMargins(0, 0, 0, 0);
    photoColumn->setSpacing(6);
    photoColumn->addWidget(dadiDeviceLabel(caption(QStringLiteral("photo_label")),
                                           dadi_stock_type::kBuildFormBoldPx, QFont::Bold,
                                           kStockCreateInk, photoBlock));
    photoColumn->addWidget(dadiDeviceLabel(caption(QStringLiteral("photo_max")),
                                           dadi_stock_type::kBuildFormNormalPx, QFont::Normal,
                                           kStockCreateHint, photoBlock));
    auto *photoRow = new QHBoxLayout;
    photoRow->setSpacing(10);
    m_thumb = new QLabel(photoBlock);
    m_thumb->setObjectName(QStringLiteral("dadi-stock-create-photo-thumb"));
    m_thumb->setFixedSize(56, 56);
    photoRow->addWidget(m_thumb);
    m_photoButton = new QPushButton(dadiStockIcon(QStringLiteral("fa-camera"), kStockCreateInk),
                                    dadiStockCamLabel(m_texts.lang()), photoBlock);
    m_photoButton->setObjectName(QStringLiteral("dadi-stock-create-photo"));
    m_photoButton->setMinimumHeight(48);
    m_photoButton->setStyleSheet(
        QStringLiteral("QPushButton{background:white;color:" KCSS_TEXT
                       ";border:1px solid " KCSS_TEXT_FAINT ";border-radius:4px;"
                       "padding:0 16px;}QPushButton:hover{background:" KCSS_SURFACE_MUTED
                       ";}QPushButton:disabled{color:" KCSS_TEXT_FAINT ";}"));
    connect(m_photoButton, &QPushButton::clicked, this,
            [this] { kDetach(choosePhoto(), QStringLiteral("choosing a stock photo")); });
    photoRow->addWidget(m_photoButton);
    m_removePhoto = new QPushButton(dadiStockRemovePhotoLabel(m_texts.lang()), photoBlock);
    m_removePhoto->setObjectName(QStringLiteral("dadi-stock-create-photo-remove"));
    m_removePhoto->setFlat(true);
    m_removePhoto->setMinimumHeight(48);
    connect(m_removePhoto, &QPushButton::clicked, this, [this] { removePhoto(); });
    photoRow->addWidget(m_removePhoto);
    photoRow->addStretch(1);
    photoColumn->addLayout(photoRow);
    column->addWidget(photoBlock);

    // The remaining inputs join the list that refresh() disables during a request. The subcategory
    // box is also here, but refresh() sets it once more with its own condition.
    m_inputs << m_jisByType << m_qty->edit() << m_name->edit() << m_spec->edit() << m_photoButton
             << m_removePhoto << m_subcategoryBox;
    for (DadiStockField *field : std::as_const(m_dims))
        m_inputs << field->edit();
}

// Refills the subcategory box, but only when the type or the category has changed. refresh() calls
// this on every update, and clearing the list each time would lose the selection.
void DadiStockCreateDialog::fillSubcategories()
{
    const QString key = QStringLiteral("subcategory-") + m_stockType.value_or(QString()) +
                        QLatin1Char('-') + m_category.value_or(QString());
    // The key holds both values the list was filled for: type "raw_material" without a category
    // gives "subcategory-raw_material-".
    if (key == m_subcategoryKey)
        return;
    m_subcategoryKey = key;
    m_subcategoryBox->setObjectName(key);
    const QSignalBlocker quiet(m_subcategoryBox);
    m_subcategoryBox->clear();
    const QList<DadiStockChoice> offered = subcategories();
    if (offered.isEmpty()) {
        // The only row is a hint to choose a category first; refresh() disables the box in this
        // state.
        m_subcategoryBox->addItem(caption(QStringLiteral("subcategory_pick_category")), QString());
        return;
    }
    m_subcategoryBox->addItem(caption(QStringLiteral("category_none")), QString());
    for (const DadiStockChoice &entry : offered)
        m_subcategoryBox->addItem(entry.label, entry.value);
}

// Writes the dialog's state into its widgets and can be called at any time after the constructor
// has set up the body. Methods that change a member shown here call it afterwards.
void DadiStockCreateDialog::refresh()
{
    setTitle(m_meta ? caption(QStringLiteral("title")) : m_texts.loading());
    submitButton()->setText(m_meta ? caption(QStringLiteral("submit")) : m_texts.loading());
    // In steel-shape mode there is nothing to send before a size is picked, so the button stays
    // off. In the ordinary mode it is on and send() reports what is missing.
    submitButton()->setEnabled(!m_busy && m_meta && !(jisActive() && !m_jisSize));
    // One of the three views shows at a time: loading without meta, the failure view after a
    // failed load, and the form as soon as there is meta.
    m_loading->setVisible(!m_meta && !m_metaFailed);
    m_failed->setVisible(m_metaFailed && !m_meta);
    m_form->setVisible(m_meta.has_value());
    // Follows the type alone, so a raw material keeps the full screen even when its ordinary
    // fields are shown, and the window does not jump between the two modes.
    setFullScreen(m_stockType && rawType(*m_stockType));
    if (!m_errorLabel)
        return;

    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    stockCreateSync(m_location, m_mapZoneId);
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it) {
        it.value()->setSelected(m_stockType && it.key() == *m_stockType);
        it.value()->setEnabled(!m_busy);
    }
    // The type's profile decides which blocks show. formFields() asks the same profile, so a block
    // hidden by it is not sent either.
    const DadiStockTypeProfile shape = profile();
    const bool showCategory = shape.showCategory;
    const bool showSpec = shape.textSpecification;
    const bool showDims = shape.showDimensions;
    const QString specLabel = shape.specificationLabel;
    m_categoryRow->setVisible(showCategory);
    stockCreateSync(m_categoryBox, m_category);
    // Must run between the two selections: the subcategory can be selected only after its list
    // matches the category.
    fillSubcategories();
    stockCreateSync(m_subcategoryBox, m_subcategory);
    if (!m_subcategory) {
        const QSignalBlocker quiet(m_subcategoryBox);
        m_subcategoryBox->setCurrentIndex(0);
    }
    // The object name carries the chosen unit, so it changes with each choice.
    m_unitBox->setObjectName(QStringLiteral("dadi-stock-create-unit-") +
                             m_unitType.value_or(QString()));
    stockCreateSync(m_unitBox, m_unitType);
    m_spec->setVisible(showSpec);
    m_spec->setLabel(specLabel.isEmpty() ? caption(QStringLiteral("specification_label"))
                                         : specLabel);
    m_dimBlock->setVisible(showDims);
    m_dimHeading->setText(specLabel.isEmpty() ? caption(QStringLiteral("dimensions_label"))
                                              : specLabel);
    m_thumb->setVisible(m_photo.has_value());
    if (m_photo)
        m_thumb->setPixmap(stockCreateThumb(*m_photo, devicePixelRatioF()));
    m_removePhoto->setVisible(m_photo.has_value());
    // Sets all inputs alike first; the subcategory box needs its stricter rule afterwards, or an
    // empty list would become clickable.
    for (QWidget *input : std::as_const(m_inputs))
        input->setEnabled(!m_busy);
    m_subcategoryBox->setEnabled(!m_busy && !subcategories().isEmpty());
    refreshExisting();
    refreshCatalog();
    refreshJis();
}

// Hands the state of the search for existing items to its panel. It can be called before the form
// exists and then does nothing.
void DadiStockCreateDialog::refreshExisting()
{
    if (!m_existingPanel)
        return;
    StockExistingPanelValues values;
    values.result = m_existing;
    values.loading = m_existingLoading;
    values.error = m_existingError;
    values.stockType = m_stockType.value_or(QString());
    for (const DadiStockChoice &type : types()) {
        if (type.value == values.stockType) {
            values.typeLabel = type.label;
            break;
        }
    }
    values.sameTypeOnly = m_existingSameType;
    m_existingPanel->setValues(std::move(values));
    // The panel takes up space only while there is a result, a running search or an error to show.
    m_existingPanel->setVisible(m_existing || m_existingLoading || m_existingError);
    m_existingPanel->setEnabled(!m_busy);
}

// Passing no value clears the message; refresh() also shows or hides the label.
void DadiStockCreateDialog::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    refresh();
}

// Changes three things that belong together: m_busy, which the handlers test, the frame's own busy
// state, and the inputs, through refresh(). Setting m_busy alone would leave the widgets enabled.
void DadiStockCreateDialog::setDialogBusy(bool busy)
{
    m_busy = busy;
    setBusy(busy);
    refresh();
}

void DadiStockCreateDialog::chooseType(const QString &value)
{
    if (m_busy || !m_meta)
        return;
    // Leaving the raw types drops the picked steel size and whatever it had filled in, as it says
    // nothing about an item of another type.
    if (m_jisSize && !rawType(value)) {
        const QString specName = m_jisFamily ? m_jisFamily->specName : QString();
        // The name is cleared only while it is still exactly the family's text; a name the worker
        // has changed is kept.
        if (m_name->text() == specName) {
            m_filling = true;
            m_name->setText(QString());
            m_filling = false;
        }
        jisClear();
        m_jisSpecName.clear();
        // Back to the first offered unit, the same starting point as in loadMeta().
        const QList<DadiStockChoice> units = unitTypes();
        m_unitType = units.isEmpty() ? std::nullopt : std::optional<QString>(units.first().value);
    }
    m_stockType = value;
    m_typesOpen = false;
    // Choosing a raw type by tile always leads to the shape picker, also after a prefill had
    // switched it off.
    if (rawType(value))
        m_shapeApplied = false;
    // The category survives a change of type, the subcategory does not. The search for existing
    // items goes back to the new type only and runs at once.
    m_subcategory.reset();
    m_existingSameType = true;
    refresh();
    scheduleExisting(0);
}

void DadiStockCreateDialog::chooseCategory(const std::optional<QString> &value)
{
    if (m_busy)
        return;
    m_category = value;
    // The subcategory belonged to the old category and may not exist in the new one's list.
    m_subcategory.reset();
    refresh();
}

void DadiStockCreateDialog::chooseSubcategory(const std::optional<QString> &value)
{
    if (m_busy)
        return;
    m_subcategory = value;
    refresh();
}

void DadiStockCreateDialog::chooseUnit(const std::optional<QString> &value)
{
    if (m_busy)
        return;
    m_unitType = value;
    refresh();
}

void DadiStockCreateDialog::chooseLocation(const QString &value)
{
    if (m_busy)
        return;
    m_mapZoneId = value;
    refresh();
}

// Adds `delta` to the typed quantity and never goes below zero: "1" with -2 gives 0. Unreadable
// text counts as 0, so a step of +1 from it gives 1. The upper limit is left to the entry's own
// check.
void DadiStockCreateDialog::qtyStep(double delta)
{
    const std::optional<double> typed = dadiStockDecimal(m_qty->text());
    double value = typed && std::isfinite(*typed) ? *typed : 0.0;
    value += delta;
    if (value <= 0)
        value = 0;
    m_filling = true;
    m_qty->setText(dadiStockFmtNum(value));
    m_filling = false;
}

// Lets the worker choose a photo and keeps only its path; the file is read for the thumbnail and
// again when sending. Cancelling or a refused file leaves the earlier photo in place.
QCoro::Task<void> DadiStockCreateDialog::choosePhoto()
{
    if (m_busy)
        co_return;
    QPointer<DadiStockCreateDialog> self(this);
    std::optional<QString> picked;
    bool failed = false;
    try {
        QCoro::Task<std::optional<QString>> picking =
            dadiStockPickPhoto(self.data(), m_texts.lang(), m_picker);
        picked = co_await std::move(picking);
    } catch (...) {
        failed = true;
    }
    if (!self || self->closed())
        co_return;
    if (failed) {
        self->setError(self->m_texts.loadError());
        co_return;
    }
    // No path means the worker picked nothing, which is not an error and shows no message.
    if (!picked)
        co_return;
    const QFileInfo file(*picked);
    if (!file.isFile()) {
        self->setError(self->m_texts.loadError());
        co_return;
    }
    // Checked before the path is stored, so an oversized file is refused here and not after a long
    // upload. The message is the same caption that stands above the photo button.
    if (file.size() > kStockCreatePhotoMax) {
        self->setError(self->caption(QStringLiteral("photo_max")));
        co_return;
    }
    self->m_photo = *picked;
    // Removes an earlier message, and its refresh() also brings up the new thumbnail.
    self->setError(std::nullopt);
}

void DadiStockCreateDialog::removePhoto()
{
    if (m_busy)
        return;
    m_photo.reset();
    refresh();
}

// Collects the request's fields from the current state. The operator's badge and the photo are not
// included; stockCreatePost() adds them.
DadiPairs DadiStockCreateDialog::formFields() const
{
    const DadiStockTypeProfile shape = profile();
    DadiPairs fields{
        {QStringLiteral("action"), QStringLiteral("create_item")},
        {QStringLiteral("stock_create_contract"), QStringLiteral("2")},
        {QStringLiteral("map_zone_id"), m_mapZoneId},
        {QStringLiteral("stock_type"), m_stockType.value_or(QString())},
        {QStringLiteral("quantity"), dadiStockDecimalText(m_qty->text())},
        {QStringLiteral("name"), m_name->text().trimmed()},
        {QStringLiteral("unit_type"), m_unitType.value_or(QString())},
    };
    // A category kept from an earlier type is not sent when the present type does not show the
    // block.
    if (shape.showCategory) {
        fields.append({QStringLiteral("material_category"), m_category.value_or(QString())});
        fields.append({QStringLiteral("material_subcategory"), m_subcategory.value_or(QString())});
    }
    if (shape.textSpecification)
        fields.append({QStringLiteral("specification_text"), m_spec->text().trimmed()});
    if (shape.showDimensions) {
        const char *const keys[] = {"dimension_thickness", "dimension_width", "dimension_height",
                                    "dimension_length"};
        for (int i = 0; i < 4; ++i)
            fields.append({QString::fromLatin1(keys[i]), dadiStockDecimalText(m_dims[i]->text())});
    }
    // The link is sent only with a real id and a raw type, so one left over from an earlier choice
    // does not go out with another type. The model is sent only together with the link.
    if (m_linkedCatalogId >= 1 && m_stockType && rawType(*m_stockType)) {
        fields.append(
            {QStringLiteral("linked_material_catalog_id"), QString::number(m_linkedCatalogId)});
        if (!m_model.isEmpty())
            fields.append({QStringLiteral("model"), m_model});
    }
    fields.append({QStringLiteral("operator_capable"), QStringLiteral("1")});
    return fields;
}

// Starts the request without waiting for it; send() itself ignores a second press while one is
// running.
void DadiStockCreateDialog::submit()
{
    kDetach(send(), QStringLiteral("creating a stock item"));
}

// Runs in stages, each of which can end it: the steel-shape checks, the ordinary entries, the
// duplicate question, and the request. The dialog becomes busy only for the last one.
QCoro::Task<void> DadiStockCreateDialog::send()
{
    if (m_busy || !m_meta)
        co_return;
    QPointer<DadiStockCreateDialog> self(this);
    if (jisActive() && !m_jisSize) {
        // The message is set before scrolling to it, because the label is hidden until refresh()
        // has run.
        setError(stockCreateTapShape(m_texts.lang()));
        reveal(m_errorLabel);
        co_return;
    }
    if (jisActive()) {
        if (!jisComplete()) {
            // A plate lacks its format, any other shape its length; the message appears in the
            // steel section itself and not in the form's error label.
            const QString key =
                jisPlate() ? QStringLiteral("need_format") : QStringLiteral("need_length");
            m_jisError = m_jisData.ui.text(key);
            rebuildJisChosen();
            if (m_jisHeading)
                reveal(m_jisHeading);
            co_return;
        }
        bool valid = m_jisQty->validate();
        if (m_jisCustom) {
            // Entries for a custom size are found by their object name, which must therefore stay
            // the same where they are created. validate() stands before `&&` so that each entry is
            // checked and shows its own message.
            for (DadiStockField *field :
                 m_jisChosen->findChildren<DadiStockField *>(QStringLiteral("dadi-stock-jis-dim")))
                valid = field->validate() && valid;
        }
        if (!valid)
            co_return;
    }
    // Every visible field shows its own message.
    bool valid = m_qty->validate();
    valid = m_name->validate() && valid;
    // isVisibleTo() asks whether the block would show inside the form, so dimensions hidden by the
    // type's profile cannot stop the sending with a message nobody sees.
    if (m_dimBlock->isVisibleTo(m_form)) {
        for (DadiStockField *field : std::as_const(m_dims))
            valid = field->validate() && valid;
    }
    if (!valid)
        co_return;
    QCoro::Task<bool> checking = confirmNoDuplicate();
    const bool agreed = co_await std::move(checking);
    // The question can stay open for a while, so another request may have begun by now; m_busy is
    // tested again for that reason.
    if (!agreed || !self || self->closed() || self->m_busy)
        co_return;
    // Cleared first, so that the refresh inside setDialogBusy() already takes the old message
    // away.
    self->m_error.reset();
    self->setDialogBusy(true);
    // Fields and photo path are copied before the wait, so the action needs nothing from the
    // dialog and sends the values as they were at this moment.
    const DadiPairs fields = self->formFields();
    const std::optional<QString> photo = self->m_photo;
    StockOperatorAction action = [fields, photo](std::optional<QString> badge) {
        return stockCreatePost(fields, photo, std::move(badge));
    };
    std::optional<kjson::Object> answer;
    bool failed = false;
    try {
        QCoro::Task<std::optional<kjson::Object>> running =
            withStockOperator(self.data(), self->m_texts, std::move(action));
        answer = co_await std::move(running);
    } catch (...) {
        failed = true;
    }
    if (!self || self->closed())
        co_return;
    const std::optional<DadiStockCreateAnswer> created =
        answer ? std::optional(DadiStockCreateAnswer::fromJson(*answer)) : std::nullopt;
    if (failed) {
        self->m_error = self->m_texts.loadError();
    } else if (created && created->ok) {
        // The busy state ends before closing, while the dialog is surely still there.
        self->setDialogBusy(false);
        // The closing value has two forms: the item as JSON text, or plain true when the server
        // returned no item. showDadiStockCreate() tells them apart by type.
        if (created->item)
            self->closeWith(QVariant(QString::fromUtf8(kjson::serialize(*created->item))));
        else
            self->closeWith(QVariant(true));
        co_return;
    } else if (answer) {
        // Reached only with an answer that was not accepted. When no answer came and nothing
        // failed, the dialog just becomes usable again without a message.
        self->m_error = dadiRefusalText(*answer, self->caption(QStringLiteral("generic_error")));
    }
    self->setDialogBusy(false);
}

// ---- Opening.

QCoro::Task<std::optional<bool>> showDadiStockCreate(QPointer<QWidget> context, DadiS texts,
                                                     std::function<void(kjson::Object)> onCreated,
                                                     kjson::Object prefill)
{
    // No value is returned when no dialog could be shown or it was closed without a result, which
    // lets callers tell that apart from false.
    if (!context)
        co_return std::nullopt;
    QWidget *content = kMakeScreen(DadiStockCreateArgs{texts.lang(), std::move(prefill)});
    if (!content)
        co_return std::nullopt;
    KOverlayOptions options;
    // A tap beside the dialog must not throw away a half-filled form.
    options.barrierDismissible = false;
    options.maxWidth = 800;
    options.objectName = QStringLiteral("showDadiStockCreate-dialog");
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(context)->showDialog(content, std::move(options));
    const std::optional<QVariant> result = co_await std::move(showing);
    if (!result)
        co_return std::nullopt;
    if (result->typeId() == QMetaType::QString) {
        const std::optional<kjson::Value> item = kjson::parse(result->toString().toUtf8());
        // The callback gets only a readable JSON object. The answer is true in any case, since a
        // text as closing value already means the item was created.
        if (onCreated && item && item->is_object())
            onCreated(item->as_object());
        co_return true;
    }
    // Only a true value counts as created; any other type gives false.
    co_return result->typeId() == QMetaType::Bool && result->toBool();
}

// Ties DadiStockCreateArgs to the dialog, so that kMakeScreen() in showDadiStockCreate() can build
// it from its arguments.
void registerDadiStockCreate(KAreaRegistry &registry)
{
    registry.addScreen<DadiStockCreateArgs>([](DadiStockCreateArgs args) -> QWidget * {
        // Empty language arguments fall back to the API's current language.
        return new DadiStockCreateDialog(DadiS(args.lang.isEmpty() ? DadiApi::lang() : args.lang),
                                         std::move(args.prefill));
    });
}
