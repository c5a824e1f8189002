#pragma once

#include "core/json.h"
#include "screens/outsourced/model/outsourced_form_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QWidget>

#include <QCoro/QCoroTask>

/// The pure rules of the worker form.
namespace osform {

/// A run of a tab's fields shown together: a numbered block (`number` from 1, by `pp`) or a
/// section block (`number` 0, by `section` and `group`).
struct Block {
    int number = 0;
    QString pp;
    QString section;
    QString sectionSub;
    QString group;
    QList<OutsourcedField> fields;
};

/// Groups a tab's fields in order: a field with `pp` takes every directly following field of
/// the same `pp`; one without takes the following ones without `pp` of the same section and
/// group. Numbers count numbered blocks only.
[[nodiscard]] QList<Block> blocks(const QList<OutsourcedField> &fields);
/// The part of a tab id after its last "-" (the whole id without one).
[[nodiscard]] QString tabSuffix(const QString &id);
/// An address that names a picture (jpg, jpeg, png, gif, webp; any case; a query may follow).
[[nodiscard]] bool isImage(const QString &url);
/// The suggestions containing the typed text (trimmed, any case), in order, at most 40.
[[nodiscard]] QStringList suggestions(const QStringList &all, const QString &typed);
/// Where the time picker opens: the H:MM or HH:MM at the start of the text, else 08:00.
[[nodiscard]] QTime timeStart(const QString &text);
/// The text a field's value view shows for `value` (a text or a list of texts).
[[nodiscard]] QString display(const OutsourcedField &field, const QVariant &value, bool revealed);

} // namespace osform

/// The record of one outsourced worker as the server describes it (`op=form`): the identity
/// card, the tab strip, and the tab's fields in numbered blocks, sections and group cards of
/// one or two columns; in edit mode each field kind has its control. A save posts every field
/// (after the page's `hidden` values) and the server accepts or refuses it; a new record that
/// is created becomes that worker's form in its place (its opener gets true). Leaving edit mode
/// or the page with unsaved changes asks first. Loads run on `KScreen`'s tickets (an older
/// answer is dropped); a failed reload keeps the page. Closes with true when anything was
/// saved. Owned by its navigator page; UI thread.
class OutsourcedFormScreen final : public KScreen {
    Q_OBJECT
public:
    OutsourcedFormScreen(qint64 record, bool startEditing, QWidget *parent = nullptr);
    ~OutsourcedFormScreen() override;

    [[nodiscard]] qint64 record() const { return m_record; }
    [[nodiscard]] bool isNew() const { return m_record < 1; }
    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool hasChanged() const { return m_changed; }
    [[nodiscard]] int tabIndex() const { return m_tab; }
    [[nodiscard]] QString saveError() const { return m_saveError; }
    [[nodiscard]] const std::optional<OutsourcedFormPage> &page() const { return m_data; }
    /// The stored value of a field: a text, or a list of texts for "checks".
    [[nodiscard]] QVariant value(const QString &name) const { return m_values.value(name); }
    /// The page's text for `key`, or the key.
    [[nodiscard]] QString t(const QString &key) const;
    [[nodiscard]] bool can(std::string_view right) const;
    /// The `fields` map a save sends now.
    [[nodiscard]] kjson::Object formFields() const;

    void setTab(int index);
    void startEditing();
    /// Stores a field's value and marks the form changed (a rebuild follows).
    void set(const QString &name, const QVariant &value);
    /// Typing in a text control: stores without a rebuild.
    void setText(const QString &name, const QString &text);
    void toggleRevealed(const QString &name);
    QCoro::Task<void> save();
    /// A record action: "delete" and "transfer_to_staff" ask first and close the form with
    /// true when taken; another verb reloads.
    QCoro::Task<void> action(QString verb);
    /// The identity QR code of the worker in a dialog.
    QCoro::Task<void> showQr();
    /// The more-actions entries shown now: value and text.
    [[nodiscard]] QList<std::pair<QString, QString>> menuEntries() const;
    void chooseMenuEntry(const QString &value);
    /// "create_linked_user" or "open_linked_user", by whether the identity has a linked user.
    [[nodiscard]] QString linkedUserText() const;
    QCoro::Task<void> cancelEdit();
    /// The back action: asks first while unsaved changes are open, then closes with the result.
    QCoro::Task<void> leave();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initValues(const QList<OutsourcedTab> &tabs);
    void render();
    void close(QVariant result);
    [[nodiscard]] QList<OutsourcedTab> tabs() const;
    [[nodiscard]] bool isWide() const;
    QWidget *identityCard();
    [[nodiscard]] QString web(std::string_view key) const;
    QWidget *tabBar(const QList<OutsourcedTab> &tabs);
    QWidget *tabBody(const OutsourcedTab &tab, bool wide);
    QWidget *ppBlock(const osform::Block &block, bool wide);
    QWidget *sectionBlock(const osform::Block &block, bool wide, const QString &tabLabel);
    QWidget *grid(const QList<OutsourcedField> &fields, bool twoColumns);
    QWidget *field(const OutsourcedField &field);
    QWidget *displayView(const OutsourcedField &field);
    QWidget *input(const OutsourcedField &field);
    QWidget *textInput(const OutsourcedField &field, const QString &kind);
    QWidget *pickBox(const OutsourcedField &field, bool date);
    QWidget *chips(const OutsourcedField &field, bool multiple);
    [[nodiscard]] QString controlText(const QString &name);

    qint64 m_record;
    std::optional<OutsourcedFormPage> m_data;
    bool m_editing;
    bool m_dirty = false;
    bool m_busy = false;
    bool m_changed = false;
    bool m_closing = false;
    bool m_backHandled = false;
    bool m_wideShown = false;
    int m_tab = 0;
    QString m_saveError;
    QMap<QString, QVariant> m_values;
    /// The texts of the text controls, taken on first use; typing and a new answer change them.
    QMap<QString, QString> m_controls;
    QSet<QString> m_revealed;

    KScreenFrame m_frame;
    QPointer<QWidget> m_ai;
};

/// The fields of a block in one or two columns: two when allowed and the grid is at least 560
/// wide, each (width − 24) / 2 except "textarea" and "checks", which take the whole width; 24
/// across and 16 down between fields. UI thread.
class OsFormGrid final : public QWidget {
    Q_OBJECT
public:
    OsFormGrid(bool twoColumns, QWidget *parent = nullptr);
    /// Adds a field's widget; `full` takes the whole width.
    void addField(QWidget *field, bool full);
    [[nodiscard]] int columns() const { return columnsAt(width()); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] int columnsAt(int width) const;
    int place(int width, bool apply) const;

    bool m_two;
    QList<std::pair<QPointer<QWidget>, bool>> m_fields;
};
