#pragma once

#include "nav/nav.h"
#include "nav/screen_args.h"
#include "nav/screen_registry.h"

#include <QVariant>
#include <QWidget>

#include <QCoro/QCoroTask>

/// Making and pushing the screen of typed arguments (nav/screen_args.h). UI thread.

/// A new screen `Args::kScreen` made with `args` through the screen registry (its factory,
/// the QA or test recorder, or a placeholder); never null. See `KScreenRegistry::make`.
template <KScreenValues Args>
[[nodiscard]] QWidget *kMakeScreen(const Args &args, const KScreenActions &actions = {},
                                   QWidget *parent = nullptr)
{
    return KScreenRegistry::make(QString::fromLatin1(Args::kScreen), args.toValues(), actions,
                                 parent);
}

/// Pushes a new screen `Args::kScreen` made with `args`; the task completes when the screen is
/// closed, with its pop result (`KNav::push`).
template <KScreenValues Args>
[[nodiscard]] QCoro::Task<QVariant> kPushScreen(const Args &args)
{
    return KNav::instance().push(kMakeScreen(args));
}
