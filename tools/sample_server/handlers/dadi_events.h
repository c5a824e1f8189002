#pragma once

// What the office events share with the floor's printing: the tasks an event's printed
// documents list.
#include "sample_lang.h"
#include "sample_server.h"

#include <QList>
#include <QString>

/// One task of an event's run sheet as the printed documents list it.
struct KSampleEventTask {
    /// "dd/MM HH:mm" of its start, "" for a task without a time.
    QString when;
    QString title;
    /// "pending", "done" or "cancelled".
    QString status;
};

/// The tasks of phase `phase` of event `id` as the events page holds them now (its changes
/// included), titled in `lang`, in the run sheet's order; none for an unknown event or phase.
[[nodiscard]] QList<KSampleEventTask> kSampleEventTasks(KSampleServer &server, int id,
                                                        const QString &phase, KSampleLang lang);
/// The name of an event's phase ("setup", "show", "teardown") in `lang`; another phase as it
/// stands.
[[nodiscard]] QString kSampleEventPhaseName(const QString &phase, KSampleLang lang);
