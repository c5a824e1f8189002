#pragma once

#include "core/json.h"
#include "ui/kit/tappable.h"
#include "viewers/viewer_item.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QVBoxLayout;

/// The texts of the case files views in one language: the seven codes, "ja" as "jp", any
/// other code as "en"; a text missing in the language falls back as the interface texts do
/// (to Portuguese, then to the Japanese the area's text data declares), a key without a text
/// gives itself. Value type.
class GyoumuFilesStrings final {
public:
    explicit GyoumuFilesStrings(QString lang);
    [[nodiscard]] QString t(const QString &key) const;
    /// `t(key)` with every "{name}" replaced by its value's text form.
    [[nodiscard]] QString f(const QString &key, const QList<QPair<QString, QString>> &values) const;
    [[nodiscard]] const QString &lang() const { return m_lang; }

private:
    QString m_lang;
};

/// The tone of a file: its colour and the name of its icon.
struct GyoumuFileTone {
    QColor color;
    QString icon;
};
/// Drawings (dxf, dwg) blue, PDF red, 3D models violet, images green, anything else slate.
[[nodiscard]] GyoumuFileTone gyoumuFileTone(const kjson::Object &file);

/// The viewer item of a case file: `pieceDrawingItem` when it opens from its own `open_url`,
/// else `projectFileItem` of its id, name, ticket, size and date label.
[[nodiscard]] KViewerItem gyoumuFileItem(const kjson::Object &file);

/// Pushes the viewer for the openable files (`id` and `ticket_id` at least 1), starting at
/// the tapped one (the first when it was dropped); completes when the viewer is closed, at
/// once when nothing can be shown.
QCoro::Task<void> openGyoumuFiles(QWidget *context, QList<kjson::Object> files, int index,
                                  QString lang, QString label);

/// Files grouped by their trimmed `process_label`, groups and files in the order they come.
[[nodiscard]] QList<QPair<QString, QList<kjson::Object>>>
gyoumuGroupByProcess(const QList<kjson::Object> &files);

/// One file as a chip in its tone: icon, name and the extension badge. The chip asks for the
/// whole name and may be narrowed to its row's width; the name is cut only when it does not fit
/// the width the chip was given. Owned by its parent; UI thread.
class GyoumuFileChip final : public KTappable {
    Q_OBJECT
public:
    GyoumuFileChip(kjson::Object file, std::function<void()> onTap, bool large,
                   QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] const kjson::Object &file() const { return m_file; }
    /// The name as drawn at the chip's present width (cut with "…" only when it does not fit).
    [[nodiscard]] QString shownName() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QString name() const;
    /// Everything but the name: padding, icon and gap, and the badge with its gap.
    [[nodiscard]] int frameWidth() const;
    kjson::Object m_file;
    bool m_large;
};

/// The chips of some files followed by `trailing` views, wrapping 6 apart; a chip opens the
/// viewer on these files at its own. Owned by its parent; UI thread.
class GyoumuFileChips final : public QWidget {
    Q_OBJECT
public:
    GyoumuFileChips(QList<kjson::Object> files, QString lang, QString label, bool large,
                    QList<QWidget *> trailing = {}, QWidget *parent = nullptr);
    [[nodiscard]] QList<GyoumuFileChip *> chips() const;
};

/// The files of a business case by product, material and process, with linking for users who
/// may edit. Loads when created; an answer without products, a 403 or a 404 hide it whole.
/// Owned by its host page; UI thread. Answers arriving after it is gone are dropped.
class GyoumuCaseFilesSection final : public QWidget {
    Q_OBJECT
public:
    /// `header`: shown above the content (taken over), or null.
    GyoumuCaseFilesSection(qint64 id, QString lang, QWidget *header = nullptr,
                           QWidget *parent = nullptr);
    ~GyoumuCaseFilesSection() override;

    /// Loads again (the retry button, and after a failed change).
    void reload();

    [[nodiscard]] bool hidden() const { return m_hidden; }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool hasModel() const { return m_model.has_value(); }
    [[nodiscard]] const kjson::Object *model() const { return m_model ? &*m_model : nullptr; }

    /// Posts one change ("material_set", "process_set", "process_unlink" with their fields).
    void post(kjson::Object fields);

    /// The endpoint's address.
    [[nodiscard]] static QString url();

Q_SIGNALS:
    /// A load or a change was handled (shown, hidden or failed).
    void settled();

private:
    QCoro::Task<void> fetch(int seq);
    QCoro::Task<void> runPost(kjson::Object fields);
    void apply(const kjson::Object &answer);
    void rebuild();
    QWidget *productBox(const kjson::Object &product);
    QWidget *row(const QString &title, const QString &subtitle, bool greyed,
                 const QList<kjson::Object> &files, QList<QWidget *> buttons);
    QWidget *addButton(const QString &key, const QString &title, QList<qint64> linked,
                       std::function<kjson::Object(QList<qint64>)> makeFields);
    [[nodiscard]] QList<kjson::Object> filesOf(const kjson::Object &entry) const;
    [[nodiscard]] QList<kjson::Object> caseFiles() const;
    [[nodiscard]] bool canEdit() const;

    qint64 m_id;
    GyoumuFilesStrings m_strings;
    QPointer<QWidget> m_header;
    std::optional<kjson::Object> m_model;
    bool m_hidden = false;
    bool m_failed = false;
    bool m_busy = false;
    int m_seq = 0;
    QVBoxLayout *m_body = nullptr;
};

/// One product of the section: product line, materials and processes, side by side when the
/// width inside its padding is at least 760. Owned by the section; UI thread.
class GyoumuProductBox final : public QWidget {
    Q_OBJECT
public:
    GyoumuProductBox(const QString &line, QWidget *materials, QWidget *processes,
                     QWidget *parent = nullptr);
    [[nodiscard]] bool sideBySide() const { return m_side; }
    static constexpr int kPadding = 14;
    static constexpr int kSideBySide = 760;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(bool side);
    class QBoxLayout *m_columns;
    QWidget *m_materials;
    QWidget *m_processes;
    bool m_side = false;
};
