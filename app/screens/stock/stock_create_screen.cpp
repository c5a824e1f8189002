/*
 * Runs the form that creates a stock item, driven by a page description fetched from the server:
 * types, units, zones, labels and a profile per type that says which inputs apply. load() stores
 * that page and fits the current choices to it; the choosing methods change members, run the
 * default rules where needed and render again. save() turns the inputs into a multipart post and
 * closes the screen with the new item's id. The field material form shares this path but takes its
 * units, defaults and map zone from separate places.
 */
#include "screens/stock/stock_create_screen.h"
#include "core/attempt.h"
#include "core/json_read.h"
#include "l10n/failure_text.h"
#include "screens/stock/stock_thumb.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/multipart_form.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "screens/stock/model/endpoints.h"
#include "ui/kit/links.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr int kStockCreateSuggestions = 8;
// The order must match m_dimensions: formFields() pairs the two by index and loops over exactly
// four.
const char *const kStockCreateDimensionKeys[] = {"thickness", "width", "height", "length"};

} // namespace

StockCreateScreen::StockCreateScreen(QString stockType, QString browserUrl, QWidget *parent)
    : KScreen(parent), m_type(std::move(stockType)), m_browserUrl(std::move(browserUrl))
{
    setObjectName(QStringLiteral("StockCreateScreen"));
    setAutoFillBackground(true);
    m_picker = new KImagePicker(this);
    // Only the widgets are built here. Until load() stores a page, the getters below work with
    // empty lists and texts.
    buildView();
}

StockCreateScreen::~StockCreateScreen() = default;

// ---- what the page says

StockCreateMaterial StockCreateScreen::fieldMaterial() const
{
    return m_page ? m_page->material : StockCreateMaterial();
}

QList<StockCreateType> StockCreateScreen::types() const
{
    return m_page ? m_page->types : QList<StockCreateType>();
}

QList<StockCreateOption> StockCreateScreen::units() const
{
    if (!m_page)
        return {};
    return isFieldMaterial() ? m_page->material.units : m_page->units;
}

QString StockCreateScreen::label(std::string_view key) const
{
    return m_page ? m_page->label(QString::fromUtf8(key.data(), qsizetype(key.size()))) : QString();
}

kjson::Object StockCreateScreen::profile() const
{
    // The field material form has a fixed profile with just a text specification, so its model,
    // dimensions and category inputs stay off whatever the page's profiles say.
    if (isFieldMaterial()) {
        kjson::Object fixed;
        fixed["spec"] = "text";
        return fixed;
    }
    // This key is used while no type is chosen, or when the chosen one is not in the page's list.
    QString key = QStringLiteral("unselected");
    for (const StockCreateType &entry : types()) {
        if (entry.value == m_type) {
            key = entry.profile;
            break;
        }
    }
    if (!m_page)
        return {};
    return m_page->profiles.value(key);
}

bool StockCreateScreen::profileIs(std::string_view key) const
{
    // profile() returns by value and at() points into that object, so it has to be held in a local
    // while the pointer is in use.
    const kjson::Object current = profile();
    return kjson::isTrue(kjson::at(current, key));
}

bool StockCreateScreen::asksSpec() const
{
    const kjson::Object current = profile();
    const kjson::Value *spec = kjson::at(current, "spec");
    // `spec` holds a word, not a flag: "text" and "dimensions" ask for the specification; a
    // missing entry, another type or another word does not.
    if (!spec || !spec->is_string())
        return false;
    const QString value = kjson::str(spec);
    return value == u"text" || value == u"dimensions";
}

QString StockCreateScreen::browserUrl() const
{
    // Tries the page's own address, then the one given to the constructor, then a built one. The
    // last step matters when load() fails before any page is stored, because the form must still
    // have somewhere to open.
    if (isFieldMaterial()) {
        const QString own = fieldMaterial().webUrl;
        if (kIsTrustedWebUrl(own))
            return own;
        if (kIsTrustedWebUrl(m_browserUrl))
            return m_browserUrl;
        return KConfig::baseUrl() +
               QStringLiteral(
                   "/modules/cadastros/material_stock/create.php?stock_type=rudazo_boxes");
    }
    return m_page ? m_page->webUrl : QString();
}

QStringList StockCreateScreen::modelSuggestions(const QString &typed) const
{
    // Matches anywhere in the text and ignores case, so " ab" finds "XAB-1". Results keep the
    // page's order and stop at eight; blank input gives none.
    const QString needle = typed.trimmed().toLower();
    QStringList out;
    if (needle.isEmpty() || !m_page)
        return out;
    for (const QString &text : m_page->models) {
        if (text.toLower().contains(needle)) {
            out.append(text);
            if (out.size() == kStockCreateSuggestions)
                break;
        }
    }
    return out;
}

// ---- default rules

void StockCreateScreen::applyTypeDefaults()
{
    // Fits unit, location, category and zone to the current type. It runs after a load and after a
    // change of type, so it must keep earlier choices that are still valid.
    std::optional<StockCreateType> typeEntry;
    for (const StockCreateType &entry : types()) {
        if (entry.value == m_type) {
            typeEntry = entry;
            break;
        }
    }
    QStringList offered;
    for (const StockCreateOption &entry : units())
        offered.append(entry.value);
    const StockCreateMaterial material = fieldMaterial();
    QString wanted;
    if (isFieldMaterial())
        wanted = material.defaultUnit;
    else if (typeEntry)
        wanted = typeEntry->unitType;
    // Filled in only when empty, so loading again does not overwrite a location the user picked.
    if (isFieldMaterial() && m_location.isEmpty())
        m_location = material.defaultLocation;
    // The type's unit wins if it is offered, else the current unit stays if offered, else the
    // first one is taken. With "pcs", "m" and "kg" offered and "l" wanted, a current "kg" stays
    // but a current "box" becomes "pcs".
    if (offered.contains(wanted))
        m_unit = wanted;
    else if (!offered.contains(m_unit))
        m_unit = offered.isEmpty() ? QString() : offered.first();
    // Clearing comes before the zone rule, which looks up m_category; otherwise a category left
    // from the previous type would still pick the zone.
    if (!profileIs("category")) {
        m_category.clear();
        m_subcategory.clear();
    }
    applyCategoryZone();
}

void StockCreateScreen::applyCategoryZone()
{
    // The rule ends for good once the user has chosen a zone by hand, even an empty one.
    if (isFieldMaterial() || m_zoneTouched || !m_page)
        return;
    QString candidate;
    candidate = m_page->categoryZones.value(m_category);
    bool valid = false;
    if (!candidate.isEmpty()) {
        // A category may map to a zone that the page does not list; such a zone is treated as
        // none.
        for (const StockCreateOption &zone : m_page->zones) {
            if (zone.value == candidate) {
                valid = true;
                break;
            }
        }
    }
    // A zone the user chose, or one that was there before any rule ran, stays.
    if (!m_zone.isEmpty() && m_zone != m_autoZone)
        return;
    // m_autoZone remembers what the rule itself set. If it set "A1" and the next category maps to
    // "B2", m_zone still equals m_autoZone and becomes "B2"; if that category maps to nothing, the
    // zone is emptied.
    m_zone = valid ? candidate : QString();
    m_autoZone = m_zone;
}

// ---- the user's choices

void StockCreateScreen::chooseType(const QString &type)
{
    m_type = type;
    applyTypeDefaults();
    render();
}

void StockCreateScreen::chooseCategory(const QString &category)
{
    m_category = category;
    // The subcategory belonged to the old category, so it goes before the new one is used.
    m_subcategory.clear();
    applyCategoryZone();
    render();
}

void StockCreateScreen::chooseSubcategory(const QString &subcategory)
{
    m_subcategory = subcategory;
    render();
}

void StockCreateScreen::chooseUnit(const QString &unit)
{
    // Null means no choice and is ignored, whereas an empty but non-null string is accepted as a
    // value.
    if (unit.isNull())
        return;
    m_unit = unit;
    render();
}

void StockCreateScreen::chooseLocation(const QString &location)
{
    if (location.isNull())
        return;
    m_location = location;
    render();
}

void StockCreateScreen::chooseZone(const QString &zone)
{
    // The field material form keeps its zone in m_mapZone, apart from the category rule. Elsewhere
    // the choice switches that rule off and is later reported as `map_zone_touched`.
    if (isFieldMaterial()) {
        m_mapZone = zone;
    } else {
        m_zone = zone;
        m_zoneTouched = true;
        m_autoZone.clear();
    }
    render();
}

void StockCreateScreen::chooseStatus(const QString &status)
{
    m_status = status;
    render();
}

void StockCreateScreen::removePhoto()
{
    m_photo.clear();
    render();
}

// ---- load

QCoro::Task<void> StockCreateScreen::load(KLoadTicket ticket)
{
    QPointer<StockCreateScreen> guard(this);
    kjson::Object query;
    query["field_material_form"] = "1";
    if (!m_type.isEmpty())
        query["stock_type"] = kjson::jstr(m_type);
    const QString url = area::stock::endpoints::kStockCreatePage.url();
    QCoro::Task<kjson::Object> fetching = KApi::instance().get(url, std::move(query));
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(fetching));
    if (!answer) {
        const KApiError *error = answer.failureAs<KApiError>();
        // Only a current request for the field material form may go to the browser, and only on
        // "web_only" or a 404. If the browser does not open, the error carries on to the rethrow
        // below.
        if (error && ticket && isFieldMaterial() &&
            (error->code() == u"web_only" || error->status() == 404)) {
            // The server keeps this form on the web: open it there and leave.
            const bool opened = kOpenWeb(browserUrl());
            if (opened && guard) {
                // Another screen may have been opened on top during the wait, and pop() would then
                // close that one.
                if (KNavigator *navigator = KNavigator::of(this);
                    navigator && navigator->top() == this)
                    navigator->pop();
                co_return;
            }
        }
        // API errors of an outdated request are dropped quietly; what remains is thrown to whoever
        // awaits load().
        if (error && !ticket)
            co_return;
        answer.rethrow();
    }
    if (!ticket)
        co_return;
    m_page = StockCreatePage::fromJson(answer.take());
    // A type the server does not list is cleared before the defaults run, so they do not work from
    // a type that cannot be chosen.
    if (!m_type.isEmpty()) {
        bool listed = false;
        for (const StockCreateType &entry : types())
            listed = listed || entry.value == m_type;
        if (!listed)
            m_type.clear();
    }
    applyTypeDefaults();
    loadCycle().setHasContent(true);
    render();
    // Reported once per screen, after the first successful load; later loads skip it.
    if (!m_firstShown) {
        m_firstShown = true;
        BriselWorkHabits::instance().ready(this, HabitPage::inventory);
    }
}

// ---- save

QList<std::pair<QString, QString>> StockCreateScreen::formFields() const
{
    // Fields the profile turns off are left out entirely, not sent empty. Numbers go as the
    // trimmed text the user typed; nothing is parsed here.
    QList<std::pair<QString, QString>> fields;
    const auto put = [&fields](const char *name, const QString &value) {
        fields.append({QString::fromLatin1(name), value});
    };
    const bool material = isFieldMaterial();
    put("stock_type", m_type);
    if (material)
        put("field_material_form", QStringLiteral("1"));
    put("name", m_name->text().trimmed());
    if (profileIs("model"))
        put("model", m_model->text().trimmed());
    if (asksSpec())
        put("specification", m_spec->text().trimmed());
    if (profileIs("dimensions")) {
        // Index 0 gives "dimension_thickness" with the text of m_dimensions[0], and so on to
        // "dimension_length".
        for (int i = 0; i < 4; ++i)
            fields.append(
                {QStringLiteral("dimension_") + QString::fromLatin1(kStockCreateDimensionKeys[i]),
                 m_dimensions[i]->text().trimmed()});
    }
    if (profileIs("category")) {
        put("material_category", m_category);
        put("material_subcategory", m_subcategory);
    }
    put("unit_type", m_unit);
    put("quantity", m_quantity->text().trimmed());
    put("minimum_stock", m_minimum->text().trimmed());
    if (material)
        put("location", m_location);
    // Only a marker that a photo comes along; save() attaches the file itself.
    if (material && !m_photo.isEmpty())
        put("photo_selected", QStringLiteral("1"));
    if (!material) {
        put("unit_cost", m_unitCost->text().trimmed());
        put("map_zone_touched", m_zoneTouched ? QStringLiteral("1") : QStringLiteral("0"));
    }
    put("map_zone_id", material ? m_mapZone : m_zone);
    put("notes", m_notes->toPlainText().trimmed());
    if (m_page && m_page->canManageStatus)
        put("status", m_status);
    return fields;
}

QCoro::Task<void> StockCreateScreen::pick(KImageSource source)
{
    QPointer<StockCreateScreen> guard(this);
    if (m_saving)
        co_return;
    // Three results are possible: an error text, no value (nothing was picked and the old photo
    // stays) or a path. The handlers only store the text, because the screen may be gone by then
    // and the guard is checked first.
    QString failure;
    std::optional<QString> picked;
    try {
        QCoro::Task<std::optional<QString>> picking = m_picker->pick(this, source);
        picked = co_await std::move(picking);
    } catch (const KImagePickError &error) {
        failure = error.text();
    } catch (...) {
        failure = S::t(QStringLiteral("common_error"));
    }
    if (!guard)
        co_return;
    if (!failure.isEmpty()) {
        KSnackBar::show(this, failure, KStockLook::kFailText);
        co_return;
    }
    if (!picked)
        co_return;
    m_photo = *picked;
    render();
}

QCoro::Task<void> StockCreateScreen::save()
{
    QPointer<StockCreateScreen> guard(this);
    if (m_saving)
        co_return;
    // Only type and name are checked on this side, and both checks come before m_saving is set, so
    // an early return leaves the form usable.
    if (m_type.isEmpty()) {
        KSnackBar::show(this, label("type_required"), KStockLook::kFailText);
        co_return;
    }
    if (m_name->text().trimmed().isEmpty()) {
        KSnackBar::show(this, label("name_required"), KStockLook::kFailText);
        co_return;
    }
    // Set before the first wait, so a second save() or a pick() started meanwhile returns at once.
    m_saving = true;
    render();

    // The form is filled before the wait, so what is sent is the state at the moment of saving.
    KMultipartForm form;
    for (const auto &[name, value] : formFields())
        form.addField(name, value);
    // section() with -1 takes the part after the last slash: "/tmp/x/photo.jpg" is sent as
    // "photo.jpg".
    if (!m_photo.isEmpty())
        form.addFilePath(QStringLiteral("photo"), m_photo, m_photo.section(u'/', -1),
                         QByteArrayLiteral("image/jpeg"));
    const QString url = area::stock::endpoints::kStockCreatePage.url();
    std::optional<kjson::Object> answer;
    QString failure;
    try {
        QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(url, std::move(form));
        answer = co_await std::move(posting);
    } catch (const KApiError &error) {
        // A photo that can no longer be read fails before anything reaches the server.
        failure = error.code() == u"upload_failed" && error.status() == 0
                      ? S::t(QStringLiteral("common_error"))
                      : kFailureText(error);
        // Some text must remain, since the failure message below shows it as it is.
        if (failure.isEmpty())
            failure = S::t(QStringLiteral("common_error"));
    } catch (...) {
        failure = S::t(QStringLiteral("common_error"));
    }
    if (!guard)
        co_return;
    // Released on success and failure alike, before render(), so the form is drawn as editable
    // again.
    m_saving = false;
    if (!answer) {
        KSnackBar::show(this, failure, KStockLook::kFailText);
        render();
        co_return;
    }
    const QString message = kjson::str(*answer, "message");
    KSnackBar::show(this, message.isEmpty() ? label("saved") : message, KTheme::kSnackPositive);
    const qint64 id = kjson::integer(*answer, "item_id");
    render();
    // The id goes back as a qint64 result to the screen below. If another screen is on top,
    // nothing is popped and this form stays open.
    if (KNavigator *navigator = KNavigator::of(this); navigator && navigator->top() == this)
        navigator->pop(QVariant::fromValue(id));
}
