#pragma once

#include "screens/meetings/model/meetings_page.h"
#include "ui/runtime/screen.h"

/// One meeting as its list page described it: status, date and time, countdown, room, client,
/// person in charge, participants tinted by their answer, supplies, description and its links
/// (the online meeting, the web page; both only through the trusted-link opener). It keeps no
/// state and never loads: the list hands it the entry and the page's texts.
///
/// Owned by its navigator page; UI thread.
class MeetingDetailScreen final : public KScreen {
    Q_OBJECT
public:
    MeetingDetailScreen(MeetingRecord meeting, MeetingLabels labels, QWidget *parent = nullptr);
    ~MeetingDetailScreen() override;

    /// The tint of a participant's answer: accepted green, tentative amber, declined red,
    /// anything else slate.
    [[nodiscard]] static QColor responseColor(const QString &response);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void build();
    [[nodiscard]] QWidget *hero() const;
    [[nodiscard]] QWidget *facts() const;
    [[nodiscard]] QWidget *people() const;
    [[nodiscard]] QWidget *needs() const;
    [[nodiscard]] QString label(const QString &key) const;

    MeetingRecord m_meeting;
    MeetingLabels m_labels;
};
