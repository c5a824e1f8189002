#pragma once

// The face of the people boards kit: the staff multi-board, and the staff board and the people
// boards' paragraph that the operations view, the team map and the factory V2 view build on
// (staff_board.h, people_boards.h).

#include "kits/tv_frame/tv_frame.h"

#include <QString>

#include <functional>

class QWidget;

/// The staff multi-board of `kind` ("tv_staff_v2" …) for `source` in `lang` on `host`, light or
/// `dark`; its header's theme control calls `onToggleTheme`.
[[nodiscard]] QWidget *vaduPeopleV2View(TvV2Source *source, const QString &lang,
                                        const VaduHost &host, const QString &kind, bool dark,
                                        std::function<void()> onToggleTheme,
                                        QWidget *parent = nullptr);
/// Gives a staff multi-board the other palette (one rebuild, no reload). False when `view` is
/// no staff multi-board.
bool vaduPeopleV2SetDark(QWidget *view, bool dark);

// The parts other kits build on.
#include "kits/tv_people/people_boards.h"
#include "kits/tv_people/staff_board.h"
