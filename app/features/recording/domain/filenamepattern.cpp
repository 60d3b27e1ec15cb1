// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/domain/filenamepattern.h"

#include <QRegularExpression>

namespace orvanta::app::recording {

// Builds recording file name stems by replacing placeholders in a pattern, with titles and
// workspace names first reduced to slugs. The hyphen is in the kept set, so it splits runs: "a -
// b" becomes "a---b", while "Q3: Plan" becomes "q3-plan".
QString slugify(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9\\-]+"));
    return text.toLower().replace(separators, QStringLiteral("-"));
}

QString expandFileNamePattern(const QString &pattern, const std::optional<QString> &slotTitle,
                              const QString &workspaceName, const std::optional<QDateTime> &now)
{
    // Read once, so date and time describe the same instant even when the clock passes midnight in
    // between.
    const QDateTime at = now.value_or(QDateTime::currentDateTime());
    const QString date = at.toString(QStringLiteral("yyyy-MM-dd"));
    const QString time = at.toString(QStringLiteral("HH-mm-ss"));
    const QString slot = slugify(slotTitle.value_or(QStringLiteral("project-update")));
    const QString workspace = slugify(workspaceName);
    QString stem = pattern;
    stem.replace(QLatin1String("{date}"), date);
    stem.replace(QLatin1String("{time}"), time);
    stem.replace(QLatin1String("{workspace}"), workspace);
    stem.replace(QLatin1String("{slot-title}"), slot);
    return stem;
}

} // namespace orvanta::app::recording
