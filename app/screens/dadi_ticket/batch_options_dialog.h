#pragma once

#include "core/json.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/model/batch_page.h"

#include <QHash>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QVBoxLayout;

/// A small label of a work-order code (12 px bold): white with a pale blue border and dark blue
/// text, or, muted, light grey with grey struck-through text. Plain text.
[[nodiscard]] QWidget *dadiBatchTag(const QString &text, bool muted, QWidget *parent = nullptr);

/// The second step of a batch action on planned demands: after the worker scanned their badge
/// it asks the station endpoint which process steps the action ("start", "pause", "end") can
/// reach for which work orders (`DadiBatchOptions`), lets the worker choose one, applies it to
/// all the ids and shows what was done and what was skipped (`DadiBatchResult`). Every text is
/// one of the server's batch texts (a missing one reads "").
///
/// Closes with true only from the result's close button; the cross and the back buttons close
/// it with false, back with no answer. Requests go through `DadiApi::postForm`; every await
/// checks the dialog is still there. Owned by its overlay; UI thread.
class DadiBatchDialog final : public QWidget {
    Q_OBJECT
public:
    using CodeOf = std::function<QString(qint64)>;

    DadiBatchDialog(DadiApi &api, QHash<QString, QString> texts, QString kind, QList<qint64> ids,
                    QString operatorPayload, CodeOf code, QWidget *parent = nullptr);

    /// Shows the dialog over `context`'s window (a click outside does not close it); true when
    /// it closed from the result.
    static QCoro::Task<bool> open(QWidget *context, DadiApi &api, QHash<QString, QString> texts,
                                  QString kind, QList<qint64> ids, QString operatorPayload,
                                  CodeOf code);

    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool applying() const { return m_applying; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] const QString &chosen() const { return m_chosen; }
    [[nodiscard]] const std::optional<DadiBatchResult> &result() const { return m_result; }
    /// Chooses an option by its step key when it can be chosen.
    void choose(const QString &stepKey);
    QCoro::Task<void> apply();

private:
    [[nodiscard]] QString t(const char *key) const
    {
        return m_texts.value(QString::fromLatin1(key));
    }
    [[nodiscard]] DadiPairs formOf(const QString &action, const QString &stepKey) const;
    QCoro::Task<void> loadOptions();
    void render();
    [[nodiscard]] QWidget *buildChoice(QWidget *parent);
    [[nodiscard]] QWidget *buildResult(QWidget *parent);

    DadiApi &m_api;
    QHash<QString, QString> m_texts;
    QString m_kind;
    QList<qint64> m_ids;
    QString m_payload;
    CodeOf m_code;

    bool m_loading = true;
    bool m_applying = false;
    std::optional<QString> m_error;
    QString m_operatorName;
    QList<DadiBatchOption> m_options;
    QString m_chosen;
    std::optional<DadiBatchResult> m_result;

    QVBoxLayout *m_body = nullptr;
    QPointer<QWidget> m_view;
    QWidget *m_close = nullptr;
};
