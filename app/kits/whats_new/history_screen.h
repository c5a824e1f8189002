#pragma once

#include "kits/whats_new/model.h"
#include "kits/whats_new/strings.h"
#include "ui/runtime/screen.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class VelmarWhatsNew;

/// The history of release notes: every release up to the running one, newest first, in month
/// bands, twelve at a time ("more" or reaching the end shows twelve more), under the switch
/// "show what's new after each update". Reloads the notes on opening and clears a pending
/// notice. A `KScreen` on a `KNavigator` (F5 reloads; a failed load shows the failed-load pane);
/// UI thread; its loading coroutine is dropped when the screen goes away.
class VelmarWhatsNewScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr int kStep = 12;

    explicit VelmarWhatsNewScreen(VelmarWhatsNew *whatsNew, QWidget *parent = nullptr);

    [[nodiscard]] bool isLoaded() const { return m_notes.has_value(); }
    /// The releases the screen lists (with notes, not newer than the running version).
    [[nodiscard]] QList<WhatsNewRelease> listed() const;
    [[nodiscard]] int shownCount() const;
    /// The month bands in order, as shown.
    [[nodiscard]] QStringList bandLabels() const { return m_bands; }
    /// The "more" button, or null while everything is shown.
    [[nodiscard]] QPushButton *moreButton() const { return m_more; }
    [[nodiscard]] QCheckBox *updateSwitch() const { return m_switch; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

    void showMore();

Q_SIGNALS:
    /// The list was rebuilt (loaded, more shown).
    void rebuilt();

protected:
    void showEvent(QShowEvent *event) override;
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void rebuild();
    void addHeader(QVBoxLayout *list, int count);
    QWidget *releaseRow(const WhatsNewRelease &release);
    QWidget *itemRow(const WhatsNewItem &item);
    void prefetch();
    void moreIfAtEnd();

    QPointer<VelmarWhatsNew> m_whatsNew;
    std::optional<WhatsNewData> m_notes;
    QString m_core;
    bool m_optedOut = false;
    int m_shown = kStep;
    QString m_lang;
    WhatsNewStrings m_s;
    QStringList m_bands;
    bool m_noticeDismissed = false;
    bool m_moreQueued = false;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QWidget *m_loading = nullptr;
    QPushButton *m_more = nullptr;
    QCheckBox *m_switch = nullptr;
};
