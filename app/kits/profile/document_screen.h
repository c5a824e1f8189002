#pragma once

#include "kits/profile/profile.h"

#include <QHash>
#include <QSet>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QScrollArea;

namespace velmar_profile {

/// One document of the profile: its status and notices, a picture tile per side and its form.
/// Capturing a side uploads it at once and fills the form from the server's reading; submitting
/// sends the checked values for review and closes the page with true. A page of the navigator
/// it is pushed on; back is refused while it works. UI thread; answers that arrive after it
/// closed are dropped.
class DocumentScreen final : public QWidget {
    Q_OBJECT
public:
    DocumentScreen(ProfileCtx ctx, DocRecord doc, bool readOnly, QWidget *parent = nullptr);
    ~DocumentScreen() override;

    [[nodiscard]] bool canSubmit() const;
    [[nodiscard]] const std::optional<QString> &busyText() const { return m_busy; }
    /// The editor of field `key`, or null.
    [[nodiscard]] QLineEdit *editor(const QString &key) const { return m_editors.value(key); }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> capture(QString side);
    QCoro::Task<void> submit();
    QCoro::Task<void> pickDate(QString key);
    void rebuild();
    void markChanged();
    void setBusy(std::optional<QString> text);
    QWidget *fieldInput(const DocField &field, QWidget *parent);
    QWidget *sideTile(const QString &side, QWidget *parent);

    ProfileCtx m_ctx;
    DocRecord m_doc;
    bool m_readOnly;
    QList<QString> m_order;
    QHash<QString, QLineEdit *> m_editors;
    QSet<QString> m_sentSides;
    QSet<QString> m_readKeys;
    QHash<QString, QString> m_localSides;
    std::optional<QString> m_busy;
    std::optional<QString> m_note;
    bool m_changed = false;
    bool m_guarded = false;

    QScrollArea *m_scroll = nullptr;
    QPushButton *m_submit = nullptr;
    QWidget *m_overlay = nullptr;
    QLabel *m_overlayText = nullptr;
};

} // namespace velmar_profile
