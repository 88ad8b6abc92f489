/*
 * Defines --names and turns its value into a NameChoice, raising usage errors with the status the
 * calling command asks for.
 */
#include "shown_names.h"

#include "cli_error.h"
#include "command.h"

namespace corvessa {

QCommandLineOption NamesOption() {
    return {"names",
            "Species names as the image writes them (image, the default) or in English "
            "(english).",
            "WHICH"};
}

NameChoice NameChoiceOf(const Invocation& call, int usageStatus) {
    const QCommandLineParser& parser = call.Parser;
    // Giving --names twice is refused; leaving it out gives an empty value, which chooses the
    // image's names.
    if (parser.values(QStringLiteral("names")).size() > 1)
        throw UsageError(QStringLiteral("--names is given more than once"), usageStatus);
    const QString which = parser.value(QStringLiteral("names"));
    if (which.isEmpty() || which == QLatin1String("image"))
        return NameChoice::Image;
    if (which == QLatin1String("english"))
        return NameChoice::English;
    throw UsageError(QStringLiteral("Unknown --names \"%1\": image or english").arg(which),
                     usageStatus);
}

} // namespace corvessa
