#pragma once

#include "core/json.h"
#include "viewers/viewer_strings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QScrollArea;
class QVBoxLayout;

/// "<workspace base URL>/api/mobile/brisel/v1/file_viewer_info.php": the materials linked to
/// a drawing's attachment.
[[nodiscard]] QString kViewerInfoUrl();

/// One material lookup, running or finished. `result` is the server's answer, or none for an
/// answer with `ok` false and for any failure.
class KViewerInfoEntry final : public QObject {
    Q_OBJECT
public:
    bool finished = false;
    std::optional<kjson::Object> result;
Q_SIGNALS:
    void settled();
};

/// The material lookup of the drawing and 3D viewers' information panel: one request per
/// attachment, shared by every panel that shows it, kept for the rest of the session. Entries
/// are keyed by workspace, user and attachment and all forgotten at sign-out; a failed lookup is
/// asked again only by a panel built more than 60 s after the failure. UI thread only.
class KViewerInfoLookup final {
public:
    using Entry = KViewerInfoEntry;

    /// The GET behind a lookup: attachment id → the server's JSON object.
    using Fetch = std::function<QCoro::Task<kjson::Object>(qint64 attachmentId)>;

    KViewerInfoLookup() = delete;

    /// The lookup of `attachmentId` (greater than 0) for the signed-in user of the current
    /// workspace: the shared one when there is one, else a new one that starts at once.
    [[nodiscard]] static std::shared_ptr<Entry> load(qint64 attachmentId);
    /// The outcome of the last finished lookup of `attachmentId` (outer none: none finished).
    [[nodiscard]] static std::optional<std::optional<kjson::Object>> done(qint64 attachmentId);
    /// Forgets every lookup; running ones finish without leaving a trace.
    static void clear();

    /// The process-wide fetch (default: `KApi::get` of `kViewerInfoUrl` with "aid").
    [[nodiscard]] static const Fetch &fetch();
    /// Replaces the fetch; an empty function puts the default back.
    static void setFetch(Fetch fetch);
    /// Replaces the clock failures are timed by (milliseconds, monotonic); an empty function
    /// puts the steady clock back.
    static void setClock(std::function<qint64()> clock);
};

/// A measure for display: `value` as text, and when it reads as a number, whole numbers without
/// decimals, others with 2 decimals below 10 and 1 from 10 on ("," as the decimal sign in
/// Portuguese); then a space and `unit`. Empty `value` gives empty.
[[nodiscard]] QString vwMeasure(const QString &value, const QString &unit, const QString &lang);

/// A label and value row: the label in a fixed 110-px column, small and grey; the value beside
/// it, darker and semi-bold, wrapping; both at the top ("vw-kv-label", "vw-kv-value").
class VwKv final : public QWidget {
    Q_OBJECT
public:
    VwKv(const QString &label, const QString &value, QWidget *parent = nullptr);

    /// Shows `label` and `value` in place of the texts shown.
    void setTexts(const QString &label, const QString &value);

private:
    QLabel *m_label;
    QLabel *m_value;
};

/// A section heading: small extra-bold letters, slightly spaced, more room above than below.
class VwSectionTitle final : public QWidget {
    Q_OBJECT
public:
    explicit VwSectionTitle(const QString &text, QWidget *parent = nullptr);
};

/// One material linked to a drawing: a light bordered card ("vw-info-mat-" + material_id)
/// with its photo, its name ("—" without one) and its facts, each row left out when empty.
class VwMaterialCard final : public QWidget {
    Q_OBJECT
public:
    VwMaterialCard(const kjson::Object &material, const ViewerStrings &texts,
                   QWidget *parent = nullptr);
};

/// The information panel of the drawing and 3D viewers ("vw-info"): the file's name, the facts
/// of the current selection and the materials linked to the attachment. When its selection
/// changes, the viewer shows the new facts in place (`setSelection`) or builds a new panel; the
/// material lookup is shared, so a rebuild shows the last result at once and makes no further
/// request.
class ViewerInfoPanel final : public QWidget {
    Q_OBJECT
public:
    ViewerInfoPanel(QString fileName, std::optional<qint64> attachmentId, ViewerStrings texts,
                    QList<std::pair<QString, QString>> selection, QWidget *parent = nullptr);

    /// Shows the facts of `selection` in place of those shown, as a panel built with them
    /// shows them (scrolled to the top): the rows that stay take the new texts, the others are
    /// removed or added; the file and the materials stay as they are.
    void setSelection(const QList<std::pair<QString, QString>> &selection);

private:
    void showMaterials(const std::optional<kjson::Object> &answer);
    void replaceMaterials(QWidget *content);
    /// Puts `row` after the selection's rows shown.
    void addSelectionRow(QWidget *row);

    ViewerStrings m_texts;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
    QList<VwKv *> m_rows;
    QWidget *m_nothingSelected = nullptr;
    QWidget *m_materialTitle = nullptr;
    QVBoxLayout *m_materials = nullptr;
    QWidget *m_materialContent = nullptr;
};
