#pragma once

#include <QList>
#include <QString>
#include <optional>

// One row of the table: our figure, the baseline measured beside it, and the goal for
// their ratio, if there is one.
struct Figure {
    QString Name;
    double Value = 0;
    QString Baseline;
    double BaselineValue = 0;
    QString Unit;
    std::optional<double> Goal;
};

// A measure that could not run, and why.
struct Failure {
    QString Measure;
    QString Text;
};

// The median of samples; samples is reordered.
double Median(QList<double>& samples);
// The table, one row per figure, with the ratio and whether it meets its goal, then one row
// per failed measure.
QString FigureTable(const QList<Figure>& figures, const QList<Failure>& failures = {});
// One line: every goal met, or the figures that missed theirs; and one naming the measures
// that failed, if any did.
QString GoalSummary(const QList<Figure>& figures, const QList<Failure>& failures = {});
