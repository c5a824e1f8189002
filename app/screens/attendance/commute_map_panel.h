#pragma once

#include "core/json.h"
#include "screens/attendance/model/commute_map_page.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class KLoadCycle;
class KLoadTicket;
class QVBoxLayout;

/// A person's commute route map (an image or a PDF) with its earlier versions, and the way to
/// attach a new file or replace the current one. The punch clock shows it for the signed-in
/// user (empty `target`), the attendance report for the person it shows. Every text comes
/// from the server's page answer (`labels`).
///
/// It loads when created, again when the host hands it another `target` (dropping what it
/// showed) or another `reloadToken` (keeping it until the new answer arrives). Loads run in the
/// panel's load cycle: answers and failures that arrive after the panel is gone, after a newer
/// load (a former `target`) or a change of language, account or workspace are dropped. A failed
/// first load shows the error pane with a retry in the panel's place; a failed reload keeps the
/// answer shown; file fetches, picks and uploads report in a snack bar. UI thread.
class CommuteMapPanel final : public QWidget {
    Q_OBJECT
public:
    /// Picks one file with one of the extensions; nothing when the user cancels.
    using FilePicker =
        std::function<QCoro::Task<std::optional<QString>>(QWidget *parent, QStringList extensions)>;

    /// The largest file accepted when the answer names none (10 MiB).
    static constexpr qint64 kDefaultMaxBytes = CommuteMapPage::kDefaultMaxBytes;

    CommuteMapPanel(QString target, QVariant reloadToken, QWidget *parent = nullptr);

    void setTarget(const QString &target);
    /// Loads again when `token` differs from the one held.
    void setReloadToken(const QVariant &token);
    [[nodiscard]] const QString &target() const { return m_target; }

    [[nodiscard]] const std::optional<CommuteMapPage> &answer() const { return m_answer; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &pickedName() const { return m_pickedName; }
    [[nodiscard]] qint64 maxBytes() const;

    /// "<base URL>/api/mobile/brisel/v1/commute_map_page.php".
    [[nodiscard]] static QString endpoint();
    /// The address of a file of the answer: the endpoint with "file=<id>" (and the workspace
    /// outside the core one), every value percent-encoded.
    [[nodiscard]] static QString fileUrl(const CommuteMapFile &file);
    /// The `history` label with every "%d" replaced by `count`.
    [[nodiscard]] static QString historyTitle(const QString &label, qsizetype count);

    /// Replaces the file picker of every panel (tests; a desktop picker service).
    static void setFilePicker(FilePicker picker);

    /// Loads the page answer as the newest load (also the retry of the error pane) and
    /// completes when it ended.
    QCoro::Task<void> load();
    /// True while a load runs.
    [[nodiscard]] bool loading() const;
    /// Asks for a file and keeps it when it is not empty and not too large.
    QCoro::Task<void> pick();
    /// Uploads the picked file.
    QCoro::Task<void> save();
    /// Opens a file of the answer by its media type.
    QCoro::Task<void> open(CommuteMapFile file);

Q_SIGNALS:
    /// The panel was rebuilt (after a load, a pick, an upload or a change of `target`).
    void rebuilt();

private:
    QCoro::Task<void> fetch(KLoadTicket ticket);
    void rebuild();
    [[nodiscard]] const CommuteMapLabels &labels() const;
    [[nodiscard]] QWidget *preview(const CommuteMapFile &file, int height) const;
    [[nodiscard]] QWidget *fileRow(const CommuteMapFile &file, const QString &key, bool current);
    void fail(std::exception_ptr error);
    void zoom(const CommuteMapFile &file);

    QString m_target;
    QVariant m_reloadToken;
    std::optional<CommuteMapPage> m_answer;
    KLoadCycle *m_cycle = nullptr;
    bool m_busy = false;
    QString m_pickedPath;
    QString m_pickedName;
    bool m_historyOpen = false;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
};
