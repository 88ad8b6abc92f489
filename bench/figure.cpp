#include "figure.h"

#include <QStringList>
#include <algorithm>

double Median(QList<double>& samples) {
    if (samples.isEmpty())
        return 0;
    const qsizetype middle = samples.size() / 2;
    std::nth_element(samples.begin(), samples.begin() + middle, samples.end());
    return samples[middle];
}

namespace {

QString Number(double value, const QString& unit) {
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
    return QString::number(value, 'f', decimals) + QLatin1Char(' ') + unit;
}

QString Row(const QStringList& cells) {
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
}

} // namespace

QString FigureTable(const QList<Figure>& figures) {
    QString text = Row({"figure", "corvessa", "baseline", "ratio", "goal"}) +
                   Row({"---", "---:", "---", "---:", "---"});
    for (const Figure& figure : figures) {
        const double ratio = figure.BaselineValue > 0 ? figure.Value / figure.BaselineValue : 0;
        QString goal;
        if (figure.Goal)
            goal = QStringLiteral("≤ %1×, %2")
                       .arg(*figure.Goal)
                       .arg(ratio <= *figure.Goal ? QStringLiteral("met")
                                                  : QStringLiteral("**missed**"));
        text +=
            Row({figure.Name, Number(figure.Value, figure.Unit),
                 Number(figure.BaselineValue, figure.Unit) + QStringLiteral(", ") + figure.Baseline,
                 QString::number(ratio, 'f', 2) + QStringLiteral("×"), goal});
    }
    return text;
}
