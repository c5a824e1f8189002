#pragma once

// The face of the AI views kit: the AI screens' source, the knowledge graph, the knowledge
// galaxy and the operations map, and the toolkit the AI office view builds on (ai_kit.h: frame
// clock, label cache, helpers, canvas and view surface).

#include "kits/tv_frame/tv_frame.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

/// The data of the AI views: one endpoint, addressed by screen and call names.
class AiScreenSource {
public:
    virtual ~AiScreenSource() = default;
    /// The answer of `call` of `screen` in `lang`; the members of `extra` go with it and
    /// replace a member of the same name.
    virtual QCoro::Task<kjson::Object> get(QString screen, QString call, QString lang,
                                           std::optional<kjson::Object> extra = std::nullopt) = 0;
};

/// What a source of the AI views may offer beyond `get`: posts to the server and a small store
/// of the view's local settings. The AI office view uses them only when its source implements
/// this interface as well (found with `dynamic_cast`). UI thread; failures are exceptions.
class AiScreenExtras {
public:
    virtual ~AiScreenExtras() = default;
    /// Posts `body` as the call `call` in `lang`; the server's answer.
    virtual QCoro::Task<kjson::Object> post(QString call, QString lang, kjson::Object body) = 0;
    /// The setting stored under `key`; none when nothing is stored.
    virtual QCoro::Task<std::optional<QString>> prefGet(QString key) = 0;
    /// Stores `value` under `key`; completes once the store holds it.
    virtual QCoro::Task<void> prefSet(QString key, QString value) = 0;
};

/// The knowledge graph view (a `VuridudGraphView`) over `source` in `lang` on `host`. The caller
/// owns the widget.
[[nodiscard]] QWidget *vaduGraphView(AiScreenSource *source, const QString &lang,
                                     const VaduHost &host, QWidget *parent);
/// The knowledge galaxy (a `VuridudGalaxyView`) over `source` in `lang`; Esc calls the host's
/// close action. The caller owns the widget.
[[nodiscard]] QWidget *vaduGalaxyView(AiScreenSource *source, const QString &lang,
                                      const VaduHost &host, QWidget *parent);
/// Shows a card in a galaxy or graph view once its data are in, for a picture: the galaxy's
/// "star" (a click on a showcase star of its largest galaxy) or "galaxy" (the tour's shot of
/// it), the graph's "node" (a click on its most linked note, the camera flying to it) or "vault"
/// (the tour's shot of its largest brain). False for another view or look.
bool vaduAiLook(QWidget *view, const QString &look);

/// The AI operations map (the AI screens' "opsmap") for `source` in `lang` on `host`: a new view
/// for each language. The caller owns the widget.
[[nodiscard]] QWidget *vaduAiOpsMapView(AiScreenSource *source, const QString &lang,
                                        const VaduHost &host, QWidget *parent = nullptr);

// The AI views' toolkit.
#include "kits/tv_ai/ai_kit.h"
