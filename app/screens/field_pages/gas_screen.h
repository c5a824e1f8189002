#pragma once

#include "screens/field_pages/common.h"
#include "screens/field_pages/model/gas_page.h"

#include <QDate>
#include <QImage>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class HidScanTarget;
class KSearchField;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace area::field_pages {

/// The public address a cylinder's QR code holds: the workspace's base URL +
/// "/gas_cylinders_public?cylinder_id=<id>".
[[nodiscard]] QString gasPublicUrl(qint64 id);
/// The cylinder id a read address names: its `cylinder_id` query value when the text parses as
/// an address and the value as a 64-bit integer; else 0.
[[nodiscard]] qint64 gasIdOfCode(const QString &text);

/// One cylinder inside the gas cylinder page: its header and last use, the form that logs a use
/// (where, who, which day, a note), "empty now" while in use, and its recent uses. The page hands
/// every new answer to the same view (`setPayload`), so the chosen place, person and day, the
/// search and the note survive reloads. Posts go to the gas page; a success reloads the page
/// through `reload`. Owned by the page; UI thread.
class GasDetail final : public QWidget {
    Q_OBJECT
public:
    GasDetail(std::function<QCoro::Task<void>()> reload, QWidget *parent = nullptr);

    void setPayload(const GasPage &page);

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &place() const { return m_place; }
    [[nodiscard]] qint64 takenBy() const { return m_takenBy; }
    /// The day a record posts now (`used_at`).
    [[nodiscard]] QString usedAt() const;
    /// The body a record posts now.
    [[nodiscard]] kjson::Object logBody() const;
    /// Picks `day` as the third day choice (what the date picker does).
    void pickDay(QDate day);
    /// The places offered now, as their keys.
    [[nodiscard]] QStringList offeredPlaces() const;

    /// Records a use (the confirm button).
    QCoro::Task<void> record();
    /// Asks and marks the cylinder as empty (the empty button).
    QCoro::Task<void> finish();

private:
    void repaint();
    void repaintPlaces();
    [[nodiscard]] QWidget *header() const;
    [[nodiscard]] QWidget *history() const;
    [[nodiscard]] QWidget *whenChips();
    void setBusy(bool busy);
    void updateConfirm();
    QCoro::Task<void> pickCustomDay();
    QCoro::Task<void> send(kjson::Object body, QString success);

    std::function<QCoro::Task<void>()> m_reload;
    GasPage m_page;
    bool m_started = false;
    QString m_place;
    qint64 m_takenBy = 0;
    QString m_when = QStringLiteral("today");
    std::optional<QDate> m_customDate;
    bool m_showAll = false;
    bool m_busy = false;

    QWidget *m_headHost = nullptr;
    QPushButton *m_finish = nullptr;
    KSearchField *m_search = nullptr;
    QWidget *m_placesHost = nullptr;
    QPushButton *m_showAllButton = nullptr;
    QComboBox *m_who = nullptr;
    QWidget *m_whenHost = nullptr;
    QLineEdit *m_notes = nullptr;
    QPushButton *m_confirm = nullptr;
    QWidget *m_historyHost = nullptr;
};

/// The gas cylinder page (gas_page.php): the cylinders with a count per status that filters
/// them, as rows or, from 600 px, as cards with each cylinder's QR code; or, when the server
/// answers `mode` "detail", one cylinder (`GasDetail`). A cylinder's QR address or its code,
/// read by the camera or a 2D reader, opens it on top. Further pages and the cylinder form are
/// pushed; the page reloads when a pushed cylinder page closes, and when the form closes after
/// a save. Owned by its navigator page; UI thread.
class GasScreen final : public FieldPage {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 600;
    static constexpr int kQrSide = 74;

    explicit GasScreen(qint64 id = 0, QWidget *parent = nullptr);

    [[nodiscard]] qint64 cylinderId() const { return m_id; }
    [[nodiscard]] const std::optional<GasPage> &page() const { return m_page; }
    [[nodiscard]] const QString &filter() const { return m_filter; }
    /// Taps the count tile of a status key.
    void tapStatus(const QString &key);
    /// Opens the cylinder a read code names (an address with `cylinder_id`, else a listed code).
    void readCode(const QString &text);
    [[nodiscard]] HidScanTarget *scanTarget() const { return m_target; }
    /// The detail view while one is shown.
    [[nodiscard]] GasDetail *detail() const { return m_detail; }

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] bool wide() const;
    [[nodiscard]] QWidget *list();
    [[nodiscard]] QWidget *row(const GasCylinder &cylinder);
    [[nodiscard]] QWidget *card(const GasCylinder &cylinder);
    [[nodiscard]] QWidget *newTile();
    void placeNewButton();
    void openCylinder(qint64 id);
    void openForm(qint64 id);
    QCoro::Task<void> pushCylinder(qint64 id);
    QCoro::Task<void> pushForm(qint64 id);
    QCoro::Task<void> scan();

    qint64 m_id;
    std::optional<GasPage> m_page;
    QString m_filter;
    bool m_builtWide = false;
    HidScanTarget *m_target = nullptr;
    QToolButton *m_scanButton = nullptr;
    QToolButton *m_editButton = nullptr;
    QPushButton *m_newButton = nullptr;
    QPointer<GasDetail> m_detail;
};

/// The query of the cylinder form: `view` "new" for an id below 1, else "edit" with
/// `cylinder_id`.
[[nodiscard]] kjson::Object gasFormQuery(qint64 id);

/// The cylinder form: creates (id below 1) or edits a cylinder's code, gas, size, supplier,
/// status and photo, with the choices the server offers; sizes and suppliers may be typed in
/// under "Other". It posts what is entered (multipart, the photo streamed) and closes with true
/// after a save. Owned by its navigator page; UI thread.
class GasFormScreen final : public FieldPage {
    Q_OBJECT
public:
    static constexpr const char *kOther = "__other__";

    explicit GasFormScreen(qint64 id = 0, QWidget *parent = nullptr);

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &gasType() const { return m_gasType; }
    [[nodiscard]] const QString &capacity() const { return m_capacity; }
    [[nodiscard]] const QString &supplier() const { return m_supplier; }
    [[nodiscard]] const QString &status() const { return m_status; }
    /// Takes `path` as the picked photo (what the photo button does after a pick).
    void setPhoto(const QString &path);
    /// Saves (the save button).
    QCoro::Task<void> save();

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    [[nodiscard]] QWidget *chips(const QString &name, const QString &caption,
                                 const QList<GasChoice> &choices, QString *chosen,
                                 QLineEdit *other);
    [[nodiscard]] QWidget *photoRow();
    QCoro::Task<void> pickPhoto();
    QCoro::Task<void> showThumb(QString path);
    void setBusy(bool busy);

    qint64 m_id;
    std::optional<GasFormPage> m_page;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_capacityOther = nullptr;
    QLineEdit *m_supplierOther = nullptr;
    QString m_gasType;
    QString m_capacity;
    QString m_supplier;
    QString m_status = QStringLiteral("full");
    std::optional<QString> m_photo;
    QImage m_thumb;
    bool m_busy = false;
    QPointer<QPushButton> m_save;
    QPointer<QWidget> m_photoHost;
};

} // namespace area::field_pages
