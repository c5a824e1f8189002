#pragma once

#include "core/json.h"
#include "screens/stock/model/stock_catalog_page.h"
#include "screens/stock/model/stock_edit_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class KImagePicker;
class StockCatalogSelector;

/// The full edit form of one stock item (`stock_edit_page.php`): the item's values in
/// sections whose optional parts follow the profile of the chosen stock type, beside them
/// its QR code with a print button, its movements and its purchases. Every text comes from
/// the page's "labels".
///
/// The form keeps the page's values by key, in the page's order; thirteen of them have a text
/// field. Typing in the name drops the existing-item source, typing in the name or model
/// unlinks the catalog entry, typing a dimension rewrites the size description; texts set by a
/// choice run none of these rules. Catalog entries, existing items and photo suggestions come
/// from the picker dialog (`StockEditPicker`) or the catalog panel (`StockCatalogSelector`); a
/// photo can be picked from the machine (`KImagePicker`, kept in a private folder removed with
/// the form).
///
/// Saving posts every value (hidden profile parts included) with the fields' texts and the
/// picked photo as multipart form data and closes the page with the item's id; deleting asks
/// first and closes it with −1. A failed save keeps everything. Loads run through `KScreen`
/// (retry from the failed-load pane); one save runs at a time. Owned by its navigator page;
/// UI thread.
class StockEditScreen final : public KScreen {
    Q_OBJECT
public:
    /// The keys that have a text field, in their order.
    [[nodiscard]] static const QStringList &fieldKeys();

    explicit StockEditScreen(qint64 id, QWidget *parent = nullptr);
    ~StockEditScreen() override;

    [[nodiscard]] qint64 itemId() const { return m_id; }
    [[nodiscard]] const std::optional<StockEditPage> &page() const { return m_page; }
    [[nodiscard]] bool saving() const { return m_saving; }
    /// The form's values, in order (a field's text is read through `v`).
    [[nodiscard]] const QList<std::pair<QString, QString>> &values() const { return m_values; }
    [[nodiscard]] bool hasValue(const QString &key) const;
    [[nodiscard]] const QString &catalogLabel() const { return m_catalogLabel; }
    [[nodiscard]] const QString &photoUrl() const { return m_photoUrl; }
    /// The picked photo's file ("" when none).
    [[nodiscard]] const QString &pickedPhoto() const { return m_pickedPhoto; }

    /// The page's label of `key` ("" when missing).
    [[nodiscard]] QString t(const QString &key) const;
    /// The text of the key's field, else its value, else "".
    [[nodiscard]] QString v(const QString &key) const;
    /// The profile of the current stock type (empty when none).
    [[nodiscard]] kjson::Object profile() const;
    /// The text fields a save would post after "id" and "action", in order.
    [[nodiscard]] QList<std::pair<QString, QString>> saveFields() const;

    /// The size description made of the four dimensions: those that read as a number above 0
    /// ("," read as "."), as typed, joined by " x ".
    [[nodiscard]] static QString dimensionText(const QStringList &dimensions);
    /// A photo address as shown: absolute http(s) addresses as they are, others on the
    /// workspace's base URL with exactly one "/" between.
    [[nodiscard]] static QString photoAddress(const QString &url);

    // What the controls run.
    /// Sets a select's value, then its follow-up rule (a category empties the subcategory).
    void choose(const QString &key, const QString &value);
    /// Takes over a row of the picker of `kind` ("catalog", "existing", "photos").
    void applyPicked(const QString &kind, const StockEditPickRow &row);
    /// Takes over an entry of the catalog panel.
    void applyCatalog(const StockCatalogRow &entry);
    /// Empties the catalog link and its label.
    void clearCatalog();
    /// Adds an alias suggestion on a new line of the aliases.
    void addAlias(const QString &name);
    /// Opens the picker of `kind` and takes over the chosen row.
    QCoro::Task<void> pick(QString kind);
    /// Picks a photo from the machine.
    QCoro::Task<void> pickPhoto();
    /// Saves the form, or deletes the item after asking.
    QCoro::Task<void> save(bool remove = false);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void setValue(const QString &key, const QString &value);
    void removeValue(const QString &key);
    /// Sets a field's text without running the typing rules.
    void setField(const QString &key, const QString &text);
    /// The typing rules after the user changed the field of `key`.
    void edited(const QString &key);
    void syncDimensions();
    void notice(const QString &text, bool error);
    [[nodiscard]] QWidget *field(const QString &key) const { return m_fields.value(key); }
    [[nodiscard]] QString fieldText(const QString &key) const;
    void makeFields();

    // The view (stock_edit_view.cpp).
    void buildView();
    void render();
    [[nodiscard]] QWidget *input(const QString &key, const QString &label,
                                 const QString &hint = {});
    [[nodiscard]] QWidget *select(const QString &key, const QString &label,
                                  const QList<StockEditOption> &options, bool blank = false,
                                  const QString &hint = {});
    [[nodiscard]] QWidget *mainSection();
    [[nodiscard]] QWidget *categorySection();
    [[nodiscard]] QWidget *balanceSection();
    [[nodiscard]] QWidget *photoPreview();
    [[nodiscard]] QWidget *buttonRow();
    [[nodiscard]] QWidget *sideColumn();

    qint64 m_id;
    std::optional<StockEditPage> m_page;
    bool m_saving = false;
    bool m_readyReported = false;
    QHash<QString, QWidget *> m_fields;
    QList<std::pair<QString, QString>> m_values;
    QString m_pickedPhoto;
    QString m_catalogLabel;
    QString m_photoUrl;

    KImagePicker *m_picker = nullptr;
    QPointer<StockCatalogSelector> m_catalogPanel;
    KScreenFrame m_frame;
};
