#pragma once

// The face of the factory and operations kit: the sales design board, the factory V2 and V3
// views and the operations view, and the operations parts the production monitor builds on
// (ops_tone.h, ops_v2_parts.h).

#include "kits/tv_frame/tv_frame.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

/// The sales design board for `source` in `lang` on `host`.
[[nodiscard]] QWidget *vaduSalesDesignView(VaduSource *source, const QString &lang,
                                           const VaduHost &host, QWidget *parent = nullptr);
/// Gives a sales design board a new language; it keeps its state and reloads its page. False
/// when `view` is no sales design board.
bool vaduSalesDesignRelang(QWidget *view, const QString &lang);

/// The factory V2 view for `source` in `lang` on `host` (see `FactoryV2View`).
[[nodiscard]] QWidget *vaduFactoryV2View(TvV2Source *source, const QString &lang,
                                         const VaduHost &host, QWidget *parent = nullptr);
/// Where the factory V3 view keeps its chosen process columns (one text for the installation):
/// `load` completes with the saved text or none, `save` once the text is stored; either may
/// throw, and either may be empty (nothing stored).
struct FactoryV3Store {
    std::function<QCoro::Task<std::optional<QString>>()> load;
    std::function<QCoro::Task<void>(QString text)> save;
};
/// The factory V3 view for `source` in `lang` on `host` (see `FactoryV3View`): `procs` is the
/// host's source text, `store` keeps the columns, `onColumns` hears the columns shown (none when
/// the view closes).
[[nodiscard]] QWidget *
vaduFactoryV3View(TvV2Source *source, const QString &lang, const VaduHost &host,
                  const QString &procs, FactoryV3Store store,
                  std::function<void(const std::optional<QStringList> &columns)> onColumns,
                  QWidget *parent = nullptr);
/// The operations view for `source` in `lang` on `host` (see `OpsV2View`).
[[nodiscard]] QWidget *vaduOpsV2View(TvV2Source *source, const QString &lang, const VaduHost &host,
                                     QWidget *parent = nullptr);
// The operations parts the production monitor draws with.
#include "kits/tv_factory/ops_tone.h"
#include "kits/tv_factory/ops_v2_parts.h"
