/*
 * Loads one stock item, lets the user edit it and posts it back or deletes it. The state is split:
 * m_values holds the page's values in order, while m_fields holds a widget for each text key,
 * whose text wins over the value of the same key. load() replaces both; typing runs edited(), and
 * choices, the picker and the catalog write through setValue() and setField() and then call
 * render(). save() merges the two halves through saveFields(). The coroutines for picking and
 * saving hold a QPointer to the screen and test it after each wait before they touch a member.
 */
#include "screens/stock/stock_edit_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/multipart_form.h"
#include "desktop/work_habits.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/stock_edit_picker.h"
#include "ui/kit/confirm.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

// The order here is the order of the numbers in specification_text. A new dimension must also be
// added to fieldKeys(), or v() finds no text field for it.
const char *const kStockEditDimensionKeys[] = {"dimension_thickness", "dimension_width",
                                               "dimension_height", "dimension_length"};
constexpr int kStockEditPhotoWidth = 1600;
constexpr int kStockEditPhotoQuality = 85;

} // namespace

const QStringList &StockEditScreen::fieldKeys()
{
    // Each key listed here gets a widget in makeFields() and is sent by saveFields(), even when
    // the page has no value for it. The list is built once, so the returned reference stays valid.
    static const QStringList keys = {QStringLiteral("name"),
                                     QStringLiteral("model"),
                                     QStringLiteral("quantity"),
                                     QStringLiteral("minimum_stock"),
                                     QStringLiteral("unit_cost"),
                                     QStringLiteral("notes"),
                                     QStringLiteral("weight_value"),
                                     QStringLiteral("reference_aliases"),
                                     QStringLiteral("specification_text"),
                                     QStringLiteral("dimension_thickness"),
                                     QStringLiteral("dimension_width"),
                                     QStringLiteral("dimension_height"),
                                     QStringLiteral("dimension_length")};
    return keys;
}

StockEditScreen::StockEditScreen(qint64 id, QWidget *parent) : KScreen(parent), m_id(id)
{
    setObjectName(QStringLiteral("StockEditScreen"));
    setAutoFillBackground(true);
    m_picker = new KImagePicker(this);
    buildView();
}

// The text fields are children of the screen or of its content, so they go with it.
StockEditScreen::~StockEditScreen() = default;

// ---- state

bool StockEditScreen::hasValue(const QString &key) const
{
    // A key with an empty value counts as present. That matters for saving: an emptied value is
    // still sent, a removed one is not.
    for (const auto &[name, value] : m_values) {
        if (name == key)
            return true;
    }
    return false;
}

void StockEditScreen::setValue(const QString &key, const QString &value)
{
    // An entry already held keeps its place, so the order of the page's values survives into the
    // saved form; a new key goes to the end.
    for (auto &[name, held] : m_values) {
        if (name == key) {
            held = value;
            return;
        }
    }
    m_values.append({key, value});
}

void StockEditScreen::removeValue(const QString &key)
{
    m_values.removeIf(
        [&key](const std::pair<QString, QString> &entry) { return entry.first == key; });
}

QString StockEditScreen::fieldText(const QString &key) const
{
    // A key without a text widget reads as empty, the same as a field the user left blank.
    QWidget *w = field(key);
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(w))
        return text->toPlainText();
    return {};
}

void StockEditScreen::setField(const QString &key, const QString &text)
{
    // Setting text from code does not emit QLineEdit::textEdited, so edited() does not run and a
    // caller must apply any follow-up rule itself, as applyCatalog() does with syncDimensions().
    QWidget *w = field(key);
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        plain->setPlainText(text);
}

QString StockEditScreen::t(const QString &key) const
{
    return m_page ? m_page->label(key) : QString();
}

QString StockEditScreen::v(const QString &key) const
{
    // The widget comes first because m_values keeps the loaded text of a text key while the user
    // types. To change such a key use setField(); setValue() alone would not show here.
    if (m_fields.contains(key))
        return fieldText(key);
    for (const auto &[name, value] : m_values) {
        if (name == key)
            return value;
    }
    return {};
}

kjson::Object StockEditScreen::profile() const
{
    return m_page ? m_page->profileOf(v(QStringLiteral("stock_type"))) : kjson::Object();
}

QString StockEditScreen::dimensionText(const QStringList &dimensions)
{
    QStringList kept;
    for (const QString &typed : dimensions) {
        QString number = typed.trimmed();
        // Only the copy used for the test gets a decimal point; the text is kept as typed. "12,5",
        // "0", "abc" and "2000" give "12,5 x 2000": zero, negative and unreadable entries are left
        // out.
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double value = number.toDouble(&ok);
        if (ok && value > 0)
            kept.append(typed);
    }
    return kept.join(QStringLiteral(" x "));
}

QString StockEditScreen::photoAddress(const QString &url)
{
    if (url.isEmpty())
        return {};
    if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return url;
    // Leading slashes are stripped before one is added, so "uploads/a.jpg" and "//uploads/a.jpg"
    // give the same address below the base URL.
    QString path = url;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return KConfig::baseUrl() + QLatin1Char('/') + path;
}

QList<std::pair<QString, QString>> StockEditScreen::saveFields() const
{
    QList<std::pair<QString, QString>> out;
    // Values come first, in page order, with the typed text in place of the loaded one. With
    // stock_type and name held and "New" typed as name, this gives stock_type as loaded and name
    // "New"; the loop below then adds the other text keys.
    for (const auto &[key, value] : m_values)
        out.append({key, m_fields.contains(key) ? fieldText(key) : value});
    for (const QString &key : fieldKeys()) {
        // Without this test a text key that the page also has a value for would be sent twice.
        if (!hasValue(key))
            out.append({key, fieldText(key)});
    }
    return out;
}

// ---- load

void StockEditScreen::makeFields()
{
    for (const QString &key : fieldKeys()) {
        const bool multiLine = key == u"notes" || key == u"reference_aliases";
        QWidget *made = nullptr;
        const QString viewKey = QStringLiteral("stock-edit-") +
                                QString(key).replace(QLatin1Char('_'), QLatin1Char('-'));
        if (multiLine) {
            auto *text = new QPlainTextEdit(this);
            text->setTabChangesFocus(true);
            // v() reads an existing widget before m_values. load() therefore empties m_fields
            // first to get the fresh values; with the old fields still in place, their typed text
            // would be carried over.
            text->setPlainText(v(key));
            const int lines = key == u"notes" ? 4 : 3;
            // Height for whole lines of the widget's own font: at a line spacing of 16, notes gets
            // 64 pixels of text and the aliases 48, plus padding and 4 more.
            text->setFixedHeight(lines * QFontMetrics(text->font()).lineSpacing() +
                                 2 * KTheme::kInputPadding + 4);
            made = text;
        } else {
            auto *line = new QLineEdit(this);
            line->setText(v(key));
            line->setMinimumHeight(KTheme::kButtonMinHeight - 8);
            const bool number = key.startsWith(QLatin1String("dimension_")) || key == u"quantity" ||
                                key == u"minimum_stock" || key == u"unit_cost" ||
                                key == u"weight_value";
            if (number)
                line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            // Only what the user types runs the rules; texts set by a choice do not.
            connect(line, &QLineEdit::textEdited, this, [this, key] { edited(key); });
            made = line;
        }
        made->setObjectName(viewKey);
        // An explicit hide keeps the field from appearing together with the screen, its parent,
        // before something shows it on purpose.
        made->hide();
        if (QWidget *old = m_fields.value(key)) {
            old->hide();
            old->deleteLater();
        }
        m_fields.insert(key, made);
    }
}

QCoro::Task<void> StockEditScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["id"] = m_id;
    const QString url = area::stock::endpoints::kStockEditPage.url();
    QCoro::Task<kjson::Object> fetching = KApi::instance().get(url, std::move(query));
    // Not wrapped in kAttempt, unlike the post in save(): a failure leaves this coroutine as an
    // exception for whoever awaits it.
    const kjson::Object answer = co_await std::move(fetching);
    // Tested before any state changes, so an outdated answer does not replace what the user has
    // typed.
    if (!ticket)
        co_return;
    StockEditPage page = StockEditPage::fromJson(answer);

    // The values are read afresh and new fields made from them; the old fields go.
    const QHash<QString, QWidget *> oldFields = m_fields;
    // Must come before makeFields(), or v() would fill the new widgets from the old ones. The copy
    // above keeps the old widgets reachable for deletion.
    m_fields.clear();
    m_values = page.values;
    makeFields();
    for (QWidget *old : oldFields) {
        old->hide();
        old->deleteLater();
    }
    m_catalogLabel = page.catalogLabel;
    m_photoUrl = page.photo;
    // Moved only after values, label and photo were read from it, and before render(), since t()
    // and profile() return nothing without a page.
    m_page = std::move(page);
    loadCycle().setHasContent(true);
    render();
    // Reported on the first load that succeeds; later reloads of the same screen skip it.
    if (!m_readyReported) {
        m_readyReported = true;
        BriselWorkHabits::instance().ready(this, HabitPage::inventory);
    }
}

// ---- typing rules and choices

void StockEditScreen::edited(const QString &key)
{
    // A retyped name ends the tie to the picked existing item. The key is removed, so saveFields()
    // leaves it out, whereas the catalog link below is set to empty and is still sent.
    if (key == u"name")
        removeValue(QStringLiteral("existing_material_source_id"));
    if (key == u"name" || key == u"model")
        setValue(QStringLiteral("linked_material_catalog_id"), QString());
    if (key.startsWith(QLatin1String("dimension_")))
        syncDimensions();
}

void StockEditScreen::syncDimensions()
{
    QStringList dimensions;
    for (const char *key : kStockEditDimensionKeys)
        dimensions.append(v(QString::fromLatin1(key)));
    // Replaces the whole specification text, including anything typed there by hand, each time a
    // dimension is edited.
    setField(QStringLiteral("specification_text"), dimensionText(dimensions));
}

void StockEditScreen::choose(const QString &key, const QString &value)
{
    setValue(key, value);
    // The subcategory was picked under the previous category, so it is emptied with each choice of
    // a category.
    if (key == u"material_category")
        setValue(QStringLiteral("material_subcategory"), QString());
    render();
}

void StockEditScreen::clearCatalog()
{
    setValue(QStringLiteral("linked_material_catalog_id"), QString());
    m_catalogLabel.clear();
    render();
}

void StockEditScreen::addAlias(const QString &name)
{
    const QString key = QStringLiteral("reference_aliases");
    // The trim drops the line break that would lead the text when the list was empty: nothing plus
    // "A" gives "A", and "A" plus "B" gives two lines.
    setField(key, (v(key) + QLatin1Char('\n') + name).trimmed());
}

void StockEditScreen::applyPicked(const QString &kind, const StockEditPickRow &row)
{
    if (kind == u"catalog") {
        setValue(QStringLiteral("linked_material_catalog_id"), row.id);
        m_catalogLabel = (row.name + QLatin1Char(' ') + row.code).trimmed();
        setField(QStringLiteral("name"), row.name);
        setField(QStringLiteral("model"), row.model);
        setField(QStringLiteral("dimension_thickness"), row.thickness);
        setField(QStringLiteral("dimension_width"), row.width);
        setField(QStringLiteral("dimension_height"), row.height);
        setField(QStringLiteral("dimension_length"), row.length);
        // Emptied and not derived from the new dimensions; it stays empty until a dimension is
        // typed and syncDimensions() runs.
        setField(QStringLiteral("specification_text"), QString());
    } else {
        if (kind == u"existing") {
            setValue(QStringLiteral("existing_material_source_id"), row.id);
            setField(QStringLiteral("name"), row.name);
            setField(QStringLiteral("model"), row.model);
        }
        // Reached for "existing" and "photos" alike; for "photos" it is all that is applied. A row
        // without a photo leaves the current one as it is.
        if (!row.photo.isEmpty()) {
            setValue(QStringLiteral("photo_suggestion_path"), row.photo);
            m_photoUrl = photoAddress(row.photoUrl);
            // Drops a file chosen earlier, which save() would otherwise upload beside the
            // suggestion.
            m_pickedPhoto.clear();
        }
    }
    render();
}

void StockEditScreen::applyCatalog(const StockCatalogRow &entry)
{
    setField(QStringLiteral("name"), entry.name);
    setField(QStringLiteral("model"), entry.material);
    setField(QStringLiteral("dimension_thickness"), entry.thickness);
    setField(QStringLiteral("dimension_width"), entry.width);
    setField(QStringLiteral("dimension_height"), entry.height);
    setField(QStringLiteral("dimension_length"), entry.length);
    // Reads the dimensions back from the widgets, so it has to follow the setField() calls above.
    syncDimensions();
    setValue(QStringLiteral("linked_material_catalog_id"), entry.id);
    m_catalogLabel = entry.label;
    render();
}

void StockEditScreen::notice(const QString &text, bool error)
{
    KSnackBar::show(this, text, error ? KTheme::kError : KTheme::kSnackPositive);
}

// ---- actions

QCoro::Task<void> StockEditScreen::pick(QString kind)
{
    // Without a page the labels from t() would be empty, and during a save a choice would change
    // values that are already on their way. `kind` is taken by value because it is needed again
    // after the dialog closes.
    if (!m_page || m_saving)
        co_return;
    QPointer<StockEditScreen> guard(this);
    const QString title = kind == u"catalog"  ? t(QStringLiteral("catalog_picker"))
                          : kind == u"photos" ? t(QStringLiteral("photo_suggestion"))
                                              : t(QStringLiteral("existing_hint"));
    auto *picker = new StockEditPicker(m_id, kind, title, t(QStringLiteral("cancel")));
    KOverlayOptions options;
    options.barrierDismissible = false;
    options.maxWidth = StockEditPicker::kWidth;
    options.objectName = QStringLiteral("stock-picker-surface");
    options.scrimObjectName = QStringLiteral("stock-picker-scrim");
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(this)->showDialog(picker, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // Cancel gives no result and leaves the form untouched.
    if (!guard || !result || !result->canConvert<StockEditPickRow>())
        co_return;
    const StockEditPickRow row = result->value<StockEditPickRow>();
    applyPicked(kind, row);
}

QCoro::Task<void> StockEditScreen::pickPhoto()
{
    if (m_saving)
        co_return;
    QPointer<StockEditScreen> guard(this);
    KImagePickOptions options;
    options.maxWidth = kStockEditPhotoWidth;
    options.quality = kStockEditPhotoQuality;
    std::optional<QString> picked;
    QString failure;
    // The handlers only note the text. The message is shown after the guard test, since the screen
    // may have gone while the library was open.
    try {
        QCoro::Task<std::optional<QString>> picking =
            m_picker->pick(this, KImageSource::Library, options);
        picked = co_await std::move(picking);
    } catch (const KImagePickError &error) {
        failure = error.text();
    } catch (...) {
        failure = S::t(QStringLiteral("common_error"));
    }
    if (!guard)
        co_return;
    if (!failure.isEmpty()) {
        notice(failure, true);
        co_return;
    }
    if (!picked)
        co_return;
    // Only the path is kept; the file is uploaded when save() builds its form.
    m_pickedPhoto = *picked;
    render();
}

QCoro::Task<void> StockEditScreen::save(bool remove)
{
    if (m_saving || !m_page)
        co_return;
    QPointer<StockEditScreen> guard(this);
    if (remove) {
        QCoro::Task<bool> asking = mpConfirm(this, t(QStringLiteral("delete_confirm")), true);
        const bool confirmed = co_await std::move(asking);
        // m_saving is tested again because it is set only after the question, so another save may
        // have started while it was open.
        if (!guard || !confirmed || m_saving)
            co_return;
    }
    m_saving = true;
    render();

    KMultipartForm form;
    form.addField(QStringLiteral("id"), QString::number(m_id));
    form.addField(QStringLiteral("action"),
                  remove ? QStringLiteral("delete_item") : QStringLiteral("save"));
    // A delete sends nothing but id and action; fields and photo belong to a save.
    if (!remove) {
        for (const auto &[key, value] : saveFields())
            form.addField(key, value);
        if (!m_pickedPhoto.isEmpty())
            form.addFilePath(QStringLiteral("photo"), m_pickedPhoto,
                             m_pickedPhoto.section(QLatin1Char('/'), -1),
                             QByteArrayLiteral("image/jpeg"));
    }
    const QString url = area::stock::endpoints::kStockEditPage.url();
    QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(url, std::move(form));
    // With the failure held as a value, both outcomes reach the reset of m_saving below. An
    // exception here would skip it and block every later save.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    if (!guard)
        co_return;
    m_saving = false;
    if (!answer) {
        notice(stockEditFailureText(answer.failure()), true);
        render();
        co_return;
    }
    notice(kjson::str(*answer, "message"), false);
    render();
    // Another screen may have come on top during the wait, and pop() would then close that one.
    // The result is -1 after a delete and the item's id after a save, both qint64, so the receiver
    // reads one type.
    if (KNavigator *navigator = KNavigator::of(this); navigator && navigator->top() == this)
        navigator->pop(QVariant::fromValue(remove ? qint64(-1) : m_id));
}
