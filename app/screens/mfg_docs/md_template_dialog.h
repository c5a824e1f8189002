#pragma once

#include "core/json.h"
#include "screens/mfg_docs/model/md_templates_page.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QVBoxLayout;

/// The template manager of one document kind ("dn" or "inv"), an in-window dialog 580 wide: the
/// active workbook with the placeholders found in it (known and unknown), view as PDF, download,
/// upload of a new .xlsx (at most 8 MiB, checked before any request), disable, the last draft,
/// the sample workbook, earlier templates to activate again and the placeholders to copy.
///
/// Every change goes through one save path: busy meanwhile (back, Esc and every button but the
/// copy buttons refused), then the server's message (red for a failure), a fresh templates load,
/// and the change callback, after failures too. Answers that arrive after the dialog closed
/// change nothing. Owned by its overlay; UI thread.
class MdTemplateDialog final : public QWidget {
    Q_OBJECT
public:
    MdTemplateDialog(QString kind, QString webUrl, std::function<void()> changed,
                     QWidget *parent = nullptr);
    ~MdTemplateDialog() override;

    /// Shows the dialog over `screen`; completes when it closed, true when a save was tried.
    static QCoro::Task<bool> show(QWidget *screen, QString kind, QString webUrl);

    /// The part of a template's name after its last "/" or "\".
    [[nodiscard]] static QString baseName(const QString &name);
    /// The file name of a template file: for "preview" the base name with ".pdf" in place of
    /// its last extension, else the base name.
    [[nodiscard]] static QString fileName(const QString &name, const QString &mode);

    [[nodiscard]] const std::optional<MdTemplatesPage> &answer() const { return m_answer; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool isError() const { return m_error; }
    [[nodiscard]] QString message() const { return m_message; }

    /// Loads the templates again (the error pane's retry).
    void reload();
    QCoro::Task<void> enable(qint64 id, QString name);
    QCoro::Task<void> disable(qint64 id, QString message);
    QCoro::Task<void> upload();
    QCoro::Task<void> file(MdTemplateFile entry, QString mode);

private:
    QCoro::Task<void> load();
    using Action = std::function<QCoro::Task<kjson::Object>()>;
    QCoro::Task<void> save(Action action);
    void setMessage(const QString &message, bool error);
    void render();
    [[nodiscard]] QWidget *details(const MdTemplatesPage &answer);

    QString m_kind;
    QString m_webUrl;
    std::function<void()> m_changed;
    std::optional<MdTemplatesPage> m_answer;
    bool m_loading = true;
    bool m_failed = false;
    bool m_busy = false;
    bool m_error = false;
    QString m_message;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
};

/// The address of a kind's template manager on the web, from the documents page's address text
/// (`web_url` for a delivery note, `settings_url` for an invoice): a delivery note's with the
/// query `tpl` = "1" (other parameters kept), an invoice's unchanged; "" when the text is no
/// address with a host.
[[nodiscard]] QString mdTemplateWebUrl(const QString &kind, const QString &text);
