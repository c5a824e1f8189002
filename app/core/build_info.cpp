/*
 * Falls back to empty literals for undefined macros, because QStringLiteral needs a string literal
 * at compile time.
 */
#include "core/build_info.h"

#ifndef BRISEL_VERSION
#define BRISEL_VERSION ""
#endif
#ifndef BRISEL_BUILD_NUMBER
#define BRISEL_BUILD_NUMBER ""
#endif

QString brisel::build::version()
{
    return QStringLiteral(BRISEL_VERSION);
}

QString brisel::build::number()
{
    return QStringLiteral(BRISEL_BUILD_NUMBER);
}
