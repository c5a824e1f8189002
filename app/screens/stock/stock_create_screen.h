#pragma once

#include "core/json.h"
#include "screens/stock/model/stock_create_page.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QLineEdit;
class QPlainTextEdit;
class QStringListModel;
class QToolButton;

/// The form that registers a new stock item. Its page (`stock_create_page.php`) offers the
/// stock types, each with its unit and field profile, the units, categories, subcategories,
/// storage zones, model names and the form's texts; the chosen type decides which fields show.
/// Unit, category, zone and, for field material ("rudazo_boxes"), the storage location are
/// filled in from the page's defaults; the zone follows the category until the user picks one.
/// One photo can be taken or picked (`KImagePicker`, kept in a private folder removed with the
/// form). Saving posts the fields and the photo as multipart form data and closes the page with
/// the new item's id (0 when the server names none).
///
/// Field material that the server keeps on the web (its first load answered "web_only" or 404)
/// opens the web form in the browser and closes this one.
///
/// Loads run through `KScreen` (retry from the failed-load pane); the save runs once at a time
/// and posts the values of its start. Owned by its navigator page; UI thread.
class StockCreateScreen final : public KScreen {
    Q_OBJECT
public:
    /// The type key of field material, which has a form of its own.
    static constexpr const char kFieldMaterial[] = "rudazo_boxes";

    explicit StockCreateScreen(QString stockType, QString browserUrl = {},
                               QWidget *parent = nullptr);
    ~StockCreateScreen() override;

    // The form's state.
    [[nodiscard]] const std::optional<StockCreatePage> &page() const { return m_page; }
    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] const QString &unit() const { return m_unit; }
    [[nodiscard]] const QString &zone() const { return m_zone; }
    [[nodiscard]] const QString &location() const { return m_location; }
    [[nodiscard]] const QString &mapZone() const { return m_mapZone; }
    [[nodiscard]] bool zoneTouched() const { return m_zoneTouched; }
    [[nodiscard]] const QString &autoZone() const { return m_autoZone; }
    [[nodiscard]] const QString &category() const { return m_category; }
    [[nodiscard]] const QString &subcategory() const { return m_subcategory; }
    [[nodiscard]] const QString &status() const { return m_status; }
    /// The picked photo's file ("" when none).
    [[nodiscard]] const QString &photo() const { return m_photo; }
    [[nodiscard]] bool saving() const { return m_saving; }
    /// The folder picked photos are kept in ("" before the first pick).
    [[nodiscard]] QString photoFolder() const { return m_picker->folder(); }

    // What the form derives from its page.
    /// The web address of this form: for field material its own trusted address, else the
    /// opener's trusted one, else the built-in path on the workspace; for other types the
    /// page's "web_url".
    [[nodiscard]] QString browserUrl() const;
    /// The field material form's block (empty before the first page).
    [[nodiscard]] StockCreateMaterial fieldMaterial() const;
    [[nodiscard]] bool isFieldMaterial() const { return m_type == QLatin1String(kFieldMaterial); }
    [[nodiscard]] QList<StockCreateType> types() const;
    [[nodiscard]] QList<StockCreateOption> units() const;
    /// The field profile of the current type (fixed for field material).
    [[nodiscard]] kjson::Object profile() const;
    /// The page's model names that contain the trimmed, lower-cased `typed`, in page order,
    /// at most 8; none for a blank text.
    [[nodiscard]] QStringList modelSuggestions(const QString &typed) const;
    /// The text fields a save would post now, in order.
    [[nodiscard]] QList<std::pair<QString, QString>> formFields() const;

    // The user's choices (the controls call them).
    void chooseType(const QString &type);
    void chooseCategory(const QString &category);
    void chooseSubcategory(const QString &subcategory);
    void chooseUnit(const QString &unit);
    void chooseLocation(const QString &location);
    void chooseZone(const QString &zone);
    void chooseStatus(const QString &status);
    void removePhoto();

    /// Takes or picks the photo.
    QCoro::Task<void> pick(KImageSource source);
    /// Checks type and name, then posts the form (the save button runs it).
    QCoro::Task<void> save();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void applyTypeDefaults();
    void applyCategoryZone();
    [[nodiscard]] QString label(std::string_view key) const;
    [[nodiscard]] bool profileIs(std::string_view key) const;
    [[nodiscard]] bool asksSpec() const;

    // The view (stock_create_view.cpp).
    void buildView();
    /// Lays the page out again from the state (the text fields carry over).
    void render();
    [[nodiscard]] QList<QWidget *> keptFields() const;
    [[nodiscard]] QWidget *firstPanel();
    [[nodiscard]] QWidget *secondPanel();
    [[nodiscard]] QWidget *photoArea();
    [[nodiscard]] QWidget *saveButton();

    std::optional<StockCreatePage> m_page;
    QString m_type;
    QString m_browserUrl;
    QString m_unit;
    QString m_zone;
    QString m_location;
    QString m_mapZone;
    bool m_zoneTouched = false;
    QString m_autoZone;
    QString m_category;
    QString m_subcategory;
    QString m_status = QStringLiteral("active");
    QString m_photo;
    bool m_saving = false;
    bool m_firstShown = false;

    KImagePicker *m_picker = nullptr;

    // Text fields, made once and kept for the form's life.
    QLineEdit *m_name = nullptr;
    QLineEdit *m_model = nullptr;
    QLineEdit *m_spec = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_minimum = nullptr;
    QLineEdit *m_unitCost = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QLineEdit *m_dimensions[4] = {};

    // View.
    KScreenFrame m_frame;
    QToolButton *m_openWeb = nullptr;
    QStringListModel *m_suggestions = nullptr;
};
