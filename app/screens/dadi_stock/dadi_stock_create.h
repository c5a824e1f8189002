#pragma once

#include "core/json.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_stock/dadi_stock_flow.h"
#include "screens/dadi_stock/model/dadi_stock_catalog_suggestions.h"
#include "screens/dadi_stock/model/dadi_stock_existing_page.h"
#include "screens/dadi_stock/model/dadi_stock_meta.h"
#include "screens/dadi_stock/model/dadi_stock_prefill.h"
#include "screens/dadi_stock/model/jis_catalog.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KAreaRegistry;
class KLoadCycle;
class StockExistingPanel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

/// A prefill quantity as the quantity field shows it: a JSON number above 0 as
/// `dadiStockFmtNum` writes it; none for anything else (no number, 0, below).
[[nodiscard]] std::optional<QString> dadiStockPrefillQuantity(std::optional<double> number);
/// A number for a dimension field, of a value read apart: its JSON number when it is one, else
/// its text when that reads as one; empty for nothing, a value that does not read, 0 or below;
/// else as `dadiStockFmtNum` writes it.
[[nodiscard]] QString dadiStockFieldNumber(std::optional<double> number, const QString &text);
/// The ordinary form's button back to the steel-shape picker, in a floor language.
[[nodiscard]] QString jisByTypeLabel(const QString &lang);

/// The floor's "new stock item" dialog: loads the stock forms meta (types, units, categories,
/// locations, a form profile per type and every caption), lets the worker choose a location
/// and a type and fill quantity, name, category, unit, size description, the four dimensions and
/// a photo, and posts `create_item` under the floor operator (a badge may be asked for in the
/// dialog's own operator bar). The raw-material types ("raw_material", "material_reuse") show
/// the dialog over the whole window.
///
/// It closes its overlay with the created item's JSON text when the answer carries an item,
/// with true after a success without one, with false from Cancel and the close button; back
/// dismisses it only while idle. Answers that arrive after it closed change nothing. Owned by
/// its overlay; UI thread.
class DadiStockCreateDialog final : public DadiStockFlowFrame {
    Q_OBJECT
public:
    DadiStockCreateDialog(DadiS texts, kjson::Object prefill = {}, QWidget *parent = nullptr);
    ~DadiStockCreateDialog() override;

    /// A caption of the meta's `copy.create`, the key itself when missing or null.
    [[nodiscard]] QString caption(const QString &key) const;
    /// The form profile of the selected type: its entry of `type_profiles`, else "__default",
    /// else empty.
    [[nodiscard]] DadiStockTypeProfile profile() const;
    [[nodiscard]] QList<DadiStockChoice> types() const;
    [[nodiscard]] QList<DadiStockChoice> unitTypes() const;
    [[nodiscard]] QList<DadiStockChoice> categories() const;
    /// The subcategories of the selected category.
    [[nodiscard]] QList<DadiStockChoice> subcategories() const;
    [[nodiscard]] QList<DadiStockChoice> locations() const;

    [[nodiscard]] const std::optional<DadiStockFormsMeta> &meta() const { return m_meta; }
    [[nodiscard]] bool metaFailed() const { return m_metaFailed; }
    [[nodiscard]] std::optional<QString> stockType() const { return m_stockType; }
    [[nodiscard]] std::optional<QString> category() const { return m_category; }
    [[nodiscard]] std::optional<QString> subcategory() const { return m_subcategory; }
    [[nodiscard]] std::optional<QString> unitType() const { return m_unitType; }
    [[nodiscard]] QString mapZoneId() const { return m_mapZoneId; }
    [[nodiscard]] std::optional<QString> photo() const { return m_photo; }
    [[nodiscard]] std::optional<QString> error() const { return m_error; }
    /// Steel-shape mode: a raw-material type without manual entry chosen.
    [[nodiscard]] bool jisActive() const;
    /// The type tiles were reopened from steel-shape mode (its back button).
    [[nodiscard]] bool typesOpen() const { return m_typesOpen; }

    [[nodiscard]] DadiStockField *nameField() const { return m_name; }
    [[nodiscard]] DadiStockField *quantityField() const { return m_qty; }
    [[nodiscard]] DadiStockField *specField() const { return m_spec; }
    /// Thickness, width, height, length.
    [[nodiscard]] const QList<DadiStockField *> &dimensionFields() const { return m_dims; }
    [[nodiscard]] DadiStockDimGrid *dimensionGrid() const { return m_dimGrid; }
    [[nodiscard]] DadiStockTypeTile *typeChip(const QString &value) const;

    QCoro::Task<void> loadMeta();
    /// Selects a stock type as its tile does.
    void chooseType(const QString &value);
    void chooseCategory(const std::optional<QString> &value);
    void chooseSubcategory(const std::optional<QString> &value);
    void chooseUnit(const std::optional<QString> &value);
    void chooseLocation(const QString &value);
    /// The quantity stepper: the quantity (unreadable as 0) plus `delta`, not below 0.
    void qtyStep(double delta);
    QCoro::Task<void> choosePhoto();
    void removePhoto();
    QCoro::Task<void> send();

    /// The existing-items query: `op`, `q`, then the type (while the panel filters by it), the
    /// size description and the dimensions as the profile shows them.
    [[nodiscard]] DadiPairs existingQuery() const;
    /// Schedules the existing-items check after `delayMs` unless the query is the one sent
    /// last and nothing waits.
    void scheduleExisting(int delayMs = 250);
    /// Runs the existing-items check now.
    QCoro::Task<void> fetchExisting();
    [[nodiscard]] const std::optional<DadiStockExistingPage> &existing() const
    {
        return m_existing;
    }
    [[nodiscard]] bool existingLoading() const { return m_existingLoading; }
    [[nodiscard]] std::optional<QString> existingError() const { return m_existingError; }
    [[nodiscard]] bool existingWaiting() const;
    [[nodiscard]] StockExistingPanel *existingPanel() const { return m_existingPanel; }
    /// Leaves for an existing item (open and entry actions): closes with false when it has an id.
    void openExisting(const DadiStockExistingItem &item);
    /// Takes an existing item's name for the new one.
    void useExistingAsModel(const DadiStockExistingItem &item);

    /// The catalog's types for the name, its sizes for a picked type.
    void pickCatalogType(const DadiStockCatalogChoice &type);
    void pickCatalogSize(const DadiStockCatalogChoice &row);
    void skipCatalogSize();
    [[nodiscard]] qint64 linkedCatalogId() const { return m_linkedCatalogId; }
    [[nodiscard]] const QString &model() const { return m_model; }
    [[nodiscard]] const QString &catalogApplied() const { return m_catalogApplied; }
    [[nodiscard]] const std::optional<DadiStockCatalogChoice> &catalogType() const
    {
        return m_catalogType;
    }

    /// The steel-shape section: a picked family and size (and the family's sizes answer) fill
    /// the name, unit and dimensions; `jisClear` returns to the picker.
    void pickJis(const JisFamily &family, const JisSize &size, const JisSizesPage &data);
    void jisClear();
    [[nodiscard]] const std::optional<JisSize> &jisSize() const { return m_jisSize; }
    [[nodiscard]] const QString &jisMaterial() const { return m_jisMaterial; }
    [[nodiscard]] std::optional<double> jisLength() const { return m_jisLength; }
    [[nodiscard]] const QString &jisFormat() const { return m_jisFormat; }
    [[nodiscard]] bool jisCustom() const { return m_jisCustom; }
    [[nodiscard]] std::optional<QString> jisError() const { return m_jisError; }
    [[nodiscard]] const QList<DadiStockCatalogChoice> &catalogTypes() const
    {
        return m_catalogTypes;
    }
    [[nodiscard]] const QList<DadiStockCatalogChoice> &catalogSizes() const
    {
        return m_catalogSizes;
    }

protected:
    void submit() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyPrefill(const DadiStockCreatePrefill &prefill);
    void buildForm();
    void refresh();
    void fillSubcategories();
    void setError(std::optional<QString> error);
    void setDialogBusy(bool busy);
    [[nodiscard]] QString invalidQuantity() const;
    [[nodiscard]] QString invalidDimension() const;
    [[nodiscard]] DadiPairs formFields() const;
    [[nodiscard]] static bool rawType(const QString &value);

    /// The duplicate guard before a create: a fresh check when one waits or runs, then the
    /// worker's word when an item of exactly the same size exists.
    QCoro::Task<bool> confirmNoDuplicate();
    void refreshExisting();
    // The catalog suggestion under the name field.
    void buildCatalog(QVBoxLayout *column);
    void onNameChanged();
    void scheduleCatalog(int delayMs = 250, bool sizes = false);
    QCoro::Task<void> fetchCatalogTypes();
    QCoro::Task<void> fetchCatalogSizes();
    /// One catalog lookup: its readable answer while the dialog is open and the lookup is the
    /// newest; none otherwise (a failed lookup keeps what is shown).
    QCoro::Task<std::optional<DadiStockCatalogSuggestions>>
    lookUpCatalog(QList<std::pair<QString, QString>> query);
    void refreshCatalog();
    void applyShape(const DadiStockCatalogChoice &shape);
    // The steel-shape section.
    void buildJis(QVBoxLayout *column);
    void refreshJis();
    void rebuildJisChosen();
    void jisApply();
    void jisSet(const std::function<void()> &change);
    void jisHandEntry(const JisFamily &family);
    void jisScrollTop();
    [[nodiscard]] bool jisPlate() const;
    [[nodiscard]] QList<JisVariant> jisVariants() const;
    [[nodiscard]] bool jisComplete() const;

    DadiS m_texts;
    DadiStockCreatePrefill m_prefill;

    // The form.
    std::optional<QString> m_stockType;
    std::optional<QString> m_category;
    std::optional<QString> m_subcategory;
    std::optional<QString> m_unitType;
    QString m_mapZoneId;
    std::optional<QString> m_photo;
    std::optional<DadiStockFormsMeta> m_meta;
    bool m_metaFailed = false;
    bool m_busy = false;
    std::optional<QString> m_error;

    // The existing-items check.
    QTimer *m_existingTimer = nullptr;
    std::optional<DadiStockExistingPage> m_existing;
    bool m_existingLoading = false;
    std::optional<QString> m_existingError;
    bool m_existingSameType = true;
    QString m_existingLastQuery;

    // The catalog suggestion.
    QTimer *m_catalogTimer = nullptr;
    /// Side lanes "existing" (forms like the typed name) and "catalog" (the catalog's types and
    /// sizes): only the newest lookup of each shows.
    KLoadCycle *m_cycle = nullptr;
    QList<DadiStockCatalogChoice> m_catalogTypes;
    std::optional<DadiStockCatalogChoice> m_catalogType;
    QList<DadiStockCatalogChoice> m_catalogSizes;
    int m_catalogTotal = 0;
    QHash<QString, QString> m_catalogUi;
    qint64 m_linkedCatalogId = 0;
    QString m_catalogApplied;
    /// True while the dialog writes its own fields, so the name listener ignores it.
    bool m_filling = false;
    QString m_model;
    bool m_shapeApplied = false;
    bool m_typesOpen = false;

    // The steel-shape section.
    std::optional<JisFamily> m_jisFamily;
    std::optional<JisSize> m_jisSize;
    JisSizesPage m_jisData;
    QString m_jisMaterial;
    std::optional<double> m_jisLength;
    QString m_jisFormat;
    bool m_jisCustom = false;
    bool m_jisAllMaterials = false;
    QString m_jisSpecName;
    std::optional<QString> m_jisError;
    QWidget *m_jisBlock = nullptr;
    QWidget *m_jisPicker = nullptr;
    QString m_jisPickerKey;
    QWidget *m_jisChosen = nullptr;
    QWidget *m_jisHeading = nullptr;
    DadiStockField *m_jisQty = nullptr;
    QWidget *m_ordinary = nullptr;
    QVBoxLayout *m_ordinaryColumn = nullptr;
    int m_existingIndex = 0;
    QWidget *m_photoBlock = nullptr;
    QPushButton *m_jisByType = nullptr;
    QPushButton *m_typesBack = nullptr;
    QWidget *m_typesBlock = nullptr;

    // Views.
    QPointer<KImagePicker> m_picker;
    QWidget *m_loading = nullptr;
    QWidget *m_failed = nullptr;
    QWidget *m_form = nullptr;
    QLabel *m_errorLabel = nullptr;
    QComboBox *m_location = nullptr;
    QWidget *m_typeRow = nullptr;
    QHash<QString, DadiStockTypeTile *> m_chips;
    DadiStockField *m_qty = nullptr;
    DadiStockField *m_name = nullptr;
    QWidget *m_categoryRow = nullptr;
    QComboBox *m_categoryBox = nullptr;
    QComboBox *m_subcategoryBox = nullptr;
    QString m_subcategoryKey;
    QComboBox *m_unitBox = nullptr;
    DadiStockField *m_spec = nullptr;
    QWidget *m_dimBlock = nullptr;
    QLabel *m_dimHeading = nullptr;
    QList<DadiStockField *> m_dims;
    DadiStockDimGrid *m_dimGrid = nullptr;
    QLabel *m_thumb = nullptr;
    QPushButton *m_photoButton = nullptr;
    QPushButton *m_removePhoto = nullptr;
    QList<QWidget *> m_inputs;
    StockExistingPanel *m_existingPanel = nullptr;
    bool m_catalogForSizes = false;
    QWidget *m_catalogBlock = nullptr;
    QLabel *m_catalogNote = nullptr;
    QWidget *m_catalogTypesBox = nullptr;
    QWidget *m_catalogSizesBox = nullptr;
    QLabel *m_catalogSizesHeading = nullptr;
    QLineEdit *m_sizeFilter = nullptr;
    QWidget *m_catalogSizeChips = nullptr;
    QLabel *m_catalogMore = nullptr;
    QPushButton *m_catalogSkip = nullptr;
};

/// Opens the create dialog over `context`'s window. `onCreated` receives the created item
/// (when the answer carries one) before the result comes: true after a create, false after
/// Cancel or the close button, nothing after back.
QCoro::Task<std::optional<bool>>
showDadiStockCreate(QPointer<QWidget> context, DadiS texts,
                    std::function<void(kjson::Object)> onCreated = {}, kjson::Object prefill = {});

/// Registers the dialog under "showDadiStockCreate" (values: "lang", "prefill").
void registerDadiStockCreate(KAreaRegistry &registry);
