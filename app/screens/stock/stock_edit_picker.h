#pragma once

#include "core/json.h"
#include "screens/stock/model/stock_edit_page.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

class KLoadCycle;
class KLoadTicket;
class KLoading;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

/// The words of a failed call of the stock edit form or its picker: the server's as
/// `kFailureText` gives them, a client failure's own message, else the common error.
[[nodiscard]] QString stockEditFailureText(const std::exception_ptr &failure);

/// The rows of the stock picker: a row's name is its title, under it its subtitle. UI thread.
class StockEditPickerModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { SubtitleRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] const QList<StockEditPickRow> &rows() const { return m_rows; }
    void clear();
    void append(const QList<StockEditPickRow> &rows);

private:
    QList<StockEditPickRow> m_rows;
};

/// The stock edit form's picker dialog for catalog entries ("catalog"), existing items
/// ("existing") or photo suggestions ("photos"): a search field, the rows of the edit
/// endpoint's options (20 a page, "load more" while the server has more) and a cancel
/// button. Choosing a row closes the dialog (`KOverlayHost::close`) with the row as a
/// `StockEditPickRow`; cancel closes it with no result.
///
/// Every load runs in the dialog's load cycle: an answer of an older load that arrives after a
/// newer load started (or after a change of language, account or workspace) is dropped. A
/// failed load shows its text above the rows, which stay. Owned by its overlay; UI thread;
/// nothing of a load is touched once the dialog is gone.
class StockEditPicker final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 620;

    StockEditPicker(qint64 id, QString kind, QString title, QString cancelLabel,
                    QWidget *parent = nullptr);

    [[nodiscard]] const QList<StockEditPickRow> &items() const { return m_model->rows(); }
    [[nodiscard]] bool loading() const;
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }

    /// Loads the first page for the search text, or with `next` the page after the rows held.
    /// Completes when that load ended.
    QCoro::Task<void> load(bool next = false);
    /// Closes the dialog with the row at `index`.
    void choose(int index);

    [[nodiscard]] QSize sizeHint() const override { return {kWidth, kHeight}; }

Q_SIGNALS:
    /// A load ended (answered, failed, or dropped as outdated).
    void settled();

private:
    QCoro::Task<void> fetch(KLoadTicket ticket, bool next);
    void refresh();
    void search();

    qint64 m_id;
    QString m_kind;
    StockEditPickerModel *m_model = nullptr;
    KLoadCycle *m_cycle = nullptr;
    bool m_hasMore = false;
    std::optional<QString> m_error;

    QLineEdit *m_search = nullptr;
    QLabel *m_errorLabel = nullptr;
    QListView *m_list = nullptr;
    KLoading *m_spinner = nullptr;
    QPushButton *m_more = nullptr;
};
