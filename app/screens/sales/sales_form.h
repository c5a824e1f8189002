#pragma once

#include "core/json.h"
#include "screens/sales/model/sales_revenue_page.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class KActionButton;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

/// What the sales revenue screen gives one of its two forms.
struct SalesFormInput {
    QList<QPair<QString, QString>> serviceChoices; ///< the page's service choices
    QList<QPair<QString, QString>> calcChoices;    ///< the page's calculation choices
    QHash<QString, QList<SalesStaffMember>> staff; ///< the page's people by source
    kjson::Object record;                          ///< the row being edited, or the page's defaults
    std::function<QString(const QString &)> t;     ///< the page's labels
    std::function<void(kjson::Object)> post;       ///< the screen's post
    bool fixed = false;                            ///< a fixed cost instead of a sales setting
    std::function<void()> cancel;                  ///< only while a row is being edited
    QString identity;                              ///< "s-" or "f-" and the form generation
};

/// The form of one sales setting (service, calculation, unit price, standard hours, target
/// staff, period, status, memo) or, in its fixed-cost mode, of one fixed cost of the month
/// (label, amount, status, memo). It starts from its record, checks its fields on save (each
/// failing field shows its own label under it) and hands the action to the screen's post
/// without waiting. The screen makes a new form whenever its identity changes; while the
/// identity stays, the form keeps its input. Half-width controls stand two by two from 600
/// px of width. Owned by its panel; UI thread.
class SalesForm final : public QWidget {
    Q_OBJECT
public:
    explicit SalesForm(SalesFormInput input, QWidget *parent = nullptr);

    [[nodiscard]] const QString &identity() const { return m_in.identity; }
    [[nodiscard]] bool isFixed() const { return m_in.fixed; }
    /// While busy every field, select and button is disabled.
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }

    [[nodiscard]] QString service() const { return m_service; }
    [[nodiscard]] QString calc() const { return m_calc; }
    [[nodiscard]] QString worker() const { return m_worker; }
    [[nodiscard]] QString status() const { return m_status; }
    /// The text of the field `key` as typed.
    [[nodiscard]] QString text(const QString &key) const;
    /// The worker choices now: the empty key (all staff) first.
    [[nodiscard]] QStringList workerKeys() const;
    /// "card" or "posting": whose staff the target select lists.
    [[nodiscard]] QString staffSource() const;
    /// The shown error of the field `key` (empty when it passed).
    [[nodiscard]] QString errorOf(const QString &key) const;

    void chooseService(const QString &key);
    void chooseCalc(const QString &key);
    void chooseWorker(const QString &key);
    void chooseStatus(const QString &key);
    /// Checks the fields and posts; false when a field failed (nothing is posted).
    bool save();
    /// The user changed a field or a choice since the form was made or last saved: a reload
    /// of the screen keeps such a form as it is.
    [[nodiscard]] bool isEdited() const { return m_edited; }
    /// The screen took this form's post: the next reload makes it afresh.
    void markSaved() { m_edited = false; }

    static constexpr int kTwoColumnsFrom = 600;
    static constexpr int kLabelLimit = 191;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Field {
        QString key;
        QString label;
        bool date = false;
        bool number = false;
        bool required = false;
        QLineEdit *line = nullptr;
        QPlainTextEdit *note = nullptr;
        QToolButton *calendar = nullptr;
        QLabel *error = nullptr;
    };
    struct Control {
        QWidget *widget;
        bool half;
    };

    QWidget *addField(const QString &key, const QString &label, bool date, bool number,
                      bool required);
    QComboBox *addSelect(const QString &key, const QString &label);
    void fillSelect(QComboBox *box, const QString &key,
                    const QList<QPair<QString, QString>> &choices, const QString &value);
    void refreshWorkers();
    void place();
    QCoro::Task<void> pickDate(QString key);
    [[nodiscard]] QString recordText(const char *key) const;

    SalesFormInput m_in;
    bool m_busy = false;
    bool m_two = false;
    QString m_service;
    QString m_calc;
    QString m_worker;
    QString m_status;
    QList<QPair<QString, QString>> m_serviceChoices;
    QList<QPair<QString, QString>> m_calcChoices;
    QHash<QString, Field> m_fields;
    QList<Control> m_controls;
    QGridLayout *m_grid = nullptr;
    QComboBox *m_serviceBox = nullptr;
    QComboBox *m_calcBox = nullptr;
    QComboBox *m_workerBox = nullptr;
    QComboBox *m_statusBox = nullptr;
    KActionButton *m_save = nullptr;
    KActionButton *m_cancel = nullptr;
    bool m_filling = false;
    bool m_edited = false;
};
