#pragma once

#include "core/json.h"
#include "screens/meetings/model/schedule_poll_page.h"
#include "ui/runtime/screen.h"

#include <QPointer>

#include <array>
#include <optional>

class KAppBar;
class KLoading;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

/// One scheduling poll: its header with status and facts, the decision once there is one, the
/// member's own answer (first, second and third choice or "any time", a comment) with the
/// controls to give or change it while voting is open, the results per option, every
/// member's answers and, for organisers, the way to their web tools. Every text is the page's
/// own (`labels`); server texts are shown plain.
///
/// Loads are numbered by `KScreen`; an accepted vote also supersedes the load in flight, so
/// a page asked for before the vote never replaces the vote's answer. A failed load (a reload
/// too) shows the failed-load pane under the bar; its retry loads again. Every applied page
/// resets the answer controls from its `me`.
///
/// Owned by its navigator page; UI thread.
class SchedulePollScreen final : public KScreen {
    Q_OBJECT
public:
    /// The comment's longest length.
    static constexpr int kCommentMax = 500;

    explicit SchedulePollScreen(qint64 poll, QString webUrl = {}, QWidget *parent = nullptr);
    ~SchedulePollScreen() override;

    [[nodiscard]] qint64 poll() const { return m_poll; }
    [[nodiscard]] const std::optional<SchedulePollPage> &page() const { return m_page; }
    [[nodiscard]] const std::array<qint64, 3> &choices() const { return m_choices; }
    [[nodiscard]] bool anytime() const { return m_anytime; }
    [[nodiscard]] QString comment() const { return m_comment; }
    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    /// The poll's own web address when trusted, else the one the screen was opened with.
    [[nodiscard]] QString webUrl() const;

    /// The member's actions, as the controls run them. `rank` is 1, 2 or 3.
    void setChoice(int rank, qint64 optionId);
    void setAnytime(bool anytime);
    void setComment(const QString &comment);
    /// Checks the choices and sends the vote; nothing while a vote is on its way.
    QCoro::Task<void> submit();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void apply(SchedulePollPage page);
    void render();
    void renderBar();
    void updateBusy();
    [[nodiscard]] QString l(std::string_view key) const;
    void toast(const QString &text);

    [[nodiscard]] QWidget *header(const SchedulePollInfo &poll) const;
    [[nodiscard]] QWidget *decided(const SchedulePollDecision &decision) const;
    [[nodiscard]] QWidget *myAnswer(const SchedulePollMe &me);
    [[nodiscard]] QComboBox *select(int rank);
    [[nodiscard]] QWidget *results() const;
    [[nodiscard]] QWidget *optionRow(const SchedulePollResult &option, qint64 membersCount) const;
    [[nodiscard]] QWidget *members() const;
    [[nodiscard]] QWidget *memberRow(const SchedulePollMember &member, int index) const;
    [[nodiscard]] QWidget *organizer() const;

    qint64 m_poll;
    QString m_givenWebUrl;
    std::optional<SchedulePollPage> m_page;
    bool m_submitting = false;
    std::array<qint64, 3> m_choices{0, 0, 0};
    bool m_anytime = false;
    QString m_comment;

    KAppBar *m_bar = nullptr;
    QToolButton *m_webButton = nullptr;
    QStackedLayout *m_body = nullptr;
    KLoading *m_loadingView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPointer<QWidget> m_content;
    // The answer controls of the page now shown (they go with its content).
    std::array<QPointer<QComboBox>, 3> m_selects;
    QPointer<QCheckBox> m_anytimeBox;
    QPointer<QPlainTextEdit> m_commentEdit;
    QPointer<QLabel> m_commentCount;
    QPointer<QPushButton> m_submitButton;
    QPointer<KLoading> m_submitSpinner;
};
