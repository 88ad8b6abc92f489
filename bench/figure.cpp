/*
 * Turns measured figures into a Markdown table and a short goal summary. A figure's ratio is its
 * value over its baseline, and its goal is missed when the ratio exceeds the goal. Failed measures
 * follow the figures in both outputs.
 */
#include "figure.h"

#include <QStringList>
#include <algorithm>

double Median(QList<double>& samples) {
    if (samples.isEmpty())
        return 0;
    const qsizetype middle = samples.size() / 2;
    // nth_element puts the middle element in place without a full sort. With an even count it
    // picks the upper of the two middles: 4 samples give index 2.
    std::nth_element(samples.begin(), samples.begin() + middle, samples.end());
    return samples[middle];
}

namespace {

double Ratio(const Figure& figure) {
    // A zero or negative baseline gives ratio 0, which meets any goal of 0 or more.
    return figure.BaselineValue > 0 ? figure.Value / figure.BaselineValue : 0;
}

bool Missed(const Figure& figure) {
    return figure.Goal && Ratio(figure) > *figure.Goal;
}

QString Number(double value, const QString& unit) {
    // Larger values get fewer decimals: 123.4 shows as "123", 12.34 as "12.3" and 1.234 as "1.23".
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
    return QString::number(value, 'f', decimals) + QLatin1Char(' ') + unit;
}

QString Row(const QStringList& cells) {
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
}

} // namespace

QString FigureTable(const QList<Figure>& figures, const QList<Failure>& failures) {
    QString text = Row({"figure", "corvessa", "baseline", "ratio", "goal"}) +
                   Row({"---", "---:", "---", "---:", "---"});
    for (const Figure& figure : figures) {
        const double ratio = Ratio(figure);
        QString goal;
        if (figure.Goal)
            goal = QStringLiteral("≤ %1×, %2")
                       .arg(*figure.Goal)
                       .arg(Missed(figure) ? QStringLiteral("**missed**") : QStringLiteral("met"));
        text +=
            Row({figure.Name, Number(figure.Value, figure.Unit),
                 Number(figure.BaselineValue, figure.Unit) + QStringLiteral(", ") + figure.Baseline,
                 QString::number(ratio, 'f', 2) + QStringLiteral("×"), goal});
    }
    for (const Failure& failure : failures)
        text += Row({failure.Measure, QStringLiteral("**failed**: ") + failure.Text, {}, {}, {}});
    return text;
}

QString GoalSummary(const QList<Figure>& figures, const QList<Failure>& failures) {
    int goals = 0;
    QStringList missed;
    for (const Figure& figure : figures) {
        // Counts only figures that have a goal, since a figure without one can never be missed.
        goals += figure.Goal.has_value();
        if (Missed(figure))
            missed << figure.Name;
    }
    QString text = missed.isEmpty() ? QStringLiteral("Every goal met (%1 of %1).\n").arg(goals)
                                    : QStringLiteral("Goals missed (%1 of %2): %3.\n")
                                          .arg(missed.size())
                                          .arg(goals)
                                          .arg(missed.join(QStringLiteral("; ")));
    QStringList failed;
    for (const Failure& failure : failures)
        failed << failure.Measure + QStringLiteral(": ") + failure.Text;
    if (!failed.isEmpty())
        text += QStringLiteral("Failed (%1): %2.\n").arg(failed.size()).arg(failed.join("; "));
    return text;
}
